#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

// What the stand-in's keyword service knows of a keyword of its keyword graph: a few hundred keywords grown
// from a handful of seeds, four levels deep, so that long-tail mining can be tried against the stand-in.
struct GraphKeyword {
    int level = 0;                    // steps from the seed the keyword grew from; 0 for a seed
    bool known = true;                // false: the statistics reply carries no numbers at all
    bool opportunity = false;         // the statistics hold a business opportunity
    std::vector<std::string> similar; // the similar keywords, in reply order
    std::vector<std::string> exact;   // the exact keywords (each contains the keyword), in reply order
};

// Only keywords with an opportunity have lists, since only theirs are searched. Each such keyword at levels 0 to 3
// lists as exact keywords two with an opportunity one level down, four without and now and then an unknown one;
// at level 4 it lists none. Its similar keywords are the keyword it grew from and its sibling (which list it in
// turn), from level 3 on its own seed, at level 4 one more seed, and six general terms without an opportunity;
// a seed's similar keywords are its neighbours in the ring of seeds.
//
// The seeds, 创业 first.
const std::vector<std::string>& graph_seeds();

// The keyword's place in the graph; nullptr for a keyword outside it.
const GraphKeyword* graph_keyword(std::string_view keyword);

// The whole graph.
const std::map<std::string, GraphKeyword, std::less<>>& keyword_graph();

} // namespace standin
