// A long-tail mining run of the program's own parts, kept in the history file named by the first argument and
// searching the stand-in at TEST_SERVICE_HOST: seeds 创业 and 加盟, depth 3, at most 40 keywords, no pause.
// With "resume" as the second argument it goes on with the kept run instead. The parent test kills it part way.
#include "runners/mining_runner.h"
#include "search/keyword_finder.h"
#include "store/mining_records.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cstdio>

namespace {

enum Exit { mined = 0, nothing_to_resume = 1, journal_failed = 2 };

Exit mine(collect::MiningJournal& journal, const search::KeywordFinder& finder, bool resume) {
    collect::MiningRunner runner(
        [&finder](const QString& keyword, const std::stop_token& stop) { return finder.find(keyword, stop); });
    runner.set_journal(&journal);
    bool journal_kept = true;
    QObject::connect(&runner, &collect::MiningRunner::journal_failed, [&journal_kept] { journal_kept = false; });
    QEventLoop loop;
    QObject::connect(&runner, &collect::MiningRunner::finished, &loop, &QEventLoop::quit);
    if (resume) {
        std::optional<collect::MiningState> run = journal.unfinished_run();
        if (!run)
            return nothing_to_resume;
        runner.resume(std::move(*run));
    } else {
        runner.start({{QStringLiteral("创业"), QStringLiteral("加盟")}, 3, 40, 0});
    }
    loop.exec();
    return journal_kept ? mined : journal_failed;
}

} // namespace

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    history::MiningRecords journal(
        arguments.value(1),
        {[](const history::Failure& failure) { std::fprintf(stderr, "%s\n", qPrintable(failure.message())); }, {}});
    const search::KeywordFinder finder(qEnvironmentVariable("TEST_SERVICE_HOST").toStdString());
    return mine(journal, finder, arguments.value(2) == QStringLiteral("resume"));
}
