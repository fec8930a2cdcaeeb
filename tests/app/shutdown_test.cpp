/*
 * Runs the test program again as a child process for the ways a window or a call can end it, and
 * judges the child from outside by its exit status, exit code and printed output. Environment
 * variables carry the instructions down and a gtest filter picks the child test; without those
 * variables the child tests skip themselves. A child prints a marker just before the act that
 * should end it and "survived" after it, so the output shows how far it got. Two parent tests then
 * read what the child left behind: a history file in one, a queue file and a database in the
 * other.
 */
#include "app/main_window.h"
#include "app/terminate_process.h"
#include "keyword_service_stub.h"
#include "local_server.h"
#include "patience.h"
#include "postgres_server.h"
#include "publisher/latest_software.h"
#include "publisher/qq_contact.h"
#include "recording_hooks.h"
#include "store/history_store.h"
#include "store/record_writer.h"
#include "store/server_queue.h"

#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>

// Each scenario runs in a child process (this test program, re-executed), because it ends the process.
namespace {

constexpr const char* scenario_variable = "SHUTDOWN_SCENARIO";
constexpr const char* history_variable = "SHUTDOWN_HISTORY";
// Shared by the child, which clicks this often, and the parent, which expects as many rows in the
// history file.
constexpr int searches_before_escape = 20;

// The flush matters: output to a pipe is buffered, and a process that ends abruptly would take the
// unflushed marker with it, so the parent would miss a step that was reached.
void announce(const char* step) {
    std::printf("%s\n", step);
    std::fflush(stdout);
}

app::MainWindow::Hooks terminating_hooks() {
    // Static, so the list outlives this call and is still there while the returned hooks are in
    // use.
    static QStringList messages;
    app::MainWindow::Hooks hooks = recording_hooks(messages);
    hooks.about_to_be_destroyed = [] { app::terminate_process(app::current_process_id(), true); };
    return hooks;
}

// A failed ASSERT returns from this function before the marker is printed. RunScenario then prints
// "survived", and the parent fails on both counts.
void escape_in_keyword_box() {
    const publisher::QqContact qq_contact("http://127.0.0.1:1");
    app::MainWindow window(app::AppSettings{}, qq_contact, terminating_hooks());
    window.show();
    window.activateWindow();
    auto* keyword = window.findChild<QLineEdit*>(QStringLiteral("编辑框1"));
    keyword->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, patience_ms));
    announce("pressing escape");
    QTest::keyClick(keyword, Qt::Key_Escape);
}

// Searches one after the other with no event handled between them, so that records wait for the writer when
// Esc ends the process.
void escape_after_searches() {
    KeywordServiceStub service;
    service.reply_with_an_opportunity();
    app::AppSettings settings;
    settings.keyword_service_host = service.host();
    const publisher::QqContact qq_contact("http://127.0.0.1:1");
    app::MainWindow::Hooks hooks = terminating_hooks();
    // The parent chose this path, so it can open the same file once this process is gone.
    hooks.history_database = [] { return QString::fromLocal8Bit(qgetenv(history_variable)); };
    app::MainWindow window(settings, qq_contact, std::move(hooks));
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, patience_ms));
    auto* search_button = window.findChild<QPushButton*>(QStringLiteral("按钮1"));
    for (int i = 0; i < searches_before_escape; ++i)
        QTest::mouseClick(search_button, Qt::LeftButton);
    announce("pressing escape after searches");
    QTest::keyClick(window.findChild<QLineEdit*>(QStringLiteral("编辑框1")), Qt::Key_Escape);
}

// The server's handler never returns, so the header's request is still open when the window
// closes. A shutdown that waited for it would hang until the parent's patience runs out.
void close_while_header_downloads() {
    LocalServer stalled;
    // Written on a thread of the HTTP server and polled on the test's thread, hence atomic.
    std::atomic<bool> downloading = false;
    stalled.http.Get(".*", [&downloading](const httplib::Request&, httplib::Response&) {
        downloading = true;
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    });
    stalled.start();
    app::AppSettings settings;
    settings.publisher.publisher_site_url = "http://" + stalled.host();
    settings.publisher.qq_service_url = "http://" + stalled.host();
    const publisher::QqContact qq_contact(settings.publisher.qq_service_url);
    app::MainWindow window(settings, qq_contact, terminating_hooks());
    window.show();
    publisher::start_latest_software_task(window.header_controls(), settings.publisher, qq_contact);
    // Closing before the request has reached the server would exercise an idle window instead of a
    // download under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return downloading.load(); }, patience_ms));
    announce("closing during download");
    window.close();
}

void terminate_self_whatever_the_id() {
    announce("terminating");
    // One more than its own id: if the id decided the target here, this process would carry on and
    // print "survived".
    app::terminate_process(app::current_process_id() + 1, false);
}

// The name is both the value passed in the environment and the trace label. The last words must
// match what run() announces just before the process ends.
struct Scenario {
    const char* name;
    void (*run)();
    const char* last_words;
};

// Both the child and the parent walk this table, so a new row is run and checked without further
// changes.
const Scenario scenarios[] = {
    {"escape", escape_in_keyword_box, "pressing escape"},
    {"escape_after_searches", escape_after_searches, "pressing escape after searches"},
    {"close_during_download", close_while_header_downloads, "closing during download"},
    {"terminate_self", terminate_self_whatever_the_id, "terminating"},
};

// A name that matches no row runs nothing and falls through to "survived", which the parent treats
// as a failure.
TEST(ShutdownChild, RunScenario) {
    const QByteArray wanted = qgetenv(scenario_variable);
    if (wanted.isEmpty())
        GTEST_SKIP() << "runs only as a child of the Shutdown tests";
    for (const Scenario& scenario : scenarios) {
        if (wanted == scenario.name)
            scenario.run();
    }
    announce("survived");
}

TEST(Shutdown, EachWayOutEndsTheProcessAtOnceWithExitCodeZero) {
    const QTemporaryDir folder;
    const QString history_path = folder.filePath(QStringLiteral("history.sqlite"));
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        QProcess child;
        // Starts from a copy of the parent's environment, so the child keeps whatever display and
        // library settings the parent runs with.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(scenario_variable, scenario.name);
        // Set for each scenario but read by escape_after_searches alone, so the file should end up
        // with its 20 searches.
        environment.insert(history_variable, history_path);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ShutdownChild.RunScenario"});
        ASSERT_TRUE(child.waitForFinished(patience_ms));
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0);
        EXPECT_TRUE(output.contains(scenario.last_words)) << output.toStdString();
        EXPECT_FALSE(output.contains("survived")) << output.toStdString();
        // gtest prints PASSED in its summary, after the test body has returned. Its absence shows
        // that the process ended inside the scenario, and it also exposes a child that merely
        // skipped, which would exit with 0 too.
        EXPECT_FALSE(output.contains("PASSED")) << output.toStdString();
    }
    // The program ends without its destructors: every search made before Esc was written first.
    history::Store store(history_path);
    ASSERT_TRUE(store.open());
    const history::ReadResult<int> recorded = store.record_count(QStringLiteral("创业"));
    ASSERT_TRUE(recorded.ok());
    EXPECT_EQ(recorded.rows(), searches_before_escape);
}

// Carries the connection string and doubles as the switch: when it is empty the child test skips.
constexpr const char* server_variable = "SHUTDOWN_SERVER";
constexpr const char* frozen_variable = "SHUTDOWN_FROZEN"; // a file the parent makes once the server is frozen
constexpr int searches_before_the_freeze = 3;
constexpr int searches_after_the_freeze = 6;

// Searches with the history on a team's server; once the parent has frozen it, searches again, so that a send
// begins and never ends, and closes the window.
TEST(ShutdownChild, CloseInTheMiddleOfASendToAFrozenServer) {
    const QString conninfo = qEnvironmentVariable(server_variable);
    if (conninfo.isEmpty())
        GTEST_SKIP() << "runs only as a child of the Shutdown tests";
    KeywordServiceStub service;
    service.reply_with_an_opportunity();
    app::AppSettings settings;
    settings.keyword_service_host = service.host();
    const publisher::QqContact qq_contact("http://127.0.0.1:1");
    app::MainWindow::Hooks hooks = terminating_hooks();
    hooks.saved_history_choice = [conninfo] {
        return app::HistoryChoice{true, conninfo, QStringLiteral("王小明"), QStringLiteral("office-pc")};
    };
    app::MainWindow window(settings, qq_contact, std::move(hooks));
    window.show();
    // The parent cuts this path out of the output. It is not flushed here; the flush in the next
    // announce() sends it along.
    std::printf("queue %s\n", history::default_queue_path(conninfo).toUtf8().constData());
    auto* search_button = window.findChild<QPushButton*>(QStringLiteral("按钮1"));
    for (int i = 0; i < searches_before_the_freeze; ++i)
        QTest::mouseClick(search_button, Qt::LeftButton);
    announce("searched before the freeze");
    // The child speaks to the parent through its output, the parent answers through this file.
    // Without the wait the next searches could still reach a running server.
    ASSERT_TRUE(QTest::qWaitFor([] { return QFile::exists(qEnvironmentVariable(frozen_variable)); }, patience_ms));
    // Once the first is queued, its send begins, and never ends.
    QTest::mouseClick(search_button, Qt::LeftButton);
    // A second handle on the window's queue file, used to watch it from outside. A size of 1 shows
    // the first search has been stored; with the server frozen it cannot be delivered and leave
    // again.
    history::ServerQueue queue(history::default_queue_path(conninfo));
    ASSERT_TRUE(queue.open());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            const history::ReadResult<int> size = queue.size();
            return size.ok() && size.rows() == 1;
        },
        patience_ms));
    // Counts from 1 because one search was already made above: 1 + 5 = 6.
    for (int i = 1; i < searches_after_the_freeze; ++i)
        QTest::mouseClick(search_button, Qt::LeftButton);
    announce("closing in the middle of a send");
    window.close();
    announce("survived");
}

// The window closed, and its process ended, while a send waits for a frozen server: every search not on the server
// is in the queue file, nothing the program sent lands later, and the next start sends them all, each once.
TEST(Shutdown, AWindowClosedInTheMiddleOfASendLeavesEverySearchForTheNextStart) {
    PostgresServer& server = test_server();
    const QString database = server.new_database();
    const QString conninfo = server.conninfo(database);
    const QTemporaryDir data_folder;
    const QString frozen_flag = data_folder.filePath(QStringLiteral("frozen"));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(server_variable, conninfo);
    environment.insert(frozen_variable, frozen_flag);
    // Set for the child alone, so the parent learns the queue's path from the child's output
    // instead of computing it.
    environment.insert(QStringLiteral("XDG_DATA_HOME"), data_folder.path());
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=ShutdownChild.CloseInTheMiddleOfASendToAFrozenServer"});
    QString output;
    // Output accumulates over calls, so words that arrived early are still found. The polling also
    // stops when the child has ended, which is why the words are looked for once more afterwards.
    const auto said = [&](const char* words) {
        return QTest::qWaitFor(
                   [&] {
                       child.waitForReadyRead(10);
                       output += QString::fromUtf8(child.readAllStandardOutput());
                       return output.contains(QString::fromUtf8(words)) || child.state() == QProcess::NotRunning;
                   },
                   patience_ms) &&
               output.contains(QString::fromUtf8(words));
    };
    const auto on_server = [&] { return server.sql(database, QStringLiteral("SELECT count(*) FROM searches")); };
    ASSERT_TRUE(said("searched before the freeze")) << output.toStdString();
    // The table may not exist yet, and counting its rows would then be an error; the && keeps the
    // count from running until to_regclass finds it.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return server.sql(database, QStringLiteral("SELECT to_regclass('searches') IS NOT NULL")) ==
                       QStringList{QStringLiteral("t")} &&
                   on_server() == QStringList{QString::number(searches_before_the_freeze)};
        },
        patience_ms));
    // Freeze first, flag second: in the other order the child could search while the server still
    // answers, and fewer than 6 records would stay queued.
    server.freeze();
    QFile(frozen_flag).open(QIODevice::WriteOnly);
    // Kept in a variable rather than asserted at once, because a failed ASSERT would leave the
    // test with the server still frozen.
    const bool ended = child.waitForFinished(patience_ms);
    output += QString::fromUtf8(child.readAllStandardOutput());
    // Takes what follows "queue " up to the line end: "queue /d/q\nsearched…" gives "/d/q".
    const QString queue_path = output.section(QStringLiteral("queue "), 1).section(u'\n', 0, 0);
    int queued = -1;
    // The block closes this handle before the writer below opens the same file. The -1 stays when
    // nothing could be read and can't be mistaken for a count.
    if (ended) {
        history::ServerQueue queue(queue_path);
        EXPECT_TRUE(queue.open());
        const history::ReadResult<int> size = queue.size();
        queued = size.ok() ? size.rows() : -1;
    }
    server.thaw();
    ASSERT_TRUE(ended);
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_TRUE(output.contains("closing in the middle of a send")) << output.toStdString();
    EXPECT_FALSE(output.contains("survived")) << output.toStdString();
    // All 6, including the one whose send had begun: a record under way must not leave the queue
    // before the server has confirmed it.
    EXPECT_EQ(queued, searches_after_the_freeze);

    // What the frozen server took of the send under way, it runs when it wakes, and undoes: the program is gone.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return server.sql(database, QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname ="
                                                       " current_database() AND application_name = 'keyword_scout'")) ==
                   QStringList{QStringLiteral("0")};
        },
        patience_ms));
    EXPECT_EQ(on_server(), QStringList{QString::number(searches_before_the_freeze)});
    // Nothing new is recorded here; the writer is expected to send what it finds in the queue
    // file.
    history::RecordWriter next_start(
        history::Server{conninfo, QStringLiteral("王小明"), QStringLiteral("office-pc"), queue_path},
        {[] {}, [](const history::Failure&) {}});
    const int searches = searches_before_the_freeze + searches_after_the_freeze;
    EXPECT_TRUE(QTest::qWaitFor([&] { return on_server() == QStringList{QString::number(searches)}; }, patience_ms));
    // A total of 9 could also come from one search sent twice and another lost; 9 distinct ids
    // rule that out.
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT count(DISTINCT record_id) FROM searches")),
              QStringList{QString::number(searches)});
}

TEST(TerminateProcess, EndsAnotherProcessByItsId) {
    QProcess sleeper;
    sleeper.start("sleep", {"30"});
    ASSERT_TRUE(sleeper.waitForStarted(patience_ms));
    EXPECT_TRUE(app::terminate_process(static_cast<std::uint32_t>(sleeper.processId()), true));
    ASSERT_TRUE(sleeper.waitForFinished(patience_ms));
    // QProcess reports a child killed by a signal as CrashExit, so a sleep that simply ran out
    // would fail here.
    EXPECT_EQ(sleeper.exitStatus(), QProcess::CrashExit);
}

} // namespace
