#include "collect/demand_map_dialog.h"
#include "collect_fixture.h"
#include "file_bytes.h"
#include "mining_fixture.h"
#include "patience.h"
#include "workbook_reading.h"

#include "collect/roots_panel.h"
#include "root_words/lexicon_folder.h"
#include "word_book/word_book.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Columns of the mining table, counted from 0; the group comes after the six columns from keyword
// to verdict.
constexpr int keyword_column = 0;
constexpr int group_column = 6;

// A mining run on the stand-in's graph, with the dialog's 词根 panel read once the lexicons are in.
class RootsTest : public testing::Test {
protected:
    // The order matters: the panel is looked up in the dialog that mining opened, and it can catch
    // up with the run only once the lexicons are loaded. A failed assertion here keeps the test
    // body from running, so tests may use the panel unchecked.
    void SetUp() override {
        ASSERT_TRUE(mining.mine({QStringLiteral("创业"), QStringLiteral("加盟")}, 2, 300));
        panel = mining.dialog->findChild<collect::RootsPanel*>();
        ASSERT_NE(panel, nullptr);
        book().wait_until_loaded();
        ASSERT_TRUE(book().ready()) << "friso's lexicons";
        panel->catch_up();
    }

    roots::WordBook& book() { return panel->word_book(); }
    // Keywords are split again off the window's thread: the table follows a moment later.
    void set_lists(const QStringList& excluded, const QStringList& groups) {
        QSignalSpy marked(panel, &collect::RootsPanel::marks_changed);
        book().set_lists({excluded, {}, groups});
        ASSERT_TRUE(QTest::qWaitFor([&marked] { return !marked.isEmpty(); }, patience_ms));
    }
    QAbstractItemModel* roots_model() const { return panel->findChild<QTableView*>(QStringLiteral("roots"))->model(); }
    // The figures of `root` in the panel: 关键字数, then the two sums and 蕴含商机数.
    QStringList root_figures(const QString& root) const {
        const QAbstractItemModel* model = roots_model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toString() == root)
                return {model->index(row, 1).data().toString(), model->index(row, 2).data().toString(),
                        model->index(row, 3).data().toString(), model->index(row, 4).data().toString()};
        return {};
    }
    // What the run found for each keyword holding `word`.
    std::vector<const search::Findings*> holding(const QString& word) const {
        std::vector<const search::Findings*> found;
        for (const collect::MinedKeyword& mined : mining.dialog->runner().run().mined)
            if (mined.found.keyword.contains(word))
                found.push_back(&mined.found);
        return found;
    }

    StandinService standin;
    // Needs the server's address, so the server is declared first.
    MiningWindow mining{standin.host()};
    collect::RootsPanel* panel = nullptr;
};

// The top root adds up what the run found for the keywords holding it; choosing it shows just those keywords.
TEST_F(RootsTest, ARootAddsUpItsKeywordsAndChoosingItFiltersTheTable) {
    const QStringList top = panel->top_roots(2);
    ASSERT_EQ(top.size(), 2);
    const QString root = top.front();
    long long searches = 0;
    long long demand = 0;
    int opportunities = 0;
    for (const search::Findings* found : holding(root)) {
        // A keyword without a row adds nothing to the sums but still counts as one of the root's
        // keywords, as the comparison with holding() below shows.
        searches += found->has_row() ? found->total_count : 0;
        demand += found->has_row() ? found->biz_count : 0;
        opportunities += found->has_row() && found->opportunity ? 1 : 0;
    }
    const QStringList figures = root_figures(root);
    ASSERT_EQ(figures.size(), 4);
    EXPECT_EQ(figures[0].toInt(), static_cast<int>(holding(root).size())) << root.toStdString();
    EXPECT_EQ(figures[1].toLongLong(), searches);
    EXPECT_EQ(figures[2].toLongLong(), demand);
    EXPECT_EQ(figures[3].toInt(), opportunities);

    panel->choose_roots({root});
    const QStringList shown = mining.column(keyword_column);
    EXPECT_EQ(shown.size(), figures[0].toInt());
    for (const QString& keyword : shown)
        EXPECT_TRUE(keyword.contains(root)) << keyword.toStdString();

    // Both roots, then either of them.
    panel->choose_roots(top);
    // By default a keyword must hold every chosen root; the check box loosens that to one of them.
    // If 10 keywords held the first root, 6 the second and 2 both, the table would show 2 rows and
    // then 14.
    const qsizetype both = mining.column(keyword_column).size();
    panel->findChild<QCheckBox*>(QStringLiteral("any_root"))->setChecked(true);
    const qsizetype either = mining.column(keyword_column).size();
    EXPECT_LE(both, shown.size());
    EXPECT_GE(either, shown.size());
    // The two bounds above would also hold if the check box changed nothing, so this one asks for
    // a real difference.
    EXPECT_LT(both, either);
}

// A negative word hides its keywords (显示已排除 shows them, marked 排除) and leaves them out of the roots and the
// export; a keyword falls in the first group whose root it holds, else 其他.
TEST_F(RootsTest, NegativeWordsHideKeywordsAndGroupsNameTheRest) {
    // The row count and both roots are read before the lists are set, because the negative word
    // then drops out of the roots and its keywords out of the table.
    const qsizetype all_rows = mining.column(keyword_column).size();
    const QString negative = panel->top_roots(1).front();
    const QString group = panel->top_roots(2).back();
    // Counted from the run's results and not from the table, so hiding rows does not change it.
    const auto excluded = static_cast<qsizetype>(holding(negative).size());
    ASSERT_GT(excluded, 0);
    set_lists({negative}, {group});

    const QStringList shown = mining.column(keyword_column);
    EXPECT_EQ(shown.size(), all_rows - excluded);
    for (const QString& keyword : shown)
        EXPECT_FALSE(keyword.contains(negative)) << keyword.toStdString();
    EXPECT_TRUE(root_figures(negative).isEmpty()) << "a negative word's keywords count for no root";
    const QStringList groups = mining.column(group_column);
    // With a single group the rule comes down to one choice: its name if the keyword holds it,
    // else 其他.
    for (qsizetype row = 0; row < shown.size(); ++row)
        EXPECT_EQ(groups[row], shown[row].contains(group) ? group : QStringLiteral("其他")) << shown[row].toStdString();
    EXPECT_TRUE(panel->findChild<QLabel*>(QStringLiteral("roots_summary"))
                    ->text()
                    .contains(QStringLiteral("已排除 %1 个关键字").arg(excluded)));

    // Left on for the export below, which must leave the excluded keywords out even while the
    // table shows them.
    panel->findChild<QCheckBox*>(QStringLiteral("show_excluded"))->setChecked(true);
    EXPECT_EQ(mining.column(keyword_column).size(), all_rows);
    EXPECT_EQ(mining.column(group_column).count(QStringLiteral("排除")), excluded);

    QTemporaryDir folder;
    mining.export_path = folder.filePath(QStringLiteral("挖掘.xlsx"));
    mining.click("export_xlsx");
    const QJsonObject book = read_workbook(mining.export_path);
    // A workbook that could not be read comes back with an error entry, whose text is printed
    // instead of letting the later checks fail without a reason.
    ASSERT_FALSE(book.contains(QStringLiteral("error")))
        << book.value(QStringLiteral("error")).toString().toStdString();
    EXPECT_EQ(book.value(QStringLiteral("sheets")).toArray(),
              QJsonArray({QStringLiteral("关键字"), QStringLiteral("分组汇总")}));
    const QJsonArray rows = book.value(QStringLiteral("rows")).toArray();
    // One more than the keywords, for the header row; with 50 rows in the table and 8 excluded it
    // would be 43.
    ASSERT_EQ(rows.size(), all_rows - excluded + 1) << "shown, but left out of the export";
    EXPECT_EQ(rows[0].toArray().last().toString(), QStringLiteral("分组"));
    for (qsizetype row = 1; row < rows.size(); ++row) {
        const QJsonArray cells = rows[row].toArray();
        EXPECT_FALSE(cells[0].toString().contains(negative));
        EXPECT_EQ(cells.last().toString(), cells[0].toString().contains(group) ? group : QStringLiteral("其他"));
    }
    const QJsonArray summary = book.value(QStringLiteral("second_sheet")).toArray();
    // Excluded keywords get no line of their own in the summary.
    ASSERT_EQ(summary.size(), 3); // the header, the group, 其他
    EXPECT_EQ(summary[0].toArray(),
              QJsonArray({QStringLiteral("分组"), QStringLiteral("关键字数"), QStringLiteral("昨日百度查询数量合计"),
                          QStringLiteral("包含明确需求数量合计"), QStringLiteral("蕴含商机数")}));
    EXPECT_EQ(summary[1].toArray()[0].toString(), group);
    // JSON has one number type, which Qt reports as a double; a count stored as text would fail
    // here.
    EXPECT_TRUE(summary[1].toArray()[1].isDouble()) << "counts stored as numbers";
    // The two groups together make up the exported keywords, so none is missing and none is
    // counted twice.
    EXPECT_EQ(summary[1].toArray()[1].toInt() + summary[2].toArray()[1].toInt(), all_rows - excluded);
}

// A run with a negative word neither searches its keywords nor expands them, and counts what it cut.
// A word that arrives while 排除词… is open (another member's, read from the team's lists) stays once the user
// accepts the list as they edited it: the dialog's change is kept, not the list it began with.
TEST_F(RootsTest, TheListEditorKeepsWordsThatArriveWhileItIsOpen) {
    set_lists({QStringLiteral("免费")}, {QStringLiteral("加盟")});
    bool edited = false;
    QTimer::singleShot(0, panel, [this, &edited] {
        auto* editor = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(editor, nullptr);
        set_lists({QStringLiteral("免费"), QStringLiteral("招聘")}, {QStringLiteral("加盟"), QStringLiteral("开店")});
        auto* words = editor->findChild<QPlainTextEdit*>(QStringLiteral("words"));
        ASSERT_NE(words, nullptr);
        EXPECT_EQ(words->toPlainText(), QStringLiteral("免费"));
        words->setPlainText(QStringLiteral("下载\n免费"));
        edited = true;
        editor->accept();
    });
    panel->findChild<QPushButton*>(QStringLiteral("excluded_words"))->click();
    ASSERT_TRUE(edited);
    EXPECT_EQ(book().lists().excluded,
              QStringList({QStringLiteral("下载"), QStringLiteral("免费"), QStringLiteral("招聘")}));
    EXPECT_EQ(book().lists().groups, QStringList({QStringLiteral("加盟"), QStringLiteral("开店")}));
}

// A run with a negative word neither searches its keywords nor expands them, and counts what it cut.
TEST(RootsMiningTest, AMiningRunNeitherSearchesNorExpandsANegativeWordsKeywords) {
    // RootsTest would already have mined without a negative word, so this test starts from a
    // window that has run nothing.
    StandinService standin;
    MiningWindow mining{standin.host()};
    mining.open_dialog(QStringLiteral("创业"));
    auto* panel = mining.dialog->findChild<collect::RootsPanel*>();
    ASSERT_NE(panel, nullptr);
    const QString negative = QStringLiteral("项目");
    // Set before the run starts, since the exclusion has to act while keywords are being picked
    // for searching.
    panel->word_book().set_lists({{negative}, {}, {}});
    ASSERT_TRUE(mining.mine({QStringLiteral("创业")}, 3, 300));

    const QStringList unexcluded = expected_mining({QStringLiteral("创业")}, 3, 300);
    // Without such keywords in the full order, the check after it would pass with nothing
    // excluded.
    ASSERT_GT(unexcluded.filter(negative).size(), 0) << "the graph holds keywords with the negative word";
    EXPECT_TRUE(mining.searched.filter(negative).isEmpty()) << mining.searched.join(u' ').toStdString();
    // A source is the keyword whose lists led to this one, so no source with the negative word
    // means that none was expanded.
    for (const collect::MinedKeyword& mined : mining.dialog->runner().run().mined)
        EXPECT_FALSE(mined.source.contains(negative)) << mined.found.keyword.toStdString();
    EXPECT_GT(mining.dialog->runner().excluded(), 0);
    EXPECT_TRUE(mining.dialog->findChild<QLabel*>(QStringLiteral("progress"))
                    ->text()
                    .contains(QStringLiteral("已排除 %1 个").arg(mining.dialog->runner().excluded())));
}

// Keywords replaced while the panel splits the earlier ones (a history reloaded, another person chosen): the split
// under way marks rows that are no longer theirs, so it is never shown; the marks shown are always the rows' own.
TEST(RootsPanelTest, ASplitOfKeywordsReplacedMeanwhileIsNeverShown) {
    roots::WordBook book(roots::lexicon_folder(QCoreApplication::applicationDirPath().toStdString()), {});
    collect::RootsPanel panel(book);
    book.wait_until_loaded();
    ASSERT_TRUE(book.ready()) << "friso's lexicons";
    panel.catch_up();
    const std::vector<roots::KeywordFigures> before{{"淘宝开店", 10, 1, false}, {"奶茶加盟", 20, 2, true}};
    const std::vector<roots::KeywordFigures> after{
        {"奶茶加盟", 20, 2, true}, {"淘宝开店", 10, 1, false}, {"火锅加盟", 5, 1, false}};
    QStringList first_groups_shown;
    QObject::connect(&panel, &collect::RootsPanel::marks_changed,
                     [&] { first_groups_shown.append(panel.group(0) + u'/' + panel.group(1)); });

    panel.set_keywords(before);
    book.set_lists({{}, {}, {QStringLiteral("加盟")}}); // splits `before` at once
    panel.set_keywords(after);                          // before that split has come back
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel.group(2) == QStringLiteral("加盟"); }, patience_ms));

    EXPECT_EQ(panel.group(0), QStringLiteral("加盟"));
    EXPECT_EQ(panel.group(1), QStringLiteral("其他"));
    for (const QString& shown : first_groups_shown)
        EXPECT_TRUE(shown == QStringLiteral("/") || shown == QStringLiteral("加盟/其他")) << shown.toStdString();
}

} // namespace

namespace {

// A root chosen in the panel narrows the table, and 需求地图… sums the keywords holding it.
TEST_F(RootsTest, TheDemandMapOfAChosenRootSumsItsKeywords) {
    const QString root = panel->top_roots(1).value(0);
    ASSERT_FALSE(root.isEmpty());
    panel->choose_roots({root});
    QTest::mouseClick(mining.dialog->findChild<QPushButton*>(QStringLiteral("demand_map")), Qt::LeftButton);
    const auto* map = mining.dialog->findChild<collect::DemandMapDialog*>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->demand().keywords, static_cast<int>(holding(root).size())) << root.toStdString();
    qint64 summed = 0;
    for (const search::Findings* found : holding(root))
        for (const QString& volume : found->volumes)
            summed += volume.toLongLong();
    qint64 shown = 0;
    for (const demand_map::TileDemand& tile : map->demand().tiles)
        shown += tile.volume;
    for (const demand_map::UnmatchedRegion& region : map->demand().unmatched)
        shown += region.volume;
    EXPECT_EQ(shown, summed);
    EXPECT_GT(shown, 0);
}

} // namespace
