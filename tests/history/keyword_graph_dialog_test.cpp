/*
 * Opens the keyword graph from the history dialog and checks which stored search it draws, what
 * its nodes tell and how its data table is reached. The fixture's constructor stores the records
 * before any dialog opens; open_graph() then selects the keyword, presses the button and waits for
 * the picture. The test of a keyword without lists takes the same steps itself, for a record of
 * its own.
 */
#include "history_fixture.h"

#include "collect/keyword_graph_dialog.h"
#include "collect/keyword_graph_view.h"
#include "patience.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTableView>
#include <QToolTip>

namespace {

const QString keyword = QStringLiteral("图谱词");

// The figures are the same for every listing, so only the lists and the date show which search was
// drawn.
search::Findings listing(QStringList similar, QStringList exact) {
    search::Findings record = found(keyword, QStringLiteral("900"), QStringLiteral("90"), QStringLiteral("蕴含商机"));
    record.similar = std::move(similar);
    record.exact = std::move(exact);
    return record;
}

// The keyword's records: an older search with other lists, the latest that listed keywords, and a newer one that
// listed none, which the graph passes over; 丙词, one of the keywords listed, searched on its own.
class KeywordGraphDialogTest : public HistoryTest {
protected:
    KeywordGraphDialogTest() {
        // 乙词 stands in both lists of 2 December, so that search names three different keywords and
        // its graph has four nodes, not five.
        store_searches(
            history_path,
            {{QDateTime(QDate(2026, 12, 1), QTime(9, 0)), listing({QStringLiteral("旧词")}, {})},
             {QDateTime(QDate(2026, 12, 2), QTime(9, 0)), listing({QStringLiteral("甲词"), QStringLiteral("乙词")},
                                                                  {QStringLiteral("乙词"), QStringLiteral("丙词")})},
             {QDateTime(QDate(2026, 12, 3), QTime(9, 0)), listing({}, {})},
             {QDateTime(QDate(2026, 12, 3), QTime(10, 0)),
              found(QStringLiteral("丙词"), QStringLiteral("40"), QStringLiteral("4"), QStringLiteral("没有商机"))}});
    }

    // Uses EXPECT and returns null, because googletest's ASSERT macros work only in functions
    // returning void; callers must check the pointer.
    collect::KeywordGraphDialog* open_graph() {
        history->open_dialog(keyword);
        EXPECT_NE(dialog(), nullptr);
        if (!dialog())
            return nullptr;
        EXPECT_TRUE(wait_for([this] { return dialog()->selected_keyword() == keyword; }));
        auto* open = find_control<QPushButton>(dialog(), "需求图谱…");
        EXPECT_TRUE(open && open->isEnabled());
        if (!open)
            return nullptr;
        QTest::mouseClick(open, Qt::LeftButton);
        // The dialog can exist before its picture does, so the wait asks for both.
        EXPECT_TRUE(wait_for([this] {
            const auto* graph = dialog()->findChild<collect::KeywordGraphDialog*>();
            return graph && graph->picture();
        }));
        return dialog()->findChild<collect::KeywordGraphDialog*>();
    }
};

TEST_F(KeywordGraphDialogTest, TheLatestSearchThatListedKeywordsIsDrawnWithWhatTheHistoryKnowsOfThem) {
    collect::KeywordGraphDialog* graph = open_graph();
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(graph));
    EXPECT_EQ(controls_without_a_name(graph), QStringList());
    const keyword_graph::GraphPicture& picture = *graph->picture();
    ASSERT_EQ(picture.nodes.size(), 4u);
    QStringList keywords;
    for (const keyword_graph::GraphNode& node : picture.graph.nodes)
        keywords.append(node.keyword);
    // The searched keyword comes first, then the similar ones, then the exact ones not yet
    // present. The indexes below rest on this order: 1 is 甲词, 2 is 乙词, 3 is 丙词.
    EXPECT_EQ(keywords, QStringList({keyword, QStringLiteral("甲词"), QStringLiteral("乙词"), QStringLiteral("丙词")}));
    EXPECT_EQ(picture.graph.nodes[2].found_in, keyword_graph::FoundIn::both);
    // 40 comes from 丙词's own record of 3 December; 甲词 has none, hence the unknown verdict.
    EXPECT_EQ(picture.graph.nodes[3].total, 40);
    EXPECT_EQ(picture.graph.nodes[1].verdict, keyword_graph::Verdict::unknown);
    EXPECT_TRUE(picture.title.contains(QStringLiteral("2026-12-02"))) << picture.title.toStdString();

    // Hovering a node tells its figures; a click on it selects its keyword in the history's list.
    auto* view = graph->view();
    // Centre first: the point is worked out from the view as it then stands, and must lie inside
    // it for the hover and the click.
    view->centre_on(3);
    const QPoint over = view->view_point(picture.nodes[3].centre).toPoint();
    QHelpEvent hover(QEvent::ToolTip, over, view->mapToGlobal(over));
    // Sending the help event directly shows the tip at once, without the delay of a real hover.
    QApplication::sendEvent(view, &hover);
    EXPECT_EQ(QToolTip::text(), picture.nodes[3].tip);
    EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("丙词\n昨日查询数量：40\n")));
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, over);
    EXPECT_TRUE(wait_for([this] { return dialog()->selected_keyword() == QStringLiteral("丙词"); }));
}

// A keyword whose searches never listed any is drawn alone, from its newest search.
TEST_F(KeywordGraphDialogTest, AKeywordThatNeverListedAnyIsDrawnAlone) {
    search::Findings alone =
        found(QStringLiteral("孤词"), QStringLiteral("12"), QStringLiteral("1"), QStringLiteral("没有商机"));
    alone.similar.clear();
    alone.exact.clear();
    // Stored before the dialog opens, beside the fixture's four records.
    store_searches(history_path, {{QDateTime(QDate(2026, 12, 4), QTime(9, 0)), alone}});
    history->open_dialog(QStringLiteral("孤词"));
    ASSERT_NE(dialog(), nullptr);
    ASSERT_TRUE(wait_for([this] { return dialog()->selected_keyword() == QStringLiteral("孤词"); }));
    QTest::mouseClick(find_control<QPushButton>(dialog(), "需求图谱…"), Qt::LeftButton);
    ASSERT_TRUE(wait_for([this] {
        const auto* graph = dialog()->findChild<collect::KeywordGraphDialog*>();
        return graph && graph->picture();
    }));
    const keyword_graph::GraphPicture& picture = *dialog()->findChild<collect::KeywordGraphDialog*>()->picture();
    ASSERT_EQ(picture.nodes.size(), 1u);
    EXPECT_EQ(picture.graph.nodes[0].total, 12);
    EXPECT_TRUE(picture.edges.empty());
}

TEST_F(KeywordGraphDialogTest, TheDataTableIsOnTheTabKeysWay) {
    collect::KeywordGraphDialog* graph = open_graph();
    ASSERT_NE(graph, nullptr);
    auto* data = find_control<QTableView>(graph, "图谱数据");
    QTest::mouseClick(find_control<QPushButton>(graph, "查看数据"), Qt::LeftButton);
    ASSERT_TRUE(data->isVisible());
    const QWidget* tab_stop = graph;
    bool reached = false;
    // The focus chain is a ring, so the walk ends at the graph again if the table is never met.
    // The chain also holds widgets that Tab skips, so the table counts only if its focus policy
    // accepts Tab.
    do {
        tab_stop = tab_stop->nextInFocusChain();
        reached = reached || (tab_stop == data && data->focusPolicy() & Qt::TabFocus);
    } while (tab_stop != graph && !reached);
    EXPECT_TRUE(reached);
    ASSERT_EQ(data->model()->rowCount(), 4);
    // Rows follow the node order: row 3 is 丙词, listed only as exact, and row 1 is 甲词, never
    // searched.
    EXPECT_EQ(data->model()->index(3, 3).data().toString(), QStringLiteral("精确"));
    EXPECT_EQ(data->model()->index(1, 6).data().toString(), QStringLiteral("未搜索"));
}

} // namespace
