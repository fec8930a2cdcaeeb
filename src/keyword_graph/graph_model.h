#pragma once

#include "values/findings.h"
#include "values/mining_run.h"

#include <QString>

#include <vector>

namespace keyword_graph {

// Which of its source's lists a keyword was found in.
enum class FoundIn {
    nothing, // a seed, or a source whose lists do not name it
    similar, // 类似
    exact,   // 精确
    both,    // listed by both; the run queued it from the similar list, which it reads first
};

// What the list kind reads as in the tables and hover texts: 类似, 精确, 类似+精确; empty for nothing.
QString found_in_text(FoundIn found_in);

enum class Verdict { opportunity, none, unknown };

struct GraphNode {
    QString keyword;
    int parent = -1; // the node of the keyword whose search listed it; -1 for a seed
    int level = 0;   // the tree's own depth: 0 for a seed
    FoundIn found_in = FoundIn::nothing;
    qint64 total = 0;   // 昨日查询数量 as a number: 0 when unknown
    qint64 biz = 0;     // 明确需求数量
    QString total_text; // as the tables show them; empty when the service gave no row
    QString biz_text;
    Verdict verdict = Verdict::unknown;
    bool searched = false; // a search of its own is known: without a row, the service knew nothing of it
    // The other keywords of the graph whose lists name it besides its source, in the graph's order: a tree draws
    // one line to each keyword, and these are the lines it leaves out.
    QStringList also_listed_by;
};

// A forest of keywords, every parent before its children, so that a walk in order meets each parent first; each
// node's children are in the order their keywords were found.
struct KeywordGraph {
    std::vector<GraphNode> nodes;
    std::vector<std::vector<int>> children; // by node

    int seeds() const;
};

// A mining run's keywords, each joined to its source. A keyword whose source is not a keyword searched before it
// (which a run never writes, but a kept run read back might hold: itself, a later keyword, one missing) is a seed,
// so that no cycle can be built. A keyword met twice is kept once, as first searched. A keyword listed by other
// keywords of the run too (a seed listed back by its own finds, say) names them in also_listed_by.
KeywordGraph mining_graph(const std::vector<collect::MinedKeyword>& mined);

// One search: its keyword at the centre, its similar and exact keywords around it (a keyword in both lists once),
// each with the figures of `known`, their own searches, when one is there.
KeywordGraph search_graph(const search::Findings& found, const std::vector<search::Findings>& known = {});

} // namespace keyword_graph
