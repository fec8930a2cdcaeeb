#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace standin {

// A keyword of the keyword graph has the graph's lists (keyword_graph.h). For any other:
//
// 8 to 15 keywords that users search along with `keyword`: the keyword with a common ending, and a few
// general business terms. None for the keyword without statistics.
std::vector<std::string> similar_keywords(std::string_view keyword);

// 6 to 12 keywords that contain `keyword` as it stands, with a common beginning, ending or both.
std::vector<std::string> exact_keywords(std::string_view keyword);

// The JSON replies. The client takes every run of Chinese characters as an entry, so the keywords are the only
// Chinese text in the similar reply, and the exact reply starts with a title run that the client drops.
std::string similar_reply(std::string_view keyword);
std::string exact_reply(std::string_view keyword);

} // namespace standin
