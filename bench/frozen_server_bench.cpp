// The window recording to a team's server that freezes in the middle of a send (SIGSTOP on every process of a
// PostgreSQL server of its own, as the tests start one): the window's longest stretch without its event loop while
// it records a search every 100 ms for a few seconds, beside the same with the server running. Prints a table; see
// README.md.
//
// Usage: frozen_server_bench [--searches N]

#include "postgres_server.h"
#include "stall_meter.h"

#include "history/search_history.h"
#include "store/history_store.h"
#include "store/team_server.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>

namespace {

search::Findings findings(int number) {
    search::Findings found;
    found.keyword = QStringLiteral("关键字%1").arg(number);
    found.total = QStringLiteral("120");
    found.biz = QStringLiteral("30");
    found.verdict = QStringLiteral("蕴含商机");
    found.opportunity = true;
    found.total_count = 120;
    found.biz_count = 30;
    found.regions = {QStringLiteral("北京")};
    found.volumes = {QStringLiteral("812")};
    return found;
}

void run_events_for(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// Records `searches` searches 100 ms apart, the server frozen after the first unless `running`.
double longest_stall(PostgresServer& server, const history::Server& team, int searches, bool running) {
    QWidget window;
    window.show();
    history::SearchHistory history(
        {[team] { return history::HistoryLocation(team); },
         [](const QString& text) { std::fprintf(stderr, "%s\n", text.toUtf8().constData()); },
         [](const QString&) { return true; }, [](const QString&) { return QString(); }, [](const QStringList&) {}},
        &window);
    history.record(findings(0));
    run_events_for(500);
    StallMeter meter;
    if (!running)
        server.freeze();
    for (int number = 1; number <= searches; ++number) {
        history.record(findings(number));
        run_events_for(100);
    }
    history.finish_recording();
    const double longest = meter.longest_ms();
    if (!running)
        server.thaw();
    return longest;
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    int searches = 30;
    const QStringList arguments = application.arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (arguments[i] == QStringLiteral("--searches") && i + 1 < arguments.size())
            searches = arguments[++i].toInt();
    if (searches < 1) {
        std::fputs("usage: frozen_server_bench [--searches N]\n", stderr);
        return 2;
    }
    PostgresServer server;
    if (!server.start()) {
        std::fprintf(stderr, "no PostgreSQL server: %s\n", server.error().toUtf8().constData());
        return 1;
    }
    const QTemporaryDir folder;
    const QString database = server.new_database();
    const history::Server team{server.loopback_conninfo(database), QStringLiteral("bench"), QStringLiteral("bench"),
                               folder.filePath(QStringLiteral("queue.sqlite")), QStringLiteral("scout-secret")};
    {
        history::Store made(team);
        if (!made.open())
            return 1;
    }
    const double running = longest_stall(server, team, searches, true);
    const double frozen = longest_stall(server, team, searches, false);
    std::printf("%d searches 100 ms apart, the window's longest stall: server running %.0f ms, frozen mid-send"
                " %.0f ms (target 50 ms)\n",
                searches, running, frozen);
    return 0;
}
