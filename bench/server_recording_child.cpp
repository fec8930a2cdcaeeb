// One program recording searches to a team's server, as the command line does: `COUNT` searches through
// RecordWriter (the local queue, then the server), from `FIRST` on, as the user `USER`, with the queue at
// `QUEUE`. Prints the milliseconds from the first record given to the last one on the server, and exits 1 if any
// was lost or still waits. Usage: server_recording_child CONNINFO QUEUE FIRST COUNT USER
// Or, with --import, a history file imported into the server: prints the milliseconds and the program's peak
// memory in kB. Usage: server_recording_child --import CONNINFO FILE
#include "store/history_import.h"
#include "store/record_writer.h"
#include "store/team_server.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <atomic>
#include <cstdio>

#include <sys/resource.h>

namespace {

int import(const QString& conninfo, const QString& file) {
    const std::atomic<bool> cancelled = false;
    QElapsedTimer timer;
    timer.start();
    const history::ImportResult result = history::import_history(
        file, {conninfo, QStringLiteral("importer"), QStringLiteral("bench"), {}}, {}, cancelled);
    const qint64 elapsed = timer.elapsed();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%lld %ld\n", static_cast<long long>(elapsed), usage.ru_maxrss);
    if (result.end != history::ImportResult::End::done)
        std::fprintf(stderr, "%s\n", qPrintable(result.failure));
    return result.end == history::ImportResult::End::done ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 4 && arguments[1] == QStringLiteral("--import"))
        return import(arguments[2], arguments[3]);
    if (arguments.size() != 6) {
        std::fputs("usage: server_recording_child CONNINFO QUEUE FIRST COUNT USER\n", stderr);
        return 2;
    }
    const history::Server server{arguments[1], arguments[5], QStringLiteral("bench"), arguments[2]};
    const int first = arguments[3].toInt();
    const int count = arguments[4].toInt();
    const QDateTime start(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
    QElapsedTimer timer;
    history::RecordWriter writer(
        server,
        {[] {}, [](const history::Failure& failure) { std::fprintf(stderr, "%s\n", qPrintable(failure.message())); }});
    timer.start();
    for (int i = first; i < first + count; ++i) {
        search::Findings found;
        found.keyword = QStringLiteral("关键字%1").arg(i);
        found.total = QString::number(100 + i % 900);
        found.biz = QString::number(i % 90);
        found.total_count = found.total.toInt();
        found.biz_count = found.biz.toInt();
        found.opportunity = i % 3 == 0;
        found.verdict = search::verdict_text(found.opportunity);
        found.similar = {found.keyword + QStringLiteral("项目"), QStringLiteral("大学生") + found.keyword};
        found.exact = {found.keyword + QStringLiteral("加盟")};
        found.regions = {QStringLiteral("北京"), QStringLiteral("广东")};
        found.volumes = {QStringLiteral("812"), QStringLiteral("640")};
        writer.add(std::move(found), start.addSecs(i));
    }
    const history::WriteResult written = writer.wait_until_written();
    const qint64 elapsed = timer.elapsed();
    std::printf("%lld\n", static_cast<long long>(elapsed));
    return written && writer.unwritten() == 0 && writer.server_wait().records == 0 ? 0 : 1;
}
