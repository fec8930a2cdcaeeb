/*
 * Drives the history dialog by control names and button texts, then checks the results in the
 * view's models and in the history file itself. The fixture writes two past searches into the file
 * and runs a third through the window, so each dialog test starts with three keywords of one
 * record each. Rows, records, questions and exports arrive while the event loop runs, so tests
 * wait for a state before they compare it. The last test needs no window: it runs the records
 * model on a reader of its own, over enough records to need several pages.
 */
#include "history_fixture.h"

#include "collect/roots_panel.h"
#include "history/keywords_model.h"
#include "history/records_model.h"
#include "history/search_history.h"
#include "root_words/lexicon_folder.h"
#include "store/history_reader.h"
#include "store/history_store.h"
#include "word_book/word_book.h"

#include <QCheckBox>
#include <QCoreApplication>

#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

namespace {

// The export test spells this same text out in its expected CSV row, so the two have to change
// together.
const QString opportunity = QStringLiteral("蕴含商机");

class DialogTest : public HistoryTest {
protected:
    DialogTest() {
        // Written straight into the file before the window's first search, with fixed times, so
        // that tests can expect exact texts such as 2026-12-01 09:00.
        store_searches(
            history_path,
            {{QDateTime(QDate(2026, 12, 1), QTime(9, 0)),
              found(QStringLiteral("创业项目"), QStringLiteral("300"), QStringLiteral("30"), opportunity)},
             {QDateTime(QDate(2026, 12, 2), QTime(9, 5)), found(QStringLiteral("网上开店"), QStringLiteral("40"),
                                                                QStringLiteral("41"), QStringLiteral("没有商机"))}});
        // This record goes through the window and the history's own writer, so its time is that of
        // the run. Tests read that time back from the file instead of spelling it out.
        search(QStringLiteral("创业"));
    }

    QTableView* keyword_list() const { return find_control<QTableView>(dialog(), "关键字列表"); }

    // The keyword list's rows that the filter keeps, as the view shows them once every row has arrived.
    QList<QStringList> visible_keywords() const {
        const QAbstractItemModel* shown = keyword_list()->model();
        // An invalid value in column 0 marks a row whose contents have not arrived. An empty model
        // passes at once, so a caller that needs rows has to check their number. EXPECT is used
        // because ASSERT cannot return from a function with a result; after a timeout the rows are
        // returned as they are.
        EXPECT_TRUE(wait_for([shown] {
            for (int row = 0; row < shown->rowCount(); ++row)
                if (!shown->index(row, 0).data().isValid())
                    return false;
            return true;
        }));
        return arrived_keywords();
    }

    // Reads the rows without waiting: one that has not arrived gives empty texts. That makes it
    // fit for polling inside wait_for. The columns are the keyword, its number of records and the
    // time of its search, to the minute.
    QList<QStringList> arrived_keywords() const {
        const QAbstractItemModel* shown = keyword_list()->model();
        QList<QStringList> rows;
        for (int row = 0; row < shown->rowCount(); ++row)
            rows.append({shown->index(row, 0).data().toString(), shown->index(row, 1).data().toString(),
                         shown->index(row, 2).data().toString()});
        return rows;
    }

    // Clicks the first button whose text matches exactly. The return leaves the function after the
    // click, so the failure is noted only when no button matched; the test itself then goes on.
    void click_in_dialog(const char* text) {
        for (QPushButton* button : dialog()->findChildren<QPushButton*>())
            if (button->text() == QString::fromUtf8(text))
                return QTest::mouseClick(button, Qt::LeftButton);
        ADD_FAILURE() << "no button " << text;
    }
};

TEST_F(DialogTest, TheRowsMenuOpensTheTrendOfItsKeywordWithItsRecords) {
    const QStringList menu = use_results_menu(0, QStringLiteral("查看「创业」的趋势"));
    // Compares only the last six entries, so whatever the collection puts before them does not
    // matter. The empty text is the separator's.
    EXPECT_EQ(menu.mid(menu.size() - 6),
              QStringList({QString(), QStringLiteral("历史与趋势…"), QStringLiteral("查看「创业」的趋势"),
                           QStringLiteral("查看「创业」的需求地图"), QStringLiteral("关注「创业」"),
                           QStringLiteral("采集关注的关键字")}));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(dialog()->isVisible());
    // The dialog selects the keyword only once its list has been read, so the selection is waited
    // for.
    ASSERT_TRUE(wait_for([this] { return dialog()->selected_keyword() == QStringLiteral("创业"); }));
    const QList<QStringList> keywords = visible_keywords();
    ASSERT_EQ(keywords.size(), 3);
    EXPECT_EQ(keywords[0].mid(0, 2), QStringList({QStringLiteral("创业"), QStringLiteral("1")}));
    // The search was made at the time of the run, so the expected text comes from the stored
    // record, turned to local time and cut to the minute as the list shows it.
    EXPECT_EQ(keywords[0][2],
              stored_records(history_path, QStringLiteral("创业"))[0].searched_at.toLocalTime().toString(
                  QStringLiteral("yyyy-MM-dd HH:mm")));
    EXPECT_EQ(keywords[1],
              QStringList({QStringLiteral("创业项目"), QStringLiteral("1"), QStringLiteral("2026-12-01 09:00")}));

    const QAbstractItemModel* records = find_control<QTableView>(dialog(), "记录表")->model();
    // The number of rows can be known before their contents, so both are waited for; the
    // comparisons below would otherwise meet empty cells.
    ASSERT_TRUE(wait_for([records] { return records->rowCount() == 1 && records->index(0, 2).data().isValid(); }));
    EXPECT_EQ(records->index(0, 2).data().toString(), QStringLiteral("创业"));
    // The record has to agree with what the window shows for the same search: the second cell of
    // its results row and the entries of its list box, joined into one text.
    EXPECT_EQ(records->index(0, 3).data().toString(), row(0)[1]);
    EXPECT_EQ(records->index(0, 6).data().toString(), entries("列表框1").join(u'、'));

    // Below the rows there is no row's keyword; a later search shows up in the open dialog.
    const QStringList below_rows = use_results_menu(-1, QString());
    EXPECT_EQ(below_rows.mid(below_rows.size() - 3),
              QStringList({QString(), QStringLiteral("历史与趋势…"), QStringLiteral("采集关注的关键字")}));
    search(QStringLiteral("创业"));
    // The model taken before the search is still the one in use: it grows from one record to two
    // without the dialog being opened again.
    ASSERT_TRUE(wait_for([&] { return records->rowCount() == 2; }));
    // value() gives an empty text when the row or column is missing, so polling is harmless while
    // the list is being read anew. The count of 创业 goes from 1 to 2.
    ASSERT_TRUE(wait_for([this] { return arrived_keywords().value(0).value(1) == QStringLiteral("2"); }));
}

TEST_F(DialogTest, TheFilterKeepsTheKeywordsThatHoldItsText) {
    history->open_dialog(QString());
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(controls_without_a_name(dialog()), QStringList()); // as a screen reader finds them
    auto* filter = find_control<QLineEdit>(dialog(), "筛选关键字");
    const auto shown = [this] {
        QStringList keywords;
        for (const QStringList& keyword : arrived_keywords())
            keywords.append(keyword[0]);
        return keywords;
    };
    // All three keywords have to be there before the filter is set; otherwise a short list could
    // mean rows still on their way.
    ASSERT_TRUE(wait_for([&] { return shown().size() == 3; }));
    filter->setText(QStringLiteral("创业"));
    ASSERT_TRUE(wait_for([&] { return shown() == QStringList({QStringLiteral("创业"), QStringLiteral("创业项目")}); }));
    // 没有 stands in the stored result of 网上开店 (没有商机) but in no keyword, so an empty list shows that
    // the filter looks at keywords alone.
    filter->setText(QStringLiteral("没有"));
    ASSERT_TRUE(wait_for([&] { return shown().isEmpty(); }));
}

// The 词根与分组 tab works on the keyword list: a chosen root filters it, a negative word hides its keywords, and
// the groups name each keyword; the lists are kept in the history file.
TEST_F(DialogTest, TheRootsTabFiltersAndGroupsTheKeywordList) {
    // The lexicon is looked up relative to the test program's folder, and the word lists are kept
    // through the history, which is why they can be read from its file at the end.
    roots::WordBook book(roots::lexicon_folder(QCoreApplication::applicationDirPath().toStdString()),
                         history->word_list_keeping());
    history->use_word_book(book);
    history->open_dialog(QString());
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(controls_without_a_name(dialog()), QStringList());
    auto* panel = dialog()->findChild<collect::RootsPanel*>();
    ASSERT_NE(panel, nullptr);
    // The keywords' figures are read when the tab is first shown.
    QTabWidget* tabs = nullptr;
    // The accessible name tells the wanted tab widget from others the dialog may hold.
    for (QTabWidget* found : dialog()->findChildren<QTabWidget*>())
        if (found->accessibleName() == QStringLiteral("趋势与词根"))
            tabs = found;
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentWidget(panel);
    // The book loads on its own thread; the lists are set only after it is ready.
    book.wait_until_loaded();
    ASSERT_TRUE(book.ready());
    // The first list holds negative words and the third holds group words: 网上 hides 网上开店, and 项目
    // puts 创业项目 into the group 项目.
    const roots::WordLists lists{{QStringLiteral("网上")}, {}, {QStringLiteral("项目")}};
    book.set_lists(lists);

    // Joins each row's keyword and group, as in 创业项目:项目, so that one comparison covers the filter
    // and the grouping.
    const auto shown = [this] {
        QStringList keywords;
        const QAbstractItemModel* model = keyword_list()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            keywords.append(model->index(row, 0).data().toString() + u':' +
                            model->index(row, history::KeywordsModel::group_column).data().toString());
        return keywords;
    };
    // 创业 holds no group word and so falls under 其他. 网上开店 is gone because of its negative word.
    ASSERT_TRUE(wait_for([&] {
        return shown() == QStringList({QStringLiteral("创业:其他"), QStringLiteral("创业项目:项目")});
    })) << shown().join(u' ').toStdString();
    // 创业 is in both keywords left in the list, 项目 in only one of them.
    EXPECT_EQ(panel->top_roots(1), QStringList{QStringLiteral("创业")});
    // Compared without a wait: choosing roots filters the rows before the call returns.
    panel->choose_roots({QStringLiteral("项目")});
    EXPECT_EQ(shown(), QStringList{QStringLiteral("创业项目:项目")});
    // An empty choice lifts the root filter. Without this the list below would still lack 创业.
    panel->choose_roots({});
    panel->findChild<QCheckBox*>(QStringLiteral("show_excluded"))->setChecked(true);
    EXPECT_EQ(shown(), QStringList({QStringLiteral("创业:其他"), QStringLiteral("创业项目:项目"),
                                    QStringLiteral("网上开店:排除")}));

    book.wait_until_loaded(); // and written: the book's thread takes its jobs in order
    // A store of its own on the same file, so the lists come from what was written and not from
    // the book's memory.
    history::Store store(history_path);
    ASSERT_TRUE(store.open());
    const history::ReadResult<roots::WordLists> kept = store.word_lists();
    ASSERT_TRUE(kept.ok());
    EXPECT_EQ(kept.rows(), lists);
}

TEST_F(DialogTest, DeletingAKeywordAndClearingAskFirst) {
    history->open_dialog(QStringLiteral("网上开店"));
    ASSERT_NE(dialog(), nullptr);
    const QAbstractItemModel* records = find_control<QTableView>(dialog(), "记录表")->model();
    // The delete button works on the selected keyword, so its record has to be shown before the
    // click.
    ASSERT_TRUE(wait_for([records] { return records->rowCount() == 1; }));
    // Asked once the records to go are counted, off the window's thread.
    const auto asked = [this](qsizetype questions_asked) {
        return wait_for([this, questions_asked] { return questions.size() == questions_asked; });
    };
    confirm_answer = false;
    click_in_dialog("删除此关键字的记录");
    ASSERT_TRUE(asked(1));
    EXPECT_TRUE(questions[0].contains(QStringLiteral("「网上开店」的全部 1 条记录"))) << questions[0].toStdString();
    // After a refusal all three records are still in the file.
    EXPECT_EQ(stored_records(history_path).size(), 3u);

    confirm_answer = true;
    click_in_dialog("删除此关键字的记录");
    ASSERT_TRUE(asked(2));
    // The deletion is finished when the list has dropped from three keywords to two; only then is
    // the file read.
    ASSERT_TRUE(wait_for([this] { return arrived_keywords().size() == 2; }));
    EXPECT_TRUE(stored_records(history_path, QStringLiteral("网上开店")).empty());
    EXPECT_EQ(stored_records(history_path).size(), 2u);
    EXPECT_TRUE(dialog()->selected_keyword().isEmpty());

    confirm_answer = false;
    click_in_dialog("清空全部历史");
    ASSERT_TRUE(asked(3));
    EXPECT_EQ(questions[2], QStringLiteral("清空全部历史记录？删除后无法恢复。"));
    EXPECT_EQ(stored_records(history_path).size(), 2u);
    confirm_answer = true;
    click_in_dialog("清空全部历史");
    ASSERT_TRUE(asked(4));
    ASSERT_TRUE(wait_for([this] { return arrived_keywords().isEmpty(); }));
    EXPECT_TRUE(stored_records(history_path).empty());
    // The history goes on after clearing.
    search(QStringLiteral("创业"));
    // Records are written on another thread, so the writer has to finish before the file is
    // counted. The count is 1 because clearing removed all earlier records.
    history->finish_recording();
    EXPECT_EQ(stored_records(history_path).size(), 1u);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(DialogTest, ExportsWriteTheKeywordsRecordsAndTheWholeHistoryAsCsv) {
    history->open_dialog(QStringLiteral("创业项目"));
    ASSERT_NE(dialog(), nullptr);
    ASSERT_TRUE(wait_for([this] { return dialog()->selected_keyword() == QStringLiteral("创业项目"); }));
    const QString header = QStringLiteral("搜索时间,数据日期,关键字,昨日百度查询数量,包含明确需求数量,是否有商业机会,"
                                          "网民搜索的类似关键字,网民搜索的精确关键字,需求地区排行及需求量\r\n");
    // The data date is the day before the search: 2026-12-01 gives 2026-11-30. Lists inside a cell
    // are joined with 、 or ；, so they bring in no comma that would need quoting.
    const QString project_row = QStringLiteral("2026-12-01 09:00:00,2026-11-30,创业项目,300,30,蕴含商机,"
                                               "创业项目项目、大学生创业项目,创业项目加盟,北京:812；广东:640\r\n");
    // The answer to the question for a path has to be set before the click that asks it.
    chosen_export_path = data_folder.filePath(QStringLiteral("one.csv"));
    click_in_dialog("导出此关键字的记录…");
    ASSERT_TRUE(wait_for([this] { return QFileInfo::exists(chosen_export_path); }));
    // The three leading bytes are the UTF-8 byte order mark, by which spreadsheet programs
    // recognise the encoding.
    EXPECT_EQ(file_bytes(chosen_export_path), "\xEF\xBB\xBF" + (header + project_row).toUtf8());
    ASSERT_EQ(proposed_export_paths.size(), 1);
    EXPECT_TRUE(QFileInfo(proposed_export_paths[0]).fileName().startsWith(QStringLiteral("创业项目_")));

    chosen_export_path = data_folder.filePath(QStringLiteral("all.csv"));
    click_in_dialog("导出全部历史…");
    ASSERT_TRUE(wait_for([this] { return QFileInfo::exists(chosen_export_path); }));
    const QStringList lines = QString::fromUtf8(file_bytes(chosen_export_path)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 5); // the header, three records in time order, and the empty text after the last CRLF
    // Splitting took the line end away, so it is put back to compare with the same row as in the
    // first export.
    EXPECT_EQ(lines[1] + QStringLiteral("\r\n"), project_row);
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("2026-12-02 09:05:00,2026-12-01,网上开店,40,41,没有商机,")));
    EXPECT_TRUE(lines[3].contains(QStringLiteral(",创业,") + row(0)[1] + u','));

    // A file that cannot be written is reported, and the dialog stays.
    chosen_export_path = data_folder.filePath(QStringLiteral("no-such-folder/all.csv"));
    click_in_dialog("导出全部历史…");
    // No file will appear here, so the wait is for the message.
    ASSERT_TRUE(wait_for([this] { return !messages.isEmpty(); }));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("no-such-folder"))) << messages[0].toStdString();
    EXPECT_TRUE(dialog()->isVisible());
}

TEST(RecordsModelTest, TheRecordsTableShowsTheNewestFirstAcrossThePagesItReads) {
    constexpr int stored = 45; // more than two pages
    const QDateTime first(QDate(2026, 1, 1), QTime(9, 0));
    std::vector<std::pair<QDateTime, search::Findings>> searches;
    // Each record's total is its number and its time is that many minutes after nine: record 44 is
    // from 09:44. The totals alone thus show the order.
    for (int n = 0; n < stored; ++n)
        searches.push_back({first.addSecs(n * 60), found(QStringLiteral("创业"), QString::number(n),
                                                         QStringLiteral("0"), QStringLiteral("没有商机"))});
    // Another keyword at the same time as the first record. If it slipped in, there would be 46
    // rows and a total of -1.
    searches.push_back(
        {first, found(QStringLiteral("加盟"), QStringLiteral("-1"), QStringLiteral("0"), QStringLiteral("没有商机"))});
    // Declared before the reader and the model, so the folder is removed after these locals are
    // gone.
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("history.sqlite"));
    store_searches(path, searches);

    const auto reader = std::make_shared<history::Reader>(history::HistoryLocation(path));
    int failures = 0;
    // The callback may be given a null pointer, which does not count as a failure.
    history::RecordsModel model(
        reader, [&failures](const history::Failure* failed) { failures += failed ? 1 : 0; }, nullptr);
    // A row whose page has not arrived adds an empty text, so the comparison fails and is tried
    // again until all pages are in.
    const auto totals = [&model] {
        QStringList texts;
        for (int row = 0; row < model.rowCount(); ++row)
            texts.append(model.index(row, 3).data().toString());
        return texts;
    };
    model.show_keyword(QStringLiteral("创业"));
    ASSERT_TRUE(wait_for([&model] { return model.rowCount() == stored; }));
    QStringList expected;
    for (int n = stored - 1; n >= 0; --n)
        expected.append(QString::number(n));
    ASSERT_TRUE(wait_for([&] { return totals() == expected; })) << totals().join(u' ').toStdString();
    // An empty keyword empties the table at once, with no wait.
    model.show_keyword(QString());
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(failures, 0);

    // A page read after the file lost its records is reported, and its rows stay empty.
    model.show_keyword(QStringLiteral("创业"));
    // Only the number of rows is waited for and no cell is read, so the first page is asked for
    // after the table has been dropped.
    ASSERT_TRUE(wait_for([&model] { return model.rowCount() == stored; }));
    run_sql(path, {QStringLiteral("DROP TABLE searches")});
    EXPECT_EQ(model.index(0, 3).data(), QVariant());
    ASSERT_TRUE(wait_for([&failures] { return failures > 0; }));
    EXPECT_EQ(model.index(0, 3).data(), QVariant());
}

} // namespace
