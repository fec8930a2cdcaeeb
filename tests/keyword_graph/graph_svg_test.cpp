/*
 * Builds keyword graphs from hand-made findings or a generated run, turns them into a picture,
 * writes that as SVG and reads the bytes back with an XML reader, so the checks rest on the file
 * and not on the writer's own structures. The reader fills one structure of nodes, edges, legend
 * and title, and the tests compare it with the expected values or with the picture's graph. Each
 * test asserts that the reader met no error before it looks at anything else, because a document
 * cut off by an error leaves that structure half filled.
 */
#include "generated_run.h"
#include "keyword_graph/graph_picture.h"
#include "keyword_graph/graph_svg.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

namespace {

// What the SVG holds, read back as a reader of the file would: each node by its number with its keyword, hover
// text, fill and label, each edge with its ends and class, the legend's texts and the title.
struct ReadSvg {
    struct Node {
        QString keyword;
        QString title;
        QString fill;
        QString label;
    };
    struct Edge {
        int from = -1;
        int to = -1;
        QString kind;
        bool dashed = false;
    };
    // Keyed by the number in the group's id, so two groups with the same number would merge into
    // one entry and the size checks in the tests would fail.
    std::map<int, Node> nodes;
    std::vector<Edge> edges;
    QStringList legend;
    QString title;
    QString error;
};

// Walks the document once and decides what an element means from where it stands: `groups` is the
// stack of ids of the open g elements and `node` the number of the node being read, -1 outside
// any. A title, circle or text inside a node's group goes to that node; a text elsewhere counts
// only if its id is "title" or it lies in the legend.
ReadSvg read_svg(const QByteArray& bytes) {
    ReadSvg read;
    QXmlStreamReader xml(bytes);
    QStringList groups;
    int node = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QXmlStreamAttributes attributes = xml.attributes();
            // Copied before any readElementText call, which moves the reader on to the element's
            // end tag, where the start tag's attributes are gone.
            const QString id = attributes.value(QLatin1String("id")).toString();
            if (xml.name() == u"g") {
                groups.append(id);
                if (attributes.value(QLatin1String("class")) == u"node") {
                    // Takes what follows the prefix: "node-12" gives 12. An id with no number
                    // there gives 0 and would land on the first node.
                    node = id.mid(QStringLiteral("node-").size()).toInt();
                    read.nodes[node].keyword = attributes.value(QLatin1String("data-keyword")).toString();
                }
            } else if (xml.name() == u"title" && node >= 0) {
                // Only a node's title is its hover text. A title element outside the nodes matches
                // no branch and is passed over.
                read.nodes[node].title = xml.readElementText();
            } else if (xml.name() == u"circle" && node >= 0) {
                read.nodes[node].fill = attributes.value(QLatin1String("fill")).toString();
            } else if (xml.name() == u"line" && groups.contains(QStringLiteral("edges"))) {
                // The class holds two words, such as "edge similar": the first is checked below
                // and the second is the kind. With one word, value(1) gives an empty kind instead
                // of failing.
                const QStringList classes = attributes.value(QLatin1String("class")).toString().split(u' ');
                read.edges.push_back({attributes.value(QLatin1String("data-from")).toInt(),
                                      attributes.value(QLatin1String("data-to")).toInt(), classes.value(1),
                                      attributes.hasAttribute(QLatin1String("stroke-dasharray"))});
                EXPECT_EQ(classes.value(0), QStringLiteral("edge"));
            } else if (xml.name() == u"text") {
                const QString text = xml.readElementText();
                if (id == u"title")
                    read.title = text;
                else if (node >= 0)
                    read.nodes[node].label = text;
                else if (groups.contains(QStringLiteral("legend")))
                    read.legend.append(text);
            }
        } else if (xml.isEndElement() && xml.name() == u"g") {
            // takeLast must run for every closing g, since it keeps the stack in step with the
            // open groups. A closing g also ends the current node, so a node's title, circle and
            // text have to come before the end of any group nested in it.
            if (groups.takeLast().isEmpty() || node >= 0)
                node = -1;
        }
    }
    // The loop also ends on malformed or truncated input; the error text is then the only sign
    // that the rest was not read.
    if (xml.hasError())
        read.error = xml.errorString();
    return read;
}

// Findings as a finished search would leave them, with the verdict drawn from the total alone:
// above 50 is an opportunity, so 100 gives one and 10 does not. The verdict text follows the same
// flag, which keeps the two consistent.
search::Findings found(const QString& keyword, int total, QStringList similar = {}, QStringList exact = {}) {
    search::Findings findings;
    findings.keyword = keyword;
    findings.total_count = total;
    findings.total = QString::number(total);
    findings.biz = QStringLiteral("0");
    findings.opportunity = total > 50;
    findings.verdict = search::verdict_text(findings.opportunity);
    findings.similar = std::move(similar);
    findings.exact = std::move(exact);
    return findings;
}

TEST(GraphSvgTest, EveryNodeAndEdgeIsThereWithItsListsLineStyle) {
    // 乙 stands in both lists but must become one node, so the numbers are 0 for the centre, 1 for
    // 甲, 2 for 乙 and 3 for 丙. The markup characters in the centre's keyword show that it is
    // escaped on writing and comes back unchanged.
    const search::Findings centre = found(QStringLiteral("创业<&>"), 100, {QStringLiteral("甲"), QStringLiteral("乙")},
                                          {QStringLiteral("乙"), QStringLiteral("丙")});
    const keyword_graph::GraphPicture picture = keyword_graph::graph_picture(
        keyword_graph::search_graph(centre, {found(QStringLiteral("丙"), 10)}), QStringLiteral("「创业」的需求图谱"));
    const ReadSvg read = read_svg(keyword_graph::graph_svg(picture));
    ASSERT_EQ(read.error, QString());
    EXPECT_EQ(read.title, QStringLiteral("「创业」的需求图谱"));
    ASSERT_EQ(read.nodes.size(), 4u);
    EXPECT_EQ(read.nodes.at(0).keyword, QStringLiteral("创业<&>"));
    EXPECT_EQ(read.nodes.at(0).label, QStringLiteral("创业<&>"));
    EXPECT_EQ(read.nodes.at(0).fill, keyword_graph::verdict_colour(keyword_graph::Verdict::opportunity).name());
    // Node 1 is only named in a list and has no findings of its own, so its verdict is unknown.
    // Node 3 was searched with a total of 10, below the limit in found(), so its verdict is none.
    EXPECT_EQ(read.nodes.at(1).fill, keyword_graph::verdict_colour(keyword_graph::Verdict::unknown).name());
    EXPECT_EQ(read.nodes.at(3).fill, keyword_graph::verdict_colour(keyword_graph::Verdict::none).name());
    EXPECT_EQ(read.nodes.at(3).title, QStringLiteral("丙\n昨日查询数量：10\n明确需求数量：0\n没有商机\n"
                                                     "第 1 层，「创业<&>」的精确关键字"));
    ASSERT_EQ(read.edges.size(), 3u);
    struct Expected {
        int to;
        QString kind;
        bool dashed;
    };
    // Edges are expected in the order of the nodes they lead to. Only the purely exact one is
    // dashed; a keyword from both lists keeps the solid line.
    const Expected expected[] = {
        {1, QStringLiteral("similar"), false}, {2, QStringLiteral("both"), false}, {3, QStringLiteral("exact"), true}};
    for (std::size_t edge = 0; edge < 3; ++edge) {
        EXPECT_EQ(read.edges[edge].from, 0);
        EXPECT_EQ(read.edges[edge].to, expected[edge].to);
        EXPECT_EQ(read.edges[edge].kind, expected[edge].kind);
        EXPECT_EQ(read.edges[edge].dashed, expected[edge].dashed);
    }
    EXPECT_TRUE(read.legend.contains(QStringLiteral("蕴含商机")));
    EXPECT_TRUE(read.legend.contains(QStringLiteral("精确关键字")));
}

TEST(GraphSvgTest, ALargeRunGivesANodePerKeywordAndAnEdgePerFoundKeyword) {
    const keyword_graph::GraphPicture picture =
        keyword_graph::graph_picture(keyword_graph::mining_graph(generated_run(3000, 4)), QString());
    const ReadSvg read = read_svg(keyword_graph::graph_svg(picture));
    ASSERT_EQ(read.error, QString());
    EXPECT_EQ(read.nodes.size(), 3000u);
    // Every keyword but the four seeds has one parent, hence one edge: 2996 for 3000 keywords.
    EXPECT_EQ(read.edges.size(), 3000u - 4u);
    int labelled = 0;
    for (const auto& [number, node] : read.nodes) {
        labelled += node.label.isEmpty() ? 0 : 1;
        EXPECT_EQ(node.keyword, picture.graph.nodes[static_cast<std::size_t>(number)].keyword);
    }
    // The forty largest and the four seeds, which may be among them.
    EXPECT_GE(labelled, keyword_graph::labelled_nodes);
    // The lower bound is met when all four seeds are among the largest nodes, the upper one when
    // none is.
    EXPECT_LE(labelled, keyword_graph::labelled_nodes + 4);
    for (std::size_t seed = 0; seed < 4; ++seed)
        EXPECT_FALSE(read.nodes.at(static_cast<int>(seed)).label.isEmpty());
    // Ties each line to the graph: its data-from must be the parent of the node in data-to, so
    // swapped ends would fail here.
    for (const ReadSvg::Edge& edge : read.edges)
        EXPECT_EQ(picture.graph.nodes[static_cast<std::size_t>(edge.to)].parent, edge.from);
}

// Keywords from outside may hold anything: the file stays well formed.
TEST(GraphSvgTest, KeywordsOfAnyCharactersGiveAWellFormedFile) {
    QString odd = QStringLiteral("甲");
    // None of these may occur in an XML 1.0 document, not even as a character reference, so they
    // have to be left out and cannot be escaped. The surrogate 0xD800 is unpaired here because
    // 0x0B follows it, while the emoji added below is a proper pair and must survive.
    for (const char16_t c : {u'\x01', u'\xfffe', u'\xffff', u'\xd800', u'\x0b'})
        odd.append(QChar(c));
    odd.append(QStringLiteral("乙😀\"丙"));
    const keyword_graph::GraphPicture picture =
        keyword_graph::graph_picture(keyword_graph::search_graph(found(odd, 5, {odd + QStringLiteral("x")})), odd);
    const ReadSvg read = read_svg(keyword_graph::graph_svg(picture));
    ASSERT_EQ(read.error, QString());
    // The five forbidden characters are gone and the rest keeps its order, the quotation mark
    // included.
    EXPECT_EQ(read.nodes.at(0).keyword, QStringLiteral("甲乙😀\"丙"));
    EXPECT_EQ(read.nodes.size(), 2u);
}

} // namespace
