#include "patience.h"
#include "postgres_server.h"
#include "store_fixture.h"

#include "collect/roots_panel.h"
#include "history/history_dialog.h"
#include "history/keywords_model.h"
#include "history/trend_chart.h"
#include "root_words/lexicon_folder.h"
#include "store/history_store.h"
#include "store/team_server.h"
#include "word_book/word_book.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using history::HistoryDialog;
using history::HistoryLocation;
using history::Server;
using history::Store;

const QString none = QStringLiteral("没有商机");

// `count` keywords 词0000, 词0001, … with one record each, written by the database itself: a test's history of
// thousands of keywords in a moment.
QString many_keywords_sql(int count) {
    // The recursion adds rows while i is below count - 1: for 3000 the last is 词2999. Row 0 is
    // there whatever the count, so count must be at least 1. Four padded digits keep text order
    // and number order the same up to 9999, and searched_at grows by one with each keyword, so
    // order by time agrees too. arg() fills just the lowest marker, %1, and leaves the %04d of
    // printf alone.
    return QStringLiteral("WITH RECURSIVE n (i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < %1)"
                          " INSERT INTO searches (searched_at, count_day, keyword, total, biz, verdict, opportunity,"
                          " total_count, biz_count, \"similar\", exact, regions, volumes) SELECT"
                          " 1767225600000 + i, '2025-12-31', printf('词%04d', i), '1', '1', '没有商机', 0, 1, 1,"
                          " '[]', '[]', '[]', '[]' FROM n")
        .arg(count - 1);
}

// The dialog on its own, over a history of the test's making, with small pages so that a few thousand keywords
// take many.
class DialogPagesTest : public testing::Test {
protected:
    void open(const HistoryLocation& place, const QString& keyword = {}, roots::WordBook* word_book = nullptr) {
        HistoryDialog::Actions actions{[this](const QString& question) {
                                           questions.append(question);
                                           return confirm_answer;
                                       },
                                       [this](const QString&) { return export_path; },
                                       [this](const QString& text) { messages.append(text); },
                                       [this](const history::Failure& failure) { failures.push_back(failure); },
                                       word_book,
                                       50,
                                       20};
        dialog = std::make_unique<HistoryDialog>(place, std::move(actions), keyword, nullptr);
        dialog->show();
    }

    // Finds a control by its object name, which has to match the dialog's exactly. A wrong name is
    // reported here, with the name, because callers use the pointer without looking at it.
    template <typename Control> Control* control(const char* name) const {
        auto* found = dialog->findChild<Control*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The history file with `count` keywords of one record each.
    void fill_file(int count) const {
        {
            // Opening the store creates the file and its tables. The inner block closes it again
            // before run_sql() writes to the same file. A failed assertion leaves only this
            // function, which is why callers wrap it in ASSERT_NO_FATAL_FAILURE.
            Store store(path);
            ASSERT_TRUE(succeeded(store.open()));
        }
        run_sql(path, {many_keywords_sql(count)});
    }

    const QAbstractItemModel* keywords_model() const { return control<QTableView>("关键字列表")->model(); }
    const QAbstractItemModel* records_model() const { return control<QTableView>("记录表")->model(); }

    // Every keyword of the list, once each row's page has arrived; asking for a row asks for its page.
    QStringList listed() const {
        const QAbstractItemModel* model = keywords_model();
        QStringList keywords;
        const bool arrived = QTest::qWaitFor(
            [&] {
                // The condition runs again and again until it holds, so each try starts from an
                // empty list and reads the row count afresh.
                keywords.clear();
                for (int row = 0; row < model->rowCount(); ++row) {
                    const QVariant keyword = model->index(row, 0).data();
                    // An invalid value means the page is still on its way. Giving up this try lets
                    // the event loop run and deliver it; the next try gets at least as far. An
                    // empty list is complete at once.
                    if (!keyword.isValid())
                        return false;
                    keywords.append(keyword.toString());
                }
                return true;
            },
            patience_ms);
        EXPECT_TRUE(arrived);
        return keywords;
    }

    // Keeps the event loop running while it waits, without which no answer would reach the dialog.
    // Running out of time gives false and is left to the caller to report.
    bool wait_for(const std::function<bool()>& condition) const { return QTest::qWaitFor(condition, patience_ms); }

    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("history.sqlite"));
    QString export_path;
    QStringList questions;
    bool confirm_answer = true;
    QStringList messages;
    std::vector<history::Failure> failures;
    std::unique_ptr<HistoryDialog> dialog;
};

TEST_F(DialogPagesTest, ThousandsOfKeywordsArriveAPageAtATimeInOrder) {
    ASSERT_NO_FATAL_FAILURE(fill_file(3000));
    open(HistoryLocation(path), QStringLiteral("词2500"));
    EXPECT_FALSE(control<QComboBox>("成员")->isVisibleTo(dialog.get())); // a file is one person's
    // The wanted keyword is selected in its place, far below the first page.
    ASSERT_TRUE(wait_for([this] { return dialog->selected_keyword() == QStringLiteral("词2500"); }));
    EXPECT_EQ(control<QTableView>("关键字列表")->selectionModel()->selectedRows().value(0).row(), 2500);
    ASSERT_TRUE(wait_for([this] { return keywords_model()->rowCount() == 3000; })); // counted after the first pages

    QStringList expected;
    for (int n = 0; n < 3000; ++n)
        expected.append(QStringLiteral("词%1").arg(n, 4, 10, QLatin1Char('0')));
    EXPECT_EQ(listed(), expected);

    control<QLineEdit>("筛选关键字")->setText(QStringLiteral("词29"));
    ASSERT_TRUE(wait_for([this] { return keywords_model()->rowCount() == 100; }));
    EXPECT_EQ(listed(), expected.mid(2900));
    EXPECT_TRUE(dialog->selected_keyword().isEmpty());
    EXPECT_TRUE(failures.empty());
}

// A row chosen before its page has arrived (scrolled to and clicked at once) shows its keyword once it has.
// Closing the dialog while it exports a long history gives the export up at its next record instead of waiting
// for the whole file: the file chosen is left as it was, with nothing in its place.
TEST_F(DialogPagesTest, ClosingTheDialogGivesUpAnExportUnderWay) {
    fill_file(200000);
    export_path = folder.filePath(QStringLiteral("全部历史.csv"));
    open(HistoryLocation(path));
    QPushButton* export_all = nullptr;
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("导出全部历史…"))
            export_all = button;
    ASSERT_NE(export_all, nullptr);
    export_all->click();
    // The export is under way once its temporary file is open: a file of the folder other than the history's,
    // which Qt may make without a name (Linux's O_TMPFILE), so it is looked for among the open files.
    const auto export_open = [this] {
        for (const QFileInfo& open : QDir(QStringLiteral("/proc/self/fd"))
                                         .entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            if (const QString target = open.symLinkTarget();
                target.startsWith(folder.path()) && !target.contains(QStringLiteral("history.sqlite")))
                return true;
        return false;
    };
    ASSERT_TRUE(wait_for(export_open));
    dialog.reset();
    EXPECT_FALSE(QFile::exists(export_path)) << "written whole before the dialog went";
}

TEST_F(DialogPagesTest, ARowChosenBeforeItsPageArrivedIsShownWhenItArrives) {
    ASSERT_NO_FATAL_FAILURE(fill_file(3000));
    open(HistoryLocation(path));
    ASSERT_TRUE(wait_for([this] { return keywords_model()->rowCount() == 3000; }));
    const QModelIndex far_row = keywords_model()->index(2200, 0);
    ASSERT_FALSE(far_row.data().isValid()); // its page is only asked for now
    control<QTableView>("关键字列表")
        ->selectionModel()
        ->select(far_row, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_TRUE(wait_for([this] {
        return records_model()->rowCount() == 1 && records_model()->index(0, 2).data() == QStringLiteral("词2200");
    }));
    EXPECT_EQ(dialog->selected_keyword(), QStringLiteral("词2200"));
    EXPECT_TRUE(failures.empty());
}

// The filter is applied by the database: a text anywhere in the keyword, Latin letters in either case, the
// wildcards of SQL taken as they are; 只看关注 includes watched keywords without records.
TEST_F(DialogPagesTest, TheFilterAndWatchedOnlyKeepTheRightKeywords) {
    {
        Store store(path);
        ASSERT_TRUE(succeeded(store.open()));
        const QDateTime at(QDate(2026, 3, 1), QTime(9, 0));
        for (const char* keyword : {"Apple", "apple pie", "PINEAPPLE", "Banana", "苹果", "100%纯", "a_b"})
            ASSERT_TRUE(succeeded(
                store.append(found(QString::fromUtf8(keyword), QStringLiteral("5"), QStringLiteral("1"), none), at)));
        ASSERT_TRUE(succeeded(store.watch(QStringLiteral("Apple"), at)));
        ASSERT_TRUE(succeeded(store.watch(QStringLiteral("未搜索"), at)));
    }
    open(HistoryLocation(path));
    ASSERT_TRUE(wait_for([this] { return keywords_model()->rowCount() == 8; }));

    const struct {
        const char* filter;
        bool watched_only;
        QStringList kept;
    } cases[] = {
        {"aPP", false, {"Apple", "PINEAPPLE", "apple pie"}},
        {"app", true, {"Apple"}},
        {"", true, {"Apple", "未搜索"}},
        {"%", false, {"100%纯"}},
        {"_", false, {"a_b"}},
        {"果", false, {"苹果"}},
        {"未", false, {"未搜索"}},
        {"  pie ", false, {"apple pie"}},
        {"梨", false, {}},
        {"", false, {"100%纯", "Apple", "Banana", "PINEAPPLE", "a_b", "apple pie", "未搜索", "苹果"}},
    };
    for (const auto& each : cases) {
        control<QLineEdit>("筛选关键字")->setText(QString::fromUtf8(each.filter));
        control<QCheckBox>("只看关注")->setChecked(each.watched_only);
        EXPECT_TRUE(wait_for([&] { return listed() == each.kept; }))
            << each.filter << (each.watched_only ? " watched only: " : ": ") << listed().join(u' ').toStdString();
    }
}

// Typed over before its answer came, an older filter's list never shows, not even for a moment.
TEST_F(DialogPagesTest, AnAnswerForAFilterTypedOverIsNeverShown) {
    ASSERT_NO_FATAL_FAILURE(fill_file(2000));
    open(HistoryLocation(path));
    ASSERT_TRUE(wait_for([this] { return keywords_model()->rowCount() == 2000; }));
    QStringList shown;
    QObject::connect(keywords_model(), &QAbstractItemModel::modelReset, dialog.get(), [&] {
        shown.append(QString::number(keywords_model()->rowCount()) + u':' +
                     keywords_model()->index(0, 0).data().toString());
    });
    auto* filter = control<QLineEdit>("筛选关键字");
    for (const char* typed : {"词1", "词19", "词199", "词1999"})
        filter->setText(QString::fromUtf8(typed));
    ASSERT_TRUE(wait_for([&] { return shown.contains(QStringLiteral("1:词1999")); }));
    // Whatever was read after: nothing more arrives for the earlier texts.
    filter->setText(QStringLiteral("词0000"));
    ASSERT_TRUE(wait_for([&] { return shown.contains(QStringLiteral("1:词0000")); }));
    EXPECT_EQ(shown, QStringList({QStringLiteral("1:词1999"), QStringLiteral("1:词0000")}));
}

TEST_F(DialogPagesTest, TheWholeHistoryIsExportedAsItIsRead) {
    ASSERT_NO_FATAL_FAILURE(fill_file(2500)); // two and a half of the chunks written at a time
    open(HistoryLocation(path));
    export_path = folder.filePath(QStringLiteral("all.csv"));
    QPushButton* export_all = nullptr;
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == QStringLiteral("导出全部历史…"))
            export_all = button;
    ASSERT_NE(export_all, nullptr);
    QTest::mouseClick(export_all, Qt::LeftButton);
    ASSERT_TRUE(wait_for([this] { return QFileInfo::exists(export_path); }));
    const QByteArray bytes = file_bytes(export_path);
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(bytes.count("\xEF\xBB\xBF"), 1);
    const QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2502); // the header, every record, the empty text after the last CRLF
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("搜索时间,数据日期,关键字,")));
    for (int n : {0, 999, 1000, 2499})
        EXPECT_EQ(lines[n + 1].section(u',', 2, 2), QStringLiteral("词%1").arg(n, 4, 10, QLatin1Char('0')));
    EXPECT_TRUE(messages.isEmpty());
}

class ServerDialogTest : public DialogPagesTest {
protected:
    Server as(const QString& conninfo, const char* display_name) const {
        return {conninfo, QString::fromUtf8(display_name), QStringLiteral("pc"), QString()};
    }
    Server in_team(const QString& role, const char* display_name) const {
        return as(postgres.conninfo(team.database, role), display_name);
    }

    // With the tables made by the team's owner, 王小明 (zhao) searched 创业 twice and 网店 once, 李四 (qian) 创业 and
    // 加盟 once each.
    void record_two_members() const {
        {
            Store lead(in_team(team.lead, "组长"));
            ASSERT_TRUE(succeeded(lead.open()));
        }
        const QDateTime day(QDate(2026, 3, 1), QTime(9, 0));
        Store wang(in_team(team.zhao, "王小明"));
        ASSERT_TRUE(succeeded(wang.open()));
        ASSERT_TRUE(succeeded(
            wang.append(found(QStringLiteral("创业"), QStringLiteral("100"), QStringLiteral("1"), none), day)));
        ASSERT_TRUE(succeeded(wang.append(
            found(QStringLiteral("创业"), QStringLiteral("110"), QStringLiteral("1"), none), day.addDays(1))));
        ASSERT_TRUE(
            succeeded(wang.append(found(QStringLiteral("网店"), QStringLiteral("9"), QStringLiteral("1"), none), day)));
        Store li(in_team(team.qian, "李四"));
        ASSERT_TRUE(succeeded(li.open()));
        ASSERT_TRUE(succeeded(li.append(found(QStringLiteral("创业"), QStringLiteral("300"), QStringLiteral("3"), none),
                                        day.addDays(2))));
        ASSERT_TRUE(
            succeeded(li.append(found(QStringLiteral("加盟"), QStringLiteral("7"), QStringLiteral("1"), none), day)));
    }

    // The records on the server, by member and keyword.
    QStringList on_server() const {
        return postgres.sql(team.database, QStringLiteral("SELECT member, keyword, count(*) FROM searches"
                                                          " GROUP BY member, keyword ORDER BY member, keyword"));
    }
    QPushButton* button(const QString& text) const {
        for (QPushButton* found : dialog->findChildren<QPushButton*>())
            if (found->text() == text)
                return found;
        ADD_FAILURE() << "no button " << text.toStdString();
        return nullptr;
    }
    QString shown_as(const QString& role, const char* display_name) const {
        return QString::fromUtf8(display_name) + QStringLiteral("（") + role + QStringLiteral("）");
    }

    // Each keyword of the list with its number of records.
    QStringList listed_with_counts() const {
        QStringList keywords;
        // Reads what the list holds now, without waiting: a row whose page has not arrived gives a
        // bare colon. It is meant to be called repeatedly inside wait_for().
        const QAbstractItemModel* model = keywords_model();
        for (int row = 0; row < model->rowCount(); ++row)
            keywords.append(model->index(row, 0).data().toString() + u':' +
                            model->index(row, history::KeywordsModel::count_column).data().toString());
        return keywords;
    }

    PostgresServer& postgres = test_server();
    PostgresServer::Team team = postgres.new_team();
};

// Everyone's history, or one person's: the keywords, the records and the chart follow the chosen member.
TEST_F(ServerDialogTest, TheMemberChooserShowsEveryonesHistoryOrOnePersons) {
    ASSERT_NO_FATAL_FAILURE(record_two_members());
    open(HistoryLocation(in_team(team.zhao, "王小明")), QStringLiteral("创业"));
    auto* member = control<QComboBox>("成员");
    EXPECT_TRUE(member->isVisibleTo(dialog.get()));
    ASSERT_TRUE(wait_for([member] { return member->count() == 3; }));
    EXPECT_EQ(member->itemText(0), QStringLiteral("全部成员"));
    EXPECT_EQ(member->itemText(1), shown_as(team.qian, "李四"));
    EXPECT_EQ(member->itemText(2), shown_as(team.zhao, "王小明"));
    ASSERT_TRUE(wait_for([this] { return records_model()->rowCount() == 3; }));
    EXPECT_EQ(listed(), QStringList({QStringLiteral("创业"), QStringLiteral("加盟"), QStringLiteral("网店")}));

    const auto* chart = control<history::TrendChart>("趋势图");
    member->setCurrentIndex(1);
    ASSERT_TRUE(wait_for([this] { return records_model()->rowCount() == 1; }));
    EXPECT_EQ(listed(), QStringList({QStringLiteral("创业"), QStringLiteral("加盟")}));
    EXPECT_EQ(dialog->selected_keyword(), QStringLiteral("创业"));
    ASSERT_TRUE(wait_for([this] { return records_model()->index(0, 3).data().isValid(); }));
    EXPECT_EQ(records_model()->index(0, 3).data().toString(), QStringLiteral("300"));
    ASSERT_TRUE(wait_for([chart] { return chart->days().size() == 1; }));
    EXPECT_EQ(chart->days()[0].total, 300);

    member->setCurrentIndex(2);
    ASSERT_TRUE(wait_for([this] { return records_model()->rowCount() == 2; }));
    EXPECT_EQ(listed(), QStringList({QStringLiteral("创业"), QStringLiteral("网店")}));
    ASSERT_TRUE(wait_for([chart] { return chart->days().size() == 2; }));
    EXPECT_TRUE(failures.empty());
}

// The 词根 tab works on the whole list, read at once: it follows the chosen member too, with that person's counts.
TEST_F(ServerDialogTest, TheRootsTabsWholeListFollowsTheChosenMember) {
    ASSERT_NO_FATAL_FAILURE(record_two_members());
    roots::WordBook book(roots::lexicon_folder(QCoreApplication::applicationDirPath().toStdString()),
                         [](const std::vector<roots::WordEdit>&) {
                             return roots::KeptLists{roots::WordLists{}, std::nullopt};
                         });
    open(HistoryLocation(in_team(team.zhao, "王小明")), QStringLiteral("创业"), &book);
    auto* member = control<QComboBox>("成员");
    ASSERT_TRUE(wait_for([member] { return member->count() == 3; }));
    auto* panel = dialog->findChild<collect::RootsPanel*>();
    ASSERT_NE(panel, nullptr);
    auto* tabs = dialog->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    ASSERT_EQ(tabs->accessibleName(), QStringLiteral("趋势与词根"));
    tabs->setCurrentWidget(panel);
    ASSERT_TRUE(wait_for([this] {
        return listed_with_counts() ==
               QStringList({QStringLiteral("创业:3"), QStringLiteral("加盟:1"), QStringLiteral("网店:1")});
    })) << listed_with_counts().join(u' ').toStdString();

    member->setCurrentIndex(1);
    ASSERT_TRUE(wait_for([this] {
        return listed_with_counts() == QStringList({QStringLiteral("创业:1"), QStringLiteral("加盟:1")});
    })) << listed_with_counts().join(u' ').toStdString();
    member->setCurrentIndex(2);
    ASSERT_TRUE(wait_for([this] {
        return listed_with_counts() == QStringList({QStringLiteral("创业:2"), QStringLiteral("网店:1")});
    })) << listed_with_counts().join(u' ').toStdString();
    EXPECT_EQ(dialog->selected_keyword(), QStringLiteral("创业"));
    ASSERT_TRUE(wait_for([this] { return records_model()->rowCount() == 2; }));
    EXPECT_TRUE(failures.empty());
}

// A server that goes away under the open dialog is shown as such; the lists keep what they showed, and the
// history stays on. Back again, the next read clears the notice.
TEST_F(ServerDialogTest, AServerThatIsAwayIsShownAndTheListsKeepTheirRows) {
    PostgresServer server;
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    const QString conninfo = server.conninfo(server.new_database());
    {
        Store store(as(conninfo, "王小明"));
        ASSERT_TRUE(succeeded(store.open()));
        ASSERT_TRUE(
            succeeded(store.append(found(QStringLiteral("创业"), QStringLiteral("100"), QStringLiteral("1"), none),
                                   QDateTime::currentDateTimeUtc())));
    }
    open(HistoryLocation(as(conninfo, "王小明")), QStringLiteral("创业"));
    ASSERT_TRUE(wait_for([this] { return records_model()->rowCount() == 1; }));
    auto* status = control<QLabel>("服务器状态");
    EXPECT_FALSE(status->isVisible());

    server.stop();
    dialog->reload();
    ASSERT_TRUE(wait_for([status] { return status->isVisible(); }));
    EXPECT_TRUE(status->text().startsWith(QStringLiteral("团队服务器暂时无法连接："))) << status->text().toStdString();
    EXPECT_EQ(listed(), QStringList{QStringLiteral("创业")});
    EXPECT_EQ(dialog->selected_keyword(), QStringLiteral("创业"));
    EXPECT_TRUE(failures.empty());

    ASSERT_TRUE(server.start()) << server.error().toStdString();
    dialog->reload();
    ASSERT_TRUE(wait_for([status] { return !status->isVisible(); }));
    EXPECT_EQ(listed(), QStringList{QStringLiteral("创业")});
    EXPECT_TRUE(failures.empty());
}

// A member's 删除 and 清空 take their own records, with everyone's shown or their own; another member's are not
// offered. The question counts what goes.
TEST_F(ServerDialogTest, AMembersDeleteAndClearTakeTheirOwnRecordsAndSaySo) {
    ASSERT_NO_FATAL_FAILURE(record_two_members());
    open(HistoryLocation(in_team(team.zhao, "王小明")), QStringLiteral("创业"));
    auto* member = control<QComboBox>("成员");
    auto* clear = control<QPushButton>("清空");
    ASSERT_TRUE(wait_for([member] { return member->count() == 3; }));
    ASSERT_TRUE(wait_for([this] { return records_model()->rowCount() == 3; }));
    EXPECT_EQ(clear->text(), QStringLiteral("清空我的历史"));

    button(QStringLiteral("删除此关键字的记录"))->click();
    ASSERT_TRUE(wait_for([this] { return questions.size() == 1; }));
    EXPECT_EQ(questions[0],
              QStringLiteral("删除「创业」的全部 2 条记录（我的，其他成员的记录保留）？删除后无法恢复。"));
    ASSERT_TRUE(wait_for([this] { return records_model()->rowCount() == 1; }));
    EXPECT_EQ(on_server(), QStringList({team.qian + QStringLiteral("|创业|1"), team.qian + QStringLiteral("|加盟|1"),
                                        team.zhao + QStringLiteral("|网店|1")}));

    member->setCurrentIndex(1);
    EXPECT_FALSE(button(QStringLiteral("删除此关键字的记录"))->isEnabled());
    EXPECT_FALSE(clear->isEnabled());
    EXPECT_EQ(clear->text(), QStringLiteral("清空此成员的历史"));
    member->setCurrentIndex(2);
    EXPECT_TRUE(clear->isEnabled());
    EXPECT_EQ(clear->text(), QStringLiteral("清空我的历史"));

    member->setCurrentIndex(0);
    clear->click();
    ASSERT_TRUE(wait_for([this] { return questions.size() == 2; }));
    EXPECT_EQ(questions[1], QStringLiteral("清空我的全部 1 条历史记录（其他成员的记录保留）？删除后无法恢复。"));
    ASSERT_TRUE(wait_for([this] { return on_server().size() == 2; }));
    EXPECT_EQ(on_server(), QStringList({team.qian + QStringLiteral("|创业|1"), team.qian + QStringLiteral("|加盟|1")}));
    // Without records left, the member is no longer among those who recorded.
    ASSERT_TRUE(wait_for([member] { return member->count() == 2; }));
    EXPECT_EQ(member->itemText(1), shown_as(team.qian, "李四"));
    EXPECT_TRUE(failures.empty());
    EXPECT_TRUE(messages.isEmpty());
}

// Only the team's owner is offered the whole team's records, and the question says 整个团队; a member chosen, the
// owner deletes that member's.
TEST_F(ServerDialogTest, OnlyTheTeamsOwnerClearsTheWholeTeamAndIsToldSo) {
    ASSERT_NO_FATAL_FAILURE(record_two_members());
    open(HistoryLocation(in_team(team.lead, "组长")), QStringLiteral("创业"));
    auto* member = control<QComboBox>("成员");
    auto* clear = control<QPushButton>("清空");
    ASSERT_TRUE(wait_for([member] { return member->count() == 3; }));
    ASSERT_TRUE(wait_for([this] { return records_model()->rowCount() == 3; }));
    ASSERT_TRUE(wait_for([clear] { return clear->text() == QStringLiteral("清空整个团队的历史"); }));

    confirm_answer = false;
    button(QStringLiteral("删除此关键字的记录"))->click();
    ASSERT_TRUE(wait_for([this] { return questions.size() == 1; }));
    EXPECT_EQ(questions[0], QStringLiteral("删除「创业」的全部 3 条记录（整个团队所有成员的）？删除后无法恢复。"));

    confirm_answer = true;
    member->setCurrentIndex(1);
    ASSERT_TRUE(wait_for([this] { return records_model()->rowCount() == 1; }));
    EXPECT_EQ(clear->text(), QStringLiteral("清空此成员的历史"));
    button(QStringLiteral("删除此关键字的记录"))->click();
    ASSERT_TRUE(wait_for([this] { return questions.size() == 2; }));
    EXPECT_EQ(questions[1], QStringLiteral("删除「创业」的全部 1 条记录（成员 ") + shown_as(team.qian, "李四") +
                                QStringLiteral(" 的）？删除后无法恢复。"));
    ASSERT_TRUE(wait_for([this] { return on_server().size() == 3; }));
    EXPECT_EQ(on_server(), QStringList({team.qian + QStringLiteral("|加盟|1"), team.zhao + QStringLiteral("|创业|2"),
                                        team.zhao + QStringLiteral("|网店|1")}));

    member->setCurrentIndex(0);
    clear->click();
    ASSERT_TRUE(wait_for([this] { return questions.size() == 3; }));
    EXPECT_EQ(questions[2], QStringLiteral("清空整个团队的全部 4 条历史记录（所有成员的）？删除后无法恢复。"));
    ASSERT_TRUE(wait_for([this] { return on_server().isEmpty(); }));
    EXPECT_EQ(postgres.sql(team.database, QStringLiteral("SELECT count(*) FROM keywords")), QStringList{"0"});
    ASSERT_TRUE(wait_for([this] { return keywords_model()->rowCount() == 0; }));
    EXPECT_TRUE(failures.empty());
}

// The exports write the chosen member's records, as the lists show them.
TEST_F(ServerDialogTest, BothExportsWriteTheChosenMembersRecords) {
    ASSERT_NO_FATAL_FAILURE(record_two_members());
    open(HistoryLocation(in_team(team.zhao, "王小明")), QStringLiteral("创业"));
    auto* member = control<QComboBox>("成员");
    ASSERT_TRUE(wait_for([member] { return member->count() == 3; }));
    const auto exported = [this](const QString& action, const QString& name) {
        export_path = folder.filePath(name);
        button(action)->click();
        EXPECT_TRUE(wait_for([this] { return QFileInfo::exists(export_path); }));
        QStringList keywords;
        const QStringList lines = QString::fromUtf8(file_bytes(export_path).mid(3)).split(QStringLiteral("\r\n"));
        for (const QString& line : lines.mid(1, lines.size() - 2))
            keywords.append(line.section(u',', 2, 2) + u':' + line.section(u',', 3, 3));
        return keywords;
    };
    member->setCurrentIndex(1);
    ASSERT_TRUE(wait_for([this] { return records_model()->rowCount() == 1; }));
    EXPECT_EQ(exported(QStringLiteral("导出此关键字的记录…"), QStringLiteral("one.csv")),
              QStringList{QStringLiteral("创业:300")});
    EXPECT_EQ(exported(QStringLiteral("导出全部历史…"), QStringLiteral("all.csv")),
              QStringList({QStringLiteral("加盟:7"), QStringLiteral("创业:300")}));
    member->setCurrentIndex(0);
    EXPECT_EQ(exported(QStringLiteral("导出全部历史…"), QStringLiteral("everyone.csv")).size(), 5);
    EXPECT_TRUE(failures.empty());
}

} // namespace
