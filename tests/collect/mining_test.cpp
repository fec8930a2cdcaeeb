/*
 * Drives the mining dialog against a service on a loopback server and compares its runs with the
 * order expected_mining works out for the same seeds, depth and limit. A test starts a run through
 * mine() or the dialog's own buttons, waits for it to end, and then reads the runner, the table,
 * the clipboard or an exported file. Controls are found by object name, so renaming one breaks the
 * tests that look it up. Tests that interrupt a run hook into the runner's signal before starting
 * it, which makes the moment of interruption exact.
 */
#include "collect/demand_map_dialog.h"
#include "collect_fixture.h"
#include "demand_map/province_tiles.h"
#include "keyword_graph.h"
#include "mining_fixture.h"

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <set>

namespace {

// Most tests use the first one alone. The four together reach the whole of the service's graph,
// which the last case of the breadth-first test counts on.
const QStringList seeds{QStringLiteral("创业"), QStringLiteral("加盟"), QStringLiteral("开店"), QStringLiteral("网店")};

class MiningTest : public testing::Test {
protected:
    // The window takes its host from the service, so the service has to be declared first; it also
    // outlives the window on destruction.
    StandinService standin;
    MiningWindow mining{standin.host()};
};

// One setting for a run; the name appears in the failure message.
struct RunCase {
    const char* name;
    QStringList seeds;
    int depth;
    int limit;
};

// The run searches exactly the graph's breadth-first order, each keyword once and in the window, and shows each
// with its level and the keyword that listed it, searched before it.
TEST_F(MiningTest, SearchesTheGraphBreadthFirstWithinItsLimitsAndEachKeywordOnce) {
    // The cases share one window and dialog, so each also checks that a new run leaves nothing of
    // the one before.
    const RunCase cases[] = {
        {"one level", {seeds.front()}, 1, 300},
        {"keyword limit cuts a level short", {seeds.front()}, 3, 40},
        {"a repeated seed", {seeds.front(), seeds.front(), seeds.at(1)}, 2, 300},
        // The graph is four levels deep and its deepest keywords list the seeds again: the cycles end.
        {"every seed, deeper than the graph", seeds, 5, 100000},
    };
    for (const RunCase& run : cases) {
        SCOPED_TRACE(run.name);
        // Completed searches pile up in this list across runs, so it is emptied before each.
        mining.searched.clear();
        ASSERT_TRUE(mining.mine(run.seeds, run.depth, run.limit));
        // The one list is held against three records: what the runner mined, what the window
        // searched and what the table shows.
        const QStringList expected = expected_mining(run.seeds, run.depth, run.limit);
        EXPECT_EQ(mining.mined_keywords(), expected);
        EXPECT_EQ(mining.searched, expected);
        EXPECT_EQ(mining.column(0), expected);
        // A set drops duplicates, so equal sizes mean no keyword came twice, not even the seed
        // given twice.
        EXPECT_EQ(std::set<QString>(expected.begin(), expected.end()).size(), std::size_t(expected.size()));
        EXPECT_LE(expected.size(), run.limit);
        const QStringList levels = mining.column(1);
        const QStringList sources = mining.column(2);
        // A row at level 0 is a seed and has no source. For the others, a keyword in row 5 listed
        // by the one in row 2 passes because 2 < 5.
        for (qsizetype row = 0; row < expected.size(); ++row) {
            EXPECT_LE(levels[row].toInt(), run.depth);
            if (levels[row] == u"0")
                EXPECT_TRUE(sources[row].isEmpty()) << expected[row].toStdString();
            else
                EXPECT_TRUE(expected.indexOf(sources[row]) < row) << expected[row].toStdString();
        }
    }
    // Looks at the run of the last case, which is still in the dialog. A case added after it would
    // have to cover the whole graph as well.
    EXPECT_EQ(mining.mined_keywords().size(), qsizetype(standin::keyword_graph().size()));
    EXPECT_NE(mining.dialog->findChild<QLabel*>(QStringLiteral("progress"))->text().indexOf(u"完成"), -1);
}

TEST_F(MiningTest, AKeywordTheServiceKnowsNothingOfIsAddedWithEmptyCountsAndExpandsNothing) {
    const QStringList unknown = unknown_graph_keywords();
    ASSERT_FALSE(unknown.isEmpty());
    // The unknown keyword goes first so that its row is the front one, while the known seed after
    // it shows that the run carries on.
    ASSERT_TRUE(mining.mine({unknown.front(), seeds.front()}, 2, 300));
    EXPECT_EQ(mining.mined_keywords(), expected_mining({unknown.front(), seeds.front()}, 2, 300));
    EXPECT_EQ(mining.column(0).front(), unknown.front());
    // The two counts and the verdict: they stay blank, so a keyword without data cannot be
    // mistaken for one with a count of 0.
    for (int column : {3, 4, 5})
        EXPECT_TRUE(mining.column(column).front().isEmpty()) << column;
    // No row names it as its source, so nothing was expanded from it.
    EXPECT_FALSE(mining.column(2).contains(unknown.front()));
}

// Pressed from the run's own signal, as a click between two keywords would be.
void on_keyword_number(collect::MiningRunner& runner, int number, std::function<void()> action) {
    // The count includes the keyword just finished, so number 5 acts after the fifth. The
    // connection lasts as long as the runner and is still there in later runs.
    QObject::connect(&runner, &collect::MiningRunner::keyword_done, &runner,
                     [&runner, number, action = std::move(action)] {
                         if (static_cast<int>(runner.run().mined.size()) == number)
                             action();
                     });
}

TEST_F(MiningTest, PauseHoldsTheNextKeywordUntilContinueAndLosesNothing) {
    collect::MiningDialog* dialog = mining.open_dialog(seeds.front());
    // Hooked up before the start, as with no pause between keywords the fifth could otherwise be
    // over before the handler exists.
    on_keyword_number(dialog->runner(), 5, [this] { mining.click("pause"); });
    auto* pause = dialog->findChild<QPushButton*>(QStringLiteral("pause"));
    dialog->findChild<QSpinBox*>(QStringLiteral("pause_seconds"))->setValue(0);
    mining.click("start");
    ASSERT_TRUE(wait_for([dialog] { return dialog->runner().paused(); }));
    // At pause 0 the next keyword would start on the event loop's next pass.
    for (int pass = 0; pass < 20; ++pass)
        QCoreApplication::processEvents();
    // A run that ignored the pause would have searched further during the passes above.
    EXPECT_EQ(mining.searched.size(), 5);
    EXPECT_EQ(pause->text(), QStringLiteral("继续"));
    // Paused is a state within a running run, so both hold at once.
    EXPECT_TRUE(dialog->runner().running());
    EXPECT_NE(dialog->findChild<QLabel*>(QStringLiteral("progress"))->text().indexOf(u"已暂停"), -1);

    // The same button continues the run; its text tells which of the two it does next.
    mining.click("pause");
    EXPECT_EQ(pause->text(), QStringLiteral("暂停"));
    ASSERT_TRUE(mining.wait_until_ended());
    // The test sets neither depth nor limit, so what the dialog opens with must give the same
    // keywords as 2 levels and a limit of 300. A keyword lost or searched twice around the pause
    // would show here.
    EXPECT_EQ(mining.searched, expected_mining({seeds.front()}, 2, 300));
}

TEST_F(MiningTest, StopEndsTheRunAfterTheSearchUnderWayAndSoDoesClosingTheWindow) {
    collect::MiningDialog* dialog = mining.open_dialog(seeds.front());
    dialog->findChild<QSpinBox*>(QStringLiteral("pause_seconds"))->setValue(0);
    on_keyword_number(dialog->runner(), 3, [this] { mining.click("stop"); });
    mining.click("start");
    ASSERT_TRUE(mining.wait_until_ended());
    // The first three of the full order and no more: the third search was already done when the
    // stop came, and the fourth never began.
    EXPECT_EQ(mining.searched, expected_mining({seeds.front()}, 2, 300).mid(0, 3));
    EXPECT_NE(dialog->findChild<QLabel*>(QStringLiteral("progress"))->text().indexOf(u"已停止"), -1);
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("start"))->isEnabled());

    // The handler for keyword 3 is still connected, but this run ends at its second keyword and
    // never gets there. The count can reach 2 again because a new run starts with an empty list.
    on_keyword_number(dialog->runner(), 2, [this] { mining.window().close(); });
    // Without this the three searches of the first run would be counted too, giving 5.
    mining.searched.clear();
    mining.click("start");
    ASSERT_TRUE(mining.wait_until_ended());
    EXPECT_EQ(mining.searched.size(), 2);
}

TEST_F(MiningTest, ARowOfTheResultsViewSeedsTheDialog) {
    find_control<QLineEdit>(&mining.window(), "编辑框1")->setText(QStringLiteral("加盟"));
    QTest::mouseClick(find_control<QPushButton>(&mining.window(), "按钮1"), Qt::LeftButton);
    auto* results = find_control<QTableWidget>(&mining.window(), "超级列表框1");
    // The row is expected straight after the click, with no wait.
    ASSERT_EQ(results->rowCount(), 1);
    const QStringList texts =
        use_context_menu(results->viewport(), results->visualRect(results->model()->index(0, 0)).center(),
                         QStringLiteral("从「加盟」开始挖掘"));
    EXPECT_TRUE(texts.contains(QStringLiteral("从「加盟」开始挖掘")));
    auto* dialog = mining.window().findChild<collect::MiningDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->findChild<QPlainTextEdit*>(QStringLiteral("seeds"))->toPlainText(), QStringLiteral("加盟"));
    // With one row in the table, a point 5 pixels above the bottom edge lies below it. No keyword
    // is under the mouse or selected there, so the menu must not offer to mine from one.
    results->clearSelection();
    EXPECT_FALSE(use_context_menu(results->viewport(), QPoint(5, results->viewport()->height() - 5), QString())
                     .join(u'|')
                     .contains(u"开始挖掘"));
}

// A blank cell becomes -1, below any real count, so it stays distinct from 0: "120", "", "7" gives
// 120, -1, 7. A descending sort therefore has to put blanks last.
QList<long long> numbers(const QStringList& texts) {
    QList<long long> values;
    for (const QString& text : texts)
        values.append(text.isEmpty() ? -1 : text.toLongLong());
    return values;
}

// The table sorts numbers as numbers, filters to 只看蕴含商机, and copies and exports what it shows in its order,
// with the keywords' lists after the table's columns.
TEST_F(MiningTest, TheTableSortsFiltersAndExportsWhatItShows) {
    ASSERT_TRUE(mining.mine({seeds.front()}, 1, 300));
    auto* table = mining.dialog->findChild<QTableView*>(QStringLiteral("results"));
    const int all_rows = table->model()->rowCount();
    // Columns 1, 3 and 4 are level and the two counts. Sorted as text, 90 would come before 120 in
    // descending order, which the number check catches.
    for (int column : {1, 3, 4}) {
        table->sortByColumn(column, Qt::DescendingOrder);
        const QList<long long> sorted = numbers(mining.column(column));
        // Read backwards, a descending list has to be ascending; equal neighbours are allowed.
        EXPECT_TRUE(std::is_sorted(sorted.rbegin(), sorted.rend())) << column;
    }
    const QList<long long> counts = numbers(mining.column(3));
    // Makes sure the counts differ, since a column of equal values would pass the sort check in
    // whatever order.
    ASSERT_GT(counts.front(), counts.back());

    mining.dialog->findChild<QCheckBox*>(QStringLiteral("only_opportunities"))->setChecked(true);
    const QStringList verdicts = mining.column(5);
    EXPECT_EQ(verdicts.size(), mining.dialog->runner().opportunities());
    // The filter has to remove at least one row, or the checks on the filtered table would prove
    // nothing.
    EXPECT_LT(verdicts.size(), all_rows);
    EXPECT_EQ(verdicts.count(QStringLiteral("蕴含商机")), verdicts.size());

    QTemporaryDir folder;
    mining.export_path = folder.filePath(QStringLiteral("挖掘.csv"));
    mining.click("export");
    const QList<QByteArray> lines = file_bytes(mining.export_path).split('\n');
    // Eight rows give ten pieces: the heading, the rows and the empty rest.
    ASSERT_EQ(lines.size(), verdicts.size() + 2); // and the empty text after the last line end
    // The file starts with the UTF-8 byte order mark. Splitting at the line feed leaves the
    // carriage return of each line end in place, hence the one after the last heading.
    EXPECT_EQ(lines[0], QByteArray("\xEF\xBB\xBF") +
                            QStringLiteral("关键字,层级,来源关键字,昨日百度查询数量,包含明确需求数量,是否有商业机会,"
                                           "网民搜索的类似关键字,网民搜索的精确关键字,需求地区排行及需求量,分组\r")
                                .toUtf8());
    const QStringList keywords = mining.column(0);
    const QStringList totals = mining.column(3);
    for (qsizetype row = 0; row < keywords.size(); ++row)
        EXPECT_TRUE(lines[row + 1].startsWith((keywords[row] + u',').toUtf8())) << row;
    // The table is still sorted by column 4, so the seed need not be in the first row. Its line in
    // the file is one further down because of the heading.
    const qsizetype seed_row = keywords.indexOf(seeds.front());
    ASSERT_GE(seed_row, 0);
    const standin::GraphKeyword* seed = standin::graph_keyword(seeds.front().toStdString());
    QStringList similar, exact;
    for (const std::string& keyword : seed->similar)
        similar.append(QString::fromStdString(keyword));
    for (const std::string& keyword : seed->exact)
        exact.append(QString::fromStdString(keyword));
    // Level 0 and an empty source give the ",0,," after the keyword. The lists inside a field are
    // joined with 、 so that the commas still separate columns. The region and group fields after
    // them are not compared.
    EXPECT_TRUE(lines[seed_row + 1].startsWith((seeds.front() + QStringLiteral(",0,,") + totals[seed_row] + u',' +
                                                mining.column(4)[seed_row] + QStringLiteral(",蕴含商机,") +
                                                similar.join(u'、') + u',' + exact.join(u'、') + u',')
                                                   .toUtf8()));

    table->selectRow(0);
    // One row is selected, yet the button copies all rows shown with a heading, so the first
    // keyword is in the second line.
    mining.dialog->findChild<QPushButton*>(QStringLiteral("copy"))->click();
    const QStringList copied = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    EXPECT_EQ(copied.size(), verdicts.size() + 1);
    EXPECT_EQ(copied.value(1).section(u'\t', 0, 0), keywords.front());
    // The copy shortcut in the table starts with the selected row's keyword and has no heading
    // before it.
    QTest::keySequence(table, QKeySequence::Copy);
    EXPECT_EQ(QGuiApplication::clipboard()->text().split(u'\t').front(), keywords.front());
}

} // namespace

namespace {

// 需求地图… sums the whole run as the table shows it, or the selected keywords.
TEST_F(MiningTest, TheDemandMapSumsTheRunOrTheSelectedKeywords) {
    ASSERT_TRUE(mining.mine({seeds.front()}, 1, 300));
    // Takes the last map among the dialog's children, which is the one created last, or null when
    // none is open.
    const auto newest_map = [this] {
        const QList<collect::DemandMapDialog*> maps = mining.dialog->findChildren<collect::DemandMapDialog*>();
        return maps.isEmpty() ? nullptr : maps.back();
    };
    mining.click("demand_map");
    collect::DemandMapDialog* run = newest_map();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->demand().keywords, mining.mined_keywords().size());
    EXPECT_TRUE(run->demand().has_any_volume());
    run->close();
    // A closed map is deleted later by the event loop. Waiting for that keeps the next lookup from
    // finding the old one.
    ASSERT_TRUE(wait_for([&] { return newest_map() == nullptr; }));

    mining.dialog->findChild<QTableView*>(QStringLiteral("results"))->selectRow(0);
    mining.click("demand_map");
    collect::DemandMapDialog* chosen = newest_map();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->demand().keywords, 1);
    // The table has not been sorted in this test, so its first row is the first keyword mined.
    const search::Findings& first = mining.dialog->runner().run().mined.front().found;
    const demand_map::RegionDemand& demand = chosen->demand();
    ASSERT_FALSE(first.regions.isEmpty());
    // Regions and volumes are parallel lists: entry i of one belongs to entry i of the other. With
    // one keyword in the map, a tile's sum must equal that keyword's own volume.
    for (qsizetype i = 0; i < first.regions.size(); ++i) {
        const std::optional<std::size_t> tile = demand_map::tile_of(first.regions[i]);
        ASSERT_TRUE(tile) << first.regions[i].toStdString();
        EXPECT_EQ(demand.tiles[*tile].volume, first.volumes[i].toLongLong()) << first.regions[i].toStdString();
    }
}

} // namespace

namespace {

// 导出报告… writes the whole run: its seeds and settings, every keyword with its level and source, the
// opportunities first.
TEST_F(MiningTest, TheReportHoldsTheRunsSettingsAndEveryKeyword) {
    ASSERT_TRUE(mining.mine({seeds.front()}, 1, 300));
    QTemporaryDir folder;
    mining.export_path = folder.filePath(QStringLiteral("挖掘.html"));
    mining.click("report");
    ASSERT_TRUE(wait_for([this] { return QFile::exists(mining.export_path); }));
    QFile file(mining.export_path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Read with an XML parser, so the report has to be well-formed XML as well as HTML; an
    // unclosed tag would end in the error check below.
    QXmlStreamReader xml(file.readAll());
    QStringList settings;
    QList<QStringList> rows;
    // Turns true at the heading cell 序号, which marks the keyword table. The heading's own row was
    // opened before that and is not collected, and neither are tables further up; after it, each
    // tr starts a row and each td fills it.
    bool in_table = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"dd")
            settings.append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        else if (xml.isStartElement() && xml.name() == u"th" && !in_table)
            in_table = xml.readElementText() == QStringLiteral("序号");
        else if (xml.isStartElement() && xml.name() == u"tr" && in_table)
            rows.append(QStringList());
        else if (xml.isStartElement() && xml.name() == u"td" && in_table && !rows.isEmpty())
            rows.back().append(xml.readElementText());
    }
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_TRUE(settings.contains(seeds.front()));
    EXPECT_TRUE(settings.contains(QStringLiteral("300 个关键字")));
    const QStringList mined = mining.mined_keywords();
    // Equal sizes here, together with the equal sets at the end, mean that each keyword is
    // reported exactly once.
    ASSERT_EQ(rows.size(), mined.size());
    QStringList reported;
    bool opportunities_first = true;
    bool past_opportunities = false;
    for (const QStringList& row : rows) {
        ASSERT_EQ(row.size(), 7);
        reported.append(row[1]);
        // At depth 1 there are two levels: the seed at 0 and all that it listed at 1.
        EXPECT_EQ(row[2], row[1] == seeds.front() ? QStringLiteral("0") : QStringLiteral("1"));
        // Once a row without the verdict has come, a later one with it breaks the order. Yes, yes,
        // no, yes sets the first flag at the third row and clears the second at the fourth.
        past_opportunities = past_opportunities || row[6] != QStringLiteral("蕴含商机");
        opportunities_first = opportunities_first && (!past_opportunities || row[6] != QStringLiteral("蕴含商机"));
    }
    EXPECT_TRUE(opportunities_first);
    // Compared as sets because the report puts opportunities first, while the run keeps the order
    // searched.
    EXPECT_EQ(QSet<QString>(reported.begin(), reported.end()), QSet<QString>(mined.begin(), mined.end()));
}

} // namespace
