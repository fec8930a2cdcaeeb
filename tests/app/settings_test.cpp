/*
 * Drives the settings dialog of a real window against a PostgreSQL server and checks where
 * searches end up. A test opens the dialog through a context menu, fills it in, and then accepts
 * it, tests the connection or imports. Results are read from the dialog's labels, from
 * kept_choice, and by SQL straight from the server. Sending and connecting finish in their own
 * time, so those results are polled for up to patience_ms, and a search must be typed only after
 * the dialog has been accepted if it is to reach the server.
 */
#include "app/settings_dialog.h"
#include "collect_fixture.h"
#include "history/import_dialog.h"
#include "history/search_history.h"
#include "patience.h"
#include "postgres_server.h"
#include "store/server_queue.h"
#include "store/team_server.h"
#include "store_fixture.h"
#include "window_fixture.h"

#include <QLabel>
#include <QRadioButton>

namespace {

// The window with its history moved to a team's server through 设置.
class SettingsTest : public WindowTest {
protected:
    // The reply is set before any test types a keyword, so tests that search need no service setup
    // of their own.
    SettingsTest() {
        service.reply_with_an_opportunity();
        window->show();
    }

    // Opens 设置 from the keyword box's context menu.
    app::SettingsDialog* open_settings() {
        auto* keyword = control<QLineEdit>("编辑框1");
        const QStringList texts = use_context_menu(keyword, keyword->rect().center(), QStringLiteral("设置…"));
        EXPECT_TRUE(texts.contains(QStringLiteral("设置…"))) << texts.join(u'|').toStdString();
        // Null if no dialog came up. The EXPECT above does not stop the test, so callers check the
        // pointer before using it.
        return window->findChild<app::SettingsDialog*>();
    }

    // Fills in the dialog without accepting it. Arguments left out clear their fields, so a name
    // or password from an earlier call on the same dialog does not linger.
    static void choose_server(app::SettingsDialog* dialog, const QString& conninfo, const QString& user_name = {},
                              const QString& password = {}) {
        dialog->findChild<QRadioButton*>(QStringLiteral("团队服务器"))->setChecked(true);
        dialog->findChild<QLineEdit*>(QStringLiteral("连接字符串"))->setText(conninfo);
        dialog->findChild<QLineEdit*>(QStringLiteral("显示名"))->setText(user_name);
        dialog->findChild<QLineEdit*>(QStringLiteral("密码"))->setText(password);
    }

    // Clicks 测试连接 and returns the final text of the result label. On a dialog that already shows
    // an answer, this relies on the click itself replacing the old text; otherwise the wait would
    // end on the earlier answer.
    static QString tested(app::SettingsDialog* dialog) {
        QString said;
        const auto answered = [&] {
            // Empty text and 正在连接… both mean there is no answer yet.
            said = dialog->findChild<QLabel*>(QStringLiteral("连接结果"))->text();
            return !said.isEmpty() && said != QStringLiteral("正在连接…");
        };
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("测试连接")), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor(answered, patience_ms));
        return said;
    }

    // The searches on the server, once the first program to connect has made the tables.
    QStringList searches(const QString& database, const QString& columns) {
        // to_regclass gives NULL for a missing table where a SELECT from it would be an error.
        // Polling may therefore start before the tables exist: it gets an empty list, which
        // matches no expected row, and goes on waiting.
        if (server.sql(database, QStringLiteral("SELECT to_regclass('searches') IS NOT NULL")) !=
            QStringList{QStringLiteral("t")})
            return {};
        return server.sql(database, QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM searches ORDER BY id"));
    }

    // Held by reference and not owned by the fixture. Tests that look at rows call new_database()
    // first, so that they count only their own.
    PostgresServer& server = test_server();
};

TEST_F(SettingsTest, BothContextMenusOfferTheSettings) {
    auto* results = control<QTableWidget>("超级列表框1");
    const QStringList texts =
        use_context_menu(results->viewport(), QPoint(5, results->viewport()->height() - 5), QString());
    EXPECT_TRUE(texts.contains(QStringLiteral("设置…"))) << texts.join(u'|').toStdString();
    app::SettingsDialog* dialog = open_settings();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->findChild<QRadioButton*>(QStringLiteral("本机文件"))->isChecked());
}

TEST_F(SettingsTest, ChoosingTheTeamServerRecordsTheNextSearchThereUnderTheGivenNameAndKeepsTheChoice) {
    const QString database = server.new_database();
    app::SettingsDialog* dialog = open_settings();
    ASSERT_NE(dialog, nullptr);
    choose_server(dialog, server.conninfo(database), QStringLiteral("王小明"));
    // Accepting is what keeps the choice; no connection test is needed first.
    dialog->accept();
    EXPECT_TRUE(kept_choice.on_server);
    EXPECT_EQ(kept_choice.conninfo, server.conninfo(database));
    EXPECT_EQ(kept_choice.user_name, QStringLiteral("王小明"));

    type_keyword(QStringLiteral("创业"));
    click("按钮1");
    // The whole list is compared, so a second row or another user name would keep this from
    // matching.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return searches(database, QStringLiteral("keyword, user_name")) ==
                   QStringList{QStringLiteral("创业|王小明")};
        },
        patience_ms));
    EXPECT_FALSE(QFile::exists(history_path)) << "the file is left alone";
}

// Searches the team's server could not take, set aside in the queue file by an earlier run, are counted in 设置…
// beside what waits for the server.
TEST_F(SettingsTest, TheSettingsCountTheSearchesTheServerCouldNotTake) {
    const QString database = server.new_database();
    // The path is derived from the connection string, so it must be the same string the dialog is
    // given below.
    const QString queue_path = history::default_queue_path(server.conninfo(database));
    {
        // Opening the queue prepares the file for the INSERT below, and the block destroys the
        // queue before run_sql writes to that file.
        history::ServerQueue queue(queue_path);
        ASSERT_TRUE(succeeded(queue.open()));
    }
    run_sql(queue_path, {QStringLiteral("INSERT INTO set_aside (position, id, user_name, machine_name, searched_at,"
                                        " keyword, total, biz, verdict, opportunity, total_count, biz_count, similar,"
                                        " exact, regions, volumes, reason, set_aside_at) VALUES (1, 'an-id', '王小明',"
                                        " 'office-pc', 0, '创业', '1', '1', '没有商机', 0, 1, 1, '[]', '[]', '[]',"
                                        " '[]', '无法接收这条搜索记录', 0)")});
    app::SettingsDialog* dialog = open_settings();
    ASSERT_NE(dialog, nullptr);
    choose_server(dialog, server.conninfo(database), QStringLiteral("王小明"));
    dialog->accept();

    // A search has to go out after the choice, because the count shown is refreshed by a send.
    type_keyword(QStringLiteral("创业"));
    click("按钮1");
    // The row set aside has the same keyword, so a list of exactly one 创业 means that it was not
    // sent along with the typed search.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return searches(database, QStringLiteral("keyword")) == QStringList{QStringLiteral("创业")}; },
        patience_ms));
    // The count is the sender's, as of its last send: the dialog shows it as it is when opened.
    const auto counted = [&] {
        app::SettingsDialog* opened = open_settings();
        const auto* waiting = opened ? opened->findChild<QLabel*>(QStringLiteral("等待发送")) : nullptr;
        const bool shown = waiting && waiting->text().contains(QStringLiteral("1 次搜索团队服务器无法接收"));
        // Without this the next poll's findChild could return this dialog again, with its old
        // count. Deleting null does nothing.
        delete opened;
        return shown;
    };
    EXPECT_TRUE(QTest::qWaitFor(counted, patience_ms));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(SettingsTest, AConnectionStringThatCannotBeUsedIsRefusedWithItsReasonAndNothingIsKept) {
    // Each said is a fragment of the reason, looked for inside the label's text.
    const struct {
        const char* conninfo;
        const char* said;
    } cases[] = {
        {"host=db.example.com user=wang password=secret", "不能含有密码"},
        {"postgresql://wang@db.example.com/keywords", "而不是网址"},
        {"", "是空的"},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.conninfo);
        app::SettingsDialog* dialog = open_settings();
        ASSERT_NE(dialog, nullptr);
        choose_server(dialog, QString::fromUtf8(refused.conninfo));
        dialog->accept();
        // A refused accept() leaves the dialog open, with the reason in the result label.
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(
            dialog->findChild<QLabel*>(QStringLiteral("连接结果"))->text().contains(QString::fromUtf8(refused.said)));
        EXPECT_EQ(kept_choice, app::HistoryChoice{});
        dialog->reject();
        // findChild also finds a closed dialog that is not yet destroyed, so the next case waits
        // until this one is gone.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window->findChild<app::SettingsDialog*>(); }, patience_ms));
    }
}

TEST_F(SettingsTest, TestingTheConnectionSaysWhatFailedAndAPasswordGivenForThisRunIsUsedButNeverKept) {
    const QString database = server.new_database();
    // The right password comes last, so it is the one in the dialog when accept() is called after
    // the loop.
    const struct {
        const char* password;
        const char* said;
    } cases[] = {
        {"", "用户名或密码不对"},
        {"wrong", "用户名或密码不对"},
        {"scout-secret", "连接成功"},
    };
    app::SettingsDialog* dialog = open_settings();
    ASSERT_NE(dialog, nullptr);
    for (const auto& attempt : cases) {
        SCOPED_TRACE(attempt.password);
        // Over this connection string the server asks for a password, as the empty case shows;
        // server.conninfo() connects without one.
        choose_server(dialog, server.loopback_conninfo(database), {}, QString::fromUtf8(attempt.password));
        EXPECT_TRUE(tested(dialog).contains(QString::fromUtf8(attempt.said)));
    }
    dialog->accept();
    EXPECT_FALSE(kept_choice.conninfo.contains(QStringLiteral("scout-secret")));

    type_keyword(QStringLiteral("创业"));
    click("按钮1");
    // The empty password was turned away above, so the search arriving shows that the typed one
    // was used for sending too.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return searches(database, QStringLiteral("keyword")) == QStringList{QStringLiteral("创业")}; },
        patience_ms));
}

// 测试连接 on a database nobody has recorded to yet says so and leaves it empty: making the tables is the team's
// owner's program's, when it records there.
TEST_F(SettingsTest, TestingTheConnectionMakesNothingOnTheServer) {
    const QString database = server.new_database();
    app::SettingsDialog* dialog = open_settings();
    ASSERT_NE(dialog, nullptr);
    choose_server(dialog, server.conninfo(database));
    const QString said = tested(dialog);
    EXPECT_TRUE(said.startsWith(QStringLiteral("连接成功"))) << said.toStdString();
    // pg_class lists indexes and sequences as well as tables, so a count of 0 rules out leftovers
    // of those kinds too.
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relnamespace ="
                                                  " 'public'::regnamespace")),
              QStringList{QStringLiteral("0")});
}

TEST_F(SettingsTest, AServerThatIsNotThereIsNamedAsAway) {
    app::SettingsDialog* dialog = open_settings();
    ASSERT_NE(dialog, nullptr);
    // Nothing normally listens on port 1 of the local machine, so the connection is refused
    // without depending on an outside host.
    choose_server(dialog, QStringLiteral("host=127.0.0.1 port=1 dbname=keywords user=wang"));
    EXPECT_TRUE(tested(dialog).contains(QStringLiteral("主机不可达，或服务器没有运行")));
}

TEST_F(SettingsTest, ImportingTheFileCopiesItsSearchesToTheServerNamedOnce) {
    // No server is chosen yet, so this search goes to the local file. Recording is finished before
    // the import, which expects to find it there.
    type_keyword(QStringLiteral("创业"));
    click("按钮1");
    window->search_history().finish_recording();
    const QString database = server.new_database();
    app::SettingsDialog* dialog = open_settings();
    ASSERT_NE(dialog, nullptr);
    choose_server(dialog, server.conninfo(database), QStringLiteral("王小明"));
    // The second import meets a search the server already has: the first pass adds 1, the second
    // 0, and one row remains.
    for (int time = 0; time < 2; ++time) {
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("导入本机历史")), Qt::LeftButton);
        history::ImportDialog* importing = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                importing = dialog->findChild<history::ImportDialog*>();
                // The result stays unset while the import runs, so its presence marks the end,
                // whether done or failed.
                return importing && importing->result();
            },
            patience_ms));
        EXPECT_EQ(importing->result()->end, history::ImportResult::End::done)
            << importing->result()->failure.toStdString();
        EXPECT_EQ(importing->result()->added, time == 0 ? 1 : 0);
        // Otherwise the second pass could find this dialog, whose result is already set, and read
        // the first import's count of 1.
        delete importing;
    }
    EXPECT_EQ(searches(database, QStringLiteral("keyword, user_name")), QStringList{QStringLiteral("创业|王小明")});
    // The dialog was never accepted, so the server typed into it served the import alone.
    EXPECT_FALSE(kept_choice.on_server) << "importing chooses nothing";
}

} // namespace
