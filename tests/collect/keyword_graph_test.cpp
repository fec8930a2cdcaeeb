/*
 * Mines keywords through the dialogs against a service on a loopback server, opens the graph of
 * the run and checks what it draws, selects, highlights and exports. The fixture's SetUp leaves a
 * finished run with its picture laid out; the test bodies then act on the view, a table or the
 * roots panel and look at the others for the effect. Expectations are matched by keyword, because
 * a table row and a graph node of the same number need not mean the same keyword. Two tests do
 * without that setup: one opens no graph, the other feeds generated runs to a graph dialog of its
 * own.
 */
#include "collect/keyword_graph_dialog.h"
#include "collect/keyword_graph_view.h"
#include "collect/roots_panel.h"
#include "collect_fixture.h"
#include "generated_run.h"
#include "mining_fixture.h"
#include "patience.h"

#include "keyword_graph/graph_model.h"
#include "word_book/word_book.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <set>

namespace {

// A mining run of two levels on the stand-in's graph, its 需求图谱 opened from the dialog once the 词根 panel is in.
class KeywordGraphTest : public testing::Test {
protected:
    // A failed ASSERT in SetUp makes GoogleTest skip the test body, so the bodies use panel,
    // graph, view and the picture without null checks. The edge counts further down depend on
    // there being exactly two seeds here.
    void SetUp() override {
        ASSERT_TRUE(mining.mine({QStringLiteral("创业"), QStringLiteral("加盟")}, 2, 300));
        panel = mining.dialog->findChild<collect::RootsPanel*>();
        ASSERT_NE(panel, nullptr);
        // The word book loads in the background, so the wait comes before catch_up, which is to
        // work with the loaded lexicons.
        panel->word_book().wait_until_loaded();
        ASSERT_TRUE(panel->word_book().ready()) << "friso's lexicons";
        panel->catch_up();
        mining.click("keyword_graph");
        graph = mining.dialog->findChild<collect::KeywordGraphDialog*>();
        ASSERT_NE(graph, nullptr);
        view = graph->view();
        // Laid out on the dialog's worker: nothing is there before the event loop brings it.
        EXPECT_EQ(graph->picture(), nullptr);
        EXPECT_EQ(view->picture(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([this] { return graph->picture() != nullptr; }, patience_ms));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(graph));
    }

    const std::vector<collect::MinedKeyword>& run() const { return mining.dialog->runner().run().mined; }
    // Scans the picture's nodes for the keyword and gives -1 when none has it. A seed has an empty
    // source, so looking that up also gives -1, which the tree test compares with the parent of a
    // seed's node.
    int node_of(const QString& keyword) const {
        const auto& nodes = graph->picture()->graph.nodes;
        for (std::size_t node = 0; node < nodes.size(); ++node)
            if (nodes[node].keyword == keyword)
                return static_cast<int>(node);
        return -1;
    }
    // selectedRows() gives the index in column 0 of each fully selected row, and that column holds
    // the keyword.
    QStringList selected_keywords() const {
        QStringList keywords;
        auto* table = mining.dialog->findChild<QTableView*>(QStringLiteral("results"));
        for (const QModelIndex& index : table->selectionModel()->selectedRows())
            keywords.append(index.data().toString());
        return keywords;
    }
    // Turns the view's flags, one per node in node order, into keywords. The view's list is empty
    // while nothing is highlighted, and the result is then empty too.
    std::set<QString> highlighted() const {
        std::set<QString> keywords;
        const std::vector<bool>& lit = view->highlighted();
        for (std::size_t node = 0; node < lit.size(); ++node)
            if (lit[node])
                keywords.insert(graph->picture()->graph.nodes[node].keyword);
        return keywords;
    }
    // Clicks the node after bringing it into the middle of the view, drawn large enough to hit.
    void click_node(int node) {
        // The order matters: view_point maps through the view's present zoom and position, so a
        // point worked out before centring would miss the node.
        view->centre_on(static_cast<std::size_t>(node));
        const QPointF at = view->view_point(graph->picture()->nodes[static_cast<std::size_t>(node)].centre);
        QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at.toPoint());
    }

    // Declared before the window, which needs its host on construction; members are destroyed in
    // reverse, so the window also goes before the server it talks to.
    StandinService standin;
    MiningWindow mining{standin.host()};
    // This and the two pointers below are only borrowed: SetUp finds them through the mining
    // dialog, and the fixture deletes none of them.
    collect::RootsPanel* panel = nullptr;
    collect::KeywordGraphDialog* graph = nullptr;
    collect::KeywordGraphView* view = nullptr;
};

TEST_F(KeywordGraphTest, TheRunIsDrawnAsItsTreeWithEveryControlNamed) {
    const keyword_graph::GraphPicture& picture = *graph->picture();
    // One node per mined keyword. Asserted first because the loop below relies on finding a node
    // for each.
    ASSERT_EQ(picture.nodes.size(), run().size());
    EXPECT_EQ(picture.graph.seeds(), 2);
    for (const collect::MinedKeyword& mined : run()) {
        const int node = node_of(mined.found.keyword);
        ASSERT_GE(node, 0);
        EXPECT_EQ(node_of(mined.source), picture.graph.nodes[static_cast<std::size_t>(node)].parent)
            << mined.found.keyword.toStdString();
    }
    // Each keyword but the two seeds hangs on one parent, so a run of 40 keywords draws 38 edges.
    EXPECT_EQ(picture.edges.size(), run().size() - 2);
    EXPECT_EQ(controls_without_a_name(graph), QStringList());
    EXPECT_FALSE(graph->grab().isNull());
}

TEST_F(KeywordGraphTest, AClickOnANodeSelectsItsRowInTheTable) {
    // The last keyword mined, so its row is far from the first one, which the table moves to next.
    const QString keyword = run().back().found.keyword;
    click_node(node_of(keyword));
    EXPECT_EQ(selected_keywords(), QStringList({keyword}));
    EXPECT_EQ(view->chosen(), static_cast<std::size_t>(node_of(keyword)));
    // Moving through the table chooses each row's node in the graph.
    auto* table = mining.dialog->findChild<QTableView*>(QStringLiteral("results"));
    // The current cell is set in column 2 on purpose: the row decides which node is chosen,
    // whatever the column. The keyword itself is then read from column 0.
    table->setCurrentIndex(table->model()->index(0, 2));
    const QString first = table->model()->index(0, 0).data().toString();
    EXPECT_EQ(view->chosen(), static_cast<std::size_t>(node_of(first)));
    // Puts the selection back on the keyword, so that the click into empty space has something it
    // could wrongly change.
    click_node(node_of(keyword));
    // A click beside every node chooses nothing new.
    view->show_whole();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(2, view->height() - 2));
    EXPECT_EQ(selected_keywords(), QStringList({keyword}));
}

// The graph stays as it was while a new run fills the table: its nodes stand for their keywords, wherever the new run
// has them, if anywhere.
TEST_F(KeywordGraphTest, AGraphOfAnEarlierRunSelectsItsKeywordsInTheNewRun) {
    // A copy, not a reference: run() reads the runner's present run, which the next mine()
    // replaces.
    const std::vector<collect::MinedKeyword> earlier = run();
    ASSERT_TRUE(mining.mine({QStringLiteral("加盟")}, 1, 300));
    QStringList now;
    for (const collect::MinedKeyword& mined : run())
        now.append(mined.found.keyword);
    int gone = -1; // a keyword of the earlier run not in the new one, at a place the new run has
    // Stops at the shorter of the two runs, so the place found is also a valid row of the new
    // table. With 60 keywords before and 20 now, places 1 to 19 are tried; a graph that selected
    // by place instead of keyword would then select some row and fail the check below.
    for (std::size_t place = 1; place < std::min(earlier.size(), run().size()) && gone < 0; ++place)
        if (!now.contains(earlier[place].found.keyword))
            gone = static_cast<int>(place);
    ASSERT_GE(gone, 0);
    click_node(node_of(earlier[std::size_t(gone)].found.keyword));
    EXPECT_EQ(selected_keywords(), QStringList());
    // This seed was second in the earlier run and is first in the new one, so its node has to find
    // a row at another place.
    click_node(node_of(QStringLiteral("加盟")));
    EXPECT_EQ(selected_keywords(), QStringList({QStringLiteral("加盟")}));
}

TEST_F(KeywordGraphTest, ARootOrAGroupChosenInThePanelHighlightsItsNodes) {
    EXPECT_TRUE(view->highlighted().empty());
    const QString root = panel->top_roots(1).value(0);
    ASSERT_FALSE(root.isEmpty());
    panel->choose_roots({root});
    // The expected set is worked out from the keywords' text alone, independent of how the panel
    // assigns roots.
    std::set<QString> holding;
    for (const collect::MinedKeyword& mined : run())
        if (mined.found.keyword.contains(root))
            holding.insert(mined.found.keyword);
    EXPECT_EQ(highlighted(), holding) << root.toStdString();

    panel->choose_roots({});
    EXPECT_TRUE(view->highlighted().empty());
    // The spy is in place before the lists change, so the signal cannot slip by before the wait
    // starts.
    QSignalSpy marked(panel, &collect::RootsPanel::marks_changed);
    // With the root alone in the third list, the first row of the groups table must carry its
    // text, and selecting that row must light the same nodes as the root did.
    panel->word_book().set_lists({{}, {}, {root}});
    ASSERT_TRUE(QTest::qWaitFor([&marked] { return !marked.isEmpty(); }, patience_ms));
    auto* groups = panel->findChild<QTableWidget*>(QStringLiteral("groups"));
    ASSERT_EQ(groups->item(0, 0)->text(), root);
    groups->selectRow(0);
    EXPECT_EQ(highlighted(), holding);
}

TEST_F(KeywordGraphTest, TheKeyboardZoomsPansAndReachesTheData) {
    view->setFocus();
    // The zoom at which the view starts is the reference for the rest of the test; key 0 has to
    // bring it back exactly.
    const qreal whole = view->zoom();
    QTest::keyClick(view, Qt::Key_Plus);
    EXPECT_GT(view->zoom(), whole);
    const QPointF middle = view->middle();
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_GT(view->middle().x(), middle.x());
    QTest::keyClick(view, Qt::Key_0);
    EXPECT_DOUBLE_EQ(view->zoom(), whole);

    // The wheel zooms about the mouse, which keeps the point under it; a drag moves the graph with the mouse.
    const QPointF under_mouse(200, 150);
    const QPointF held = view->picture_point(under_mouse);
    // An angle delta of 240 is two wheel notches of 120, each zooming by 1.25, so the expected
    // factor is 1.5625.
    QWheelEvent wheel(under_mouse, view->mapToGlobal(under_mouse), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    EXPECT_DOUBLE_EQ(view->zoom(), whole * 1.25 * 1.25);
    EXPECT_NEAR(view->view_point(held).x(), under_mouse.x(), 1e-6);
    EXPECT_NEAR(view->view_point(held).y(), under_mouse.y(), 1e-6);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    // A move event names no button of its own; the held left button goes into the next argument,
    // which is what makes it a drag. From (300, 300) to (340, 320) the graph shifts by 40 and 20,
    // so the point held at (200, 150) ends at (240, 170).
    QMouseEvent drag(QEvent::MouseMove, QPointF(340, 320), view->mapToGlobal(QPointF(340, 320)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view, &drag);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(340, 320));
    EXPECT_NEAR(view->view_point(held).x(), under_mouse.x() + 40, 1e-6);
    EXPECT_NEAR(view->view_point(held).y(), under_mouse.y() + 20, 1e-6);
    QTest::keyClick(view, Qt::Key_0);

    auto* data = graph->findChild<QTableView*>(QStringLiteral("图谱数据"));
    EXPECT_FALSE(data->isVisible());
    QTest::mouseClick(graph->findChild<QPushButton*>(QStringLiteral("查看数据")), Qt::LeftButton);
    EXPECT_TRUE(data->isVisible());
    EXPECT_TRUE(data->hasFocus());
    EXPECT_EQ(data->model()->rowCount(), static_cast<int>(run().size()));
    // Rows of the data table follow node order, so row 3 is node 3. The choice also travels on to
    // the results table of the mining dialog.
    data->setCurrentIndex(data->model()->index(3, 0));
    EXPECT_EQ(view->chosen(), 3u);
    EXPECT_EQ(selected_keywords(), QStringList({data->model()->index(3, 0).data().toString()}));
}

TEST_F(KeywordGraphTest, TheExportsHoldTheWholeGraph) {
    QTemporaryDir folder;
    mining.export_path = folder.filePath(QStringLiteral("graph.svg"));
    QTest::mouseClick(graph->findChild<QPushButton*>(QStringLiteral("导出SVG…")), Qt::LeftButton);
    QFile svg(mining.export_path);
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray bytes = svg.readAll();
    // Counts the markup itself. The edge pattern ends in a space instead of a quote because a
    // further class name follows it in the attribute.
    EXPECT_EQ(bytes.count(R"(class="node")"), static_cast<qsizetype>(run().size()));
    EXPECT_EQ(bytes.count(R"(class="edge )"), static_cast<qsizetype>(run().size() - 2));

    mining.export_path = folder.filePath(QStringLiteral("graph.png"));
    QTest::mouseClick(graph->findChild<QPushButton*>(QStringLiteral("导出PNG…")), Qt::LeftButton);
    const QImage image(mining.export_path);
    ASSERT_FALSE(image.isNull());
    EXPECT_LE(std::max(image.width(), image.height()), 4096);
    // Nodes of both verdicts are in it, in their colours.
    int opportunity = 0;
    int none = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // Compares exact colours, so blended pixels at a node's rim do not count; one fully
            // covered pixel of each colour is enough.
            const QRgb pixel = image.pixel(x, y);
            opportunity += pixel == qRgb(213, 94, 0) ? 1 : 0;
            none += pixel == qRgb(86, 180, 233) ? 1 : 0;
        }
    EXPECT_GT(opportunity, 0);
    EXPECT_GT(none, 0);
}

// A plain TEST, since the fixture would mine first. The dialog is opened with no keyword and no
// run is started, so the button has nothing to draw.
TEST(KeywordGraphMiningTest, ARunWithNothingFoundYetOpensNoGraph) {
    StandinService standin;
    MiningWindow mining{standin.host()};
    ASSERT_NE(mining.open_dialog(QString()), nullptr);
    mining.click("keyword_graph");
    EXPECT_EQ(mining.dialog->findChild<collect::KeywordGraphDialog*>(), nullptr);
}

// 导出报告… of the run inlines its graph, a node for each keyword.
TEST_F(KeywordGraphTest, TheRunsReportHoldsItsGraph) {
    QTemporaryDir folder;
    mining.export_path = folder.filePath(QStringLiteral("report.html"));
    mining.click("report");
    QByteArray html;
    // The file is read afresh on each pass until its closing tag is there, because it may be
    // missing or half written when first looked at; html keeps the last reading for the counts
    // below.
    ASSERT_TRUE(wait_for([&] {
        QFile file(mining.export_path);
        html = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return html.contains("</html>");
    }));
    EXPECT_EQ(html.count(R"(class="node")"), static_cast<qsizetype>(run().size()));
    EXPECT_EQ(html.count(R"(class="edge )"), static_cast<qsizetype>(run().size() - 2));
}

// The first graph is ten thousand keywords, still to be laid out when the second is asked for: only the second is
// ever shown, and the worker answers in order, so by its arrival the first's answer is in and was dropped.
TEST(KeywordGraphDialogTest, ALaterGraphSupersedesOneStillBeingLaidOut) {
    collect::KeywordGraphDialog dialog(QStringLiteral("图谱"),
                                       {[](const QString&) { return QString(); }, [](const QString&) {}}, nullptr);
    dialog.show();
    QSignalSpy shown(&dialog, &collect::KeywordGraphDialog::graph_shown);
    dialog.show_graph(keyword_graph::mining_graph(generated_run(10000, 5)), QStringLiteral("大"));
    dialog.show_graph(keyword_graph::mining_graph(generated_run(30, 2)), QStringLiteral("小"));
    // show_graph returns before anything is laid out, so neither graph can be showing yet.
    EXPECT_EQ(dialog.view()->picture(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&shown] { return !shown.isEmpty(); }, patience_ms));
    EXPECT_EQ(dialog.picture()->title, QStringLiteral("小"));
    EXPECT_EQ(dialog.picture()->nodes.size(), 30u);
    // Gives any further answer waiting in the event queue the chance to arrive; the count must
    // stay at one.
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(dialog.picture()->title, QStringLiteral("小"));
}

} // namespace
