#include "app/main_window.h"
#include "app/terminate_process.h"
#include "keyword_service_stub.h"
#include "local_server.h"
#include "patience.h"
#include "publisher/latest_software.h"
#include "publisher/qq_contact.h"
#include "recording_hooks.h"
#include "store/history_store.h"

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
constexpr int searches_before_escape = 20;

void announce(const char* step) {
    std::printf("%s\n", step);
    std::fflush(stdout);
}

app::MainWindow::Hooks terminating_hooks() {
    static QStringList messages;
    app::MainWindow::Hooks hooks = recording_hooks(messages);
    hooks.about_to_be_destroyed = [] { app::terminate_process(app::current_process_id(), true); };
    return hooks;
}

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

void close_while_header_downloads() {
    LocalServer stalled;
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return downloading.load(); }, patience_ms));
    announce("closing during download");
    window.close();
}

void terminate_self_whatever_the_id() {
    announce("terminating");
    app::terminate_process(app::current_process_id() + 1, false);
}

struct Scenario {
    const char* name;
    void (*run)();
    const char* last_words;
};

const Scenario scenarios[] = {
    {"escape", escape_in_keyword_box, "pressing escape"},
    {"escape_after_searches", escape_after_searches, "pressing escape after searches"},
    {"close_during_download", close_while_header_downloads, "closing during download"},
    {"terminate_self", terminate_self_whatever_the_id, "terminating"},
};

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
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(scenario_variable, scenario.name);
        environment.insert(history_variable, history_path);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=ShutdownChild.RunScenario"});
        ASSERT_TRUE(child.waitForFinished(patience_ms));
        const QString output = QString::fromUtf8(child.readAllStandardOutput());
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0);
        EXPECT_TRUE(output.contains(scenario.last_words)) << output.toStdString();
        EXPECT_FALSE(output.contains("survived")) << output.toStdString();
        EXPECT_FALSE(output.contains("PASSED")) << output.toStdString();
    }
    // The program ends without its destructors: every search made before Esc was written first.
    history::Store store(history_path);
    ASSERT_TRUE(store.open());
    const history::ReadResult<int> recorded = store.record_count(QStringLiteral("创业"));
    ASSERT_TRUE(recorded.ok());
    EXPECT_EQ(recorded.rows(), searches_before_escape);
}

TEST(TerminateProcess, EndsAnotherProcessByItsId) {
    QProcess sleeper;
    sleeper.start("sleep", {"30"});
    ASSERT_TRUE(sleeper.waitForStarted(patience_ms));
    EXPECT_TRUE(app::terminate_process(static_cast<std::uint32_t>(sleeper.processId()), true));
    ASSERT_TRUE(sleeper.waitForFinished(patience_ms));
    EXPECT_EQ(sleeper.exitStatus(), QProcess::CrashExit);
}

} // namespace
