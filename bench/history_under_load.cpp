// How long the window waits for its history on a busy machine: 20 searches against the stand-in at a user's
// pace, then 历史与趋势… opened and drawn, then Esc, each timed; and whether every search was written. Run it
// while other programs keep every core busy (bench/history-under-load.sh does both).
#include "app/main_window.h"
#include "history/history_dialog.h"
#include "history/search_history.h"
#include "local_server.h"
#include "publisher/qq_contact.h"
#include "standin_routes.h"
#include "store/history_store.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int searches = 20;
constexpr int pause_between_searches_ms = 100;

double milliseconds(const QElapsedTimer& timer) {
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    LocalServer standin;
    standin::add_routes(standin.http, standin.url(""), 1);
    standin.start();
    const QTemporaryDir folder;
    const QString history_path = folder.filePath(QStringLiteral("history.sqlite"));

    app::AppSettings settings;
    settings.keyword_service_host = standin.host();
    const publisher::QqContact qq_contact("http://127.0.0.1:1");
    QElapsedTimer escape;
    double escape_ms = -1;
    app::MainWindow::Hooks hooks;
    hooks.show_message = [](const QString&) {};
    hooks.history_database = [&history_path] { return history_path; };
    // Where the program ends itself with _exit: nothing after this point waits.
    hooks.about_to_be_destroyed = [&] { escape_ms = milliseconds(escape); };
    app::MainWindow window(settings, qq_contact, std::move(hooks));
    window.show();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return 1;

    auto* search_button = window.findChild<QPushButton*>(QStringLiteral("按钮1"));
    for (int i = 0; i < searches; ++i) {
        QTest::mouseClick(search_button, Qt::LeftButton);
        QTest::qWait(pause_between_searches_ms);
    }

    QElapsedTimer dialog;
    dialog.start();
    window.search_history().open_dialog({});
    if (!window.search_history().dialog())
        return 1;
    window.search_history().dialog()->repaint();
    const double dialog_ms = milliseconds(dialog);
    window.search_history().dialog()->close();
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window))
        return 1;

    escape.start();
    QTest::keyClick(window.findChild<QLineEdit*>(QStringLiteral("编辑框1")), Qt::Key_Escape);

    history::Store store(history_path);
    int written = -1;
    if (store.open()) {
        const history::ReadResult<std::vector<history::SearchRecord>> records = store.records();
        written = records.ok() ? int(records.rows().size()) : -1;
    }
    std::printf("dialog %.1f ms, escape %.1f ms, %d of %d searches written\n", dialog_ms, escape_ms, written, searches);
    std::fflush(stdout);
    // As the program does: the stand-in's threads are not taken down.
    std::_Exit(written == searches ? 0 : 1);
}
