/*
 * Carries out one command-line command and turns its outcome into an exit code. run_command makes
 * a Run, whose constructor settles where the history is kept, and calls the one method that serves
 * the mode. The searching modes share a path: a runner works under a local event loop, its signals
 * feed the counters and keep(), and finish() writes the output, then the report, then waits for
 * the recording. Failures are told through fail(), which hands back the exit code to return. The
 * groups have to be read before the searches begin, because finish() puts them into the table
 * without going back to the history.
 */
#include "app/collection_run.h"

#include "app/binary_output.h"
#include "app/command_history.h"
#include "app/comparison_output.h"
#include "collect/batch_table.h"
#include "collect/export_file.h"
#include "collect/keyword_file.h"
#include "collect/mining_table.h"
#include "collect/report_file.h"
#include "keyword_graph/graph_svg.h"
#include "root_words/lexicon_folder.h"
#include "root_words/segmenter.h"
#include "runners/keyword_batch.h"
#include "runners/mining_runner.h"
#include "search/keyword_finder.h"
#include "store/history_import.h"
#include "store/team_server.h"
#include "trends/comparison_layout.h"
#include "trends/comparison_svg.h"
#include "trends/comparison_table.h"
#include "values/excluded_words.h"
#include "word_book/grouped_table.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>

#include <atomic>
#include <memory>

namespace app {

namespace {

using Mode = CommandLine::Mode;

// A search that succeeded but brought no row is still a success: it gets its own wording here, and
// keep() counts it apart.
QString counts_text(const search::Findings& found) {
    if (!found.has_row())
        return QStringLiteral("没有找到相关信息");
    return QStringLiteral("昨日百度查询数量 %1，包含明确需求数量 %2，%3").arg(found.total, found.biz, found.verdict);
}

// The closure owns its finder, so the function can be handed to a runner and outlive this call.
search::SearchThread::Search service_search(const std::string& service_host) {
    return [finder = search::KeywordFinder(service_host)](const QString& keyword, const std::stop_token& stop) {
        return finder.find(keyword, stop);
    };
}

// Stops a run from any thread: the stop itself is made on the run's thread, through its event loop, and never
// after the run has ended.
class Interruption {
public:
    // Without an on_interrupt hook nothing is registered, and interrupted() stays false for the
    // whole run. The hook keeps a pointer to this object, which therefore must not be moved or
    // copied while registered.
    template <typename Stop>
    Interruption(const CommandEnvironment& environment, Stop stop) : environment_(environment) {
        if (!environment_.on_interrupt)
            return;
        environment_.on_interrupt([this, stop] {
            // The flag is set at once on the calling thread. The stop itself is queued to
            // receiver_, which belongs to the thread that built this object, so the runner is
            // touched only from its own event loop.
            interrupted_ = true;
            QMetaObject::invokeMethod(&receiver_, stop, Qt::QueuedConnection);
        });
    }
    // The handler is taken back before receiver_ is destroyed. A stop still queued at that moment
    // is dropped by Qt together with its receiver.
    ~Interruption() {
        if (environment_.on_interrupt)
            environment_.on_interrupt(nullptr);
    }
    bool interrupted() const { return interrupted_; }

private:
    const CommandEnvironment& environment_;
    QObject receiver_;
    // Atomic because the interrupting thread writes it while the run's thread reads it.
    std::atomic<bool> interrupted_ = false;
};

// Where the run records, as its report names it: a server without any password.
QString place_text(const history::HistoryLocation& place) {
    if (const auto* server = std::get_if<history::Server>(&place))
        return report::history_server_text(history::server_name(server->conninfo));
    return report::history_file_text(std::get<QString>(place));
}

// The state of a single command: its history, groups, claims and counters. The counters are not
// reset, so a Run serves one command; it keeps references to the command and the environment, and
// both must outlive it.
class Run {
public:
    Run(const CommandLine& command, const CommandEnvironment& environment)
        : command_(command), environment_(environment), began_(environment.now()) {
        std::optional<history::HistoryLocation> place;
        // A server named on the command line is looked at first, then --no-history, then the local
        // file if asked for, and last the window's own choice. The environment is asked for its
        // choice or path only in the branch that needs them.
        if (!command.history_server.isEmpty())
            place = history::server_for_this_person(command.history_server);
        else if (!command.no_history)
            place = location_of(command.local_history ? HistoryChoice{} : environment.history_choice(),
                                environment.history_path());
        if (place) {
            // The text is made first, because the next line moves the place away.
            history_place_ = place_text(*place);
            history_ = std::make_unique<CommandHistory>(std::move(*place));
        }
        // A run that records to a team's server sends at once what waits for it, whether it records or not.
        const bool records =
            command.mode == Mode::collect || command.mode == Mode::mine || command.mode == Mode::watched;
        if (history_ && records)
            history_->send_waiting();
    }

    // Both refusals come before collect() builds a batch, so a bad file means nothing was searched
    // and no output was touched.
    int collect_file() {
        const collect::KeywordFile file = collect::read_keyword_file(command_.keyword_file);
        if (file.refusal)
            return fail(exit_bad_arguments, *file.refusal);
        if (file.keywords.isEmpty())
            return fail(
                exit_bad_arguments,
                QStringLiteral("关键字文件“%1”中没有关键字。").arg(QDir::toNativeSeparators(command_.keyword_file)));
        return collect(file.keywords);
    }

    // Each keyword is claimed just before it is searched, so that runs started together (each member's daily task
    // on a team's server) search it once between them.
    int collect_watched() {
        QStringList keywords;
        // The day is the local one, whatever zone now() reports: 17:30 UTC in a zone eight hours
        // ahead is already 01:30 of the next day, and it is that next day's searches that count.
        const QDate today = environment_.now().toLocalTime().date();
        // The watch list lives in the history, so this mode needs one: history_ is used here
        // without a check, as it is in change_watch_list() and compare().
        if (const std::optional<QString> failure = history_->watched_not_searched_on(today, keywords))
            return fail(exit_history_failed, *failure);
        if (keywords.isEmpty()) {
            say(QStringLiteral("没有需要采集的关键字：关注的关键字今天都已采集，或还没有关注的关键字。"));
            // Having nothing to search is a success, but the constructor may have begun sending
            // waiting records, so the run still waits for them and reports on them.
            return finish_recording(exit_done);
        }
        // Setting the day is what turns claiming on in collect(), so it comes first. It stays
        // fixed: a run that passes midnight goes on claiming for the day it began with.
        claims_day_ = today;
        return collect(keywords);
    }

    int change_watch_list() {
        say_blanks_skipped();
        if (command_.mode == Mode::watch) {
            // A failure here can leave part of the list watched, as the keywords are changed one
            // after another.
            if (const std::optional<QString> failure = history_->watch(command_.keywords, environment_.now()))
                return fail(exit_history_failed, *failure);
            say(QStringLiteral("已关注：") + command_.keywords.join(u'、'));
            return exit_done;
        }
        return unwatch();
    }

    // From the history alone: nothing is searched or recorded.
    int compare() {
        const trends::ParsedComparison parsed = trends::parse_comparison(command_.comparison);
        if (!parsed.left_out.isEmpty())
            say(QStringLiteral("最多对比 %1 组，未画出：").arg(trends::most_series) + parsed.left_out.join(u'、'));
        trends::KeywordDays days;
        if (const std::optional<QString> failure = history_->comparison_days(parsed.series, days))
            return fail(exit_history_failed, *failure);
        const trends::Comparison comparison = trends::compare(parsed.series, days, command_.comparison_options);
        QStringList missing;
        // Keywords the history lacks are gathered over all the series and told in one message.
        // They do not fail the command: the chart is still drawn and the exit code is unaffected.
        for (const trends::ComparedSeries& series : comparison.series)
            missing << series.missing;
        if (!missing.isEmpty())
            say(QStringLiteral("历史记录中没有：") + missing.join(u'、'));
        const QString title = trends::comparison_title(parsed.series);
        QString failure;
        // An .html name, in any case, gives a report holding the chart and its table; for other
        // names comparison_file_bytes decides. Only that second branch can come back empty, and it
        // then fills `failure`.
        const std::optional<QByteArray> bytes = command_.out.endsWith(QStringLiteral(".html"), Qt::CaseInsensitive)
                                                    ? comparison_report(comparison, title)
                                                    : comparison_file_bytes(comparison, title, command_.out, failure);
        if (!bytes)
            return fail(exit_output_failed, failure);
        say(QStringLiteral("趋势对比：%1 条线，%2 天。").arg(comparison.series.size()).arg(comparison.day_count()));
        return write_bytes(*bytes);
    }

    // The chart and its table as a report, with what was compared and from which history.
    QByteArray comparison_report(const trends::Comparison& comparison, const QString& title) const {
        report::Provenance provenance{report::program_text(),
                                      environment_.now(),
                                      QStringLiteral("命令行 --compare"),
                                      {{QStringLiteral("对比"), command_.comparison},
                                       {QStringLiteral("指标"), trends::measure_name(command_.comparison_options)}},
                                      history_place_};
        const QByteArray chart = trends::comparison_svg(trends::comparison_picture(
            comparison, title, QSizeF(comparison_width, comparison_height), {}, trends::estimated_metrics()));
        return report::report_html({title,
                                    std::move(provenance),
                                    {report::ComparisonSection{title, chart, trends::comparison_rows(comparison)}}});
    }

    // Mines outward from the seeds until the runner finishes or is stopped. The signals are
    // connected before start() or resume() so that no result goes by unheard, and the exclusions
    // and the journal are set before that too.
    int mine() {
        say_blanks_skipped();
        collect::MiningRunner runner(service_search(environment_.service_host));
        runner.set_excluded_words(command_.excluded_words);
        // Null without a history or with one kept in a file. The searches are then recorded
        // through keep(), and no earlier run can be continued.
        collect::MiningJournal* journal = mining_journal();
        runner.set_journal(journal);
        read_groups();
        QObject::connect(&runner, &collect::MiningRunner::keyword_done,
                         [this, &runner](const collect::MinedKeyword& mined) {
                             const QString source =
                                 mined.source.isEmpty() ? QString() : QStringLiteral("（来自“%1”）").arg(mined.source);
                             // The count goes up while the line is being built, so the first
                             // keyword is numbered 1. collect() does it the other way round and
                             // counts after its message.
                             say(QStringLiteral("[%1] 第 %2 层 %3%4：%5")
                                     .arg(++searched_)
                                     .arg(mined.level)
                                     .arg(mined.found.keyword, source, counts_text(mined.found)));
                             // The journal recorded the search unless it has failed.
                             keep(mined.found, !runner.journal_kept());
                         });
        QObject::connect(
            &runner, &collect::MiningRunner::keyword_failed,
            [this](const collect::QueuedKeyword& keyword, const search::SearchFailure& failure, bool retrying) {
                say(QStringLiteral("“%1”搜索失败：%2%3")
                        .arg(keyword.keyword, failure.text(), retrying ? QStringLiteral("，稍后重试") : QString()));
                // A keyword that will be tried again has not failed yet. One that fails, is
                // retried and fails for good adds 0 and then 1, so it counts once.
                failures_ += retrying ? 0 : 1;
            });
        QEventLoop loop;
        QObject::connect(&runner, &collect::MiningRunner::finished, &loop, &QEventLoop::quit);
        // Declared after the runner and the loop, so it is destroyed before them, and the handler
        // is gone before the runner that its stop refers to.
        const Interruption interruption(environment_, [&runner] { runner.stop(); });
        const collect::MiningSettings asked{command_.keywords, command_.depth, command_.limit,
                                            command_.pause_milliseconds};
        // A kept run is taken up only if it matches what is asked now; otherwise the new seeds are
        // started afresh.
        std::optional<collect::MiningState> kept = journal ? journal->unfinished_run() : std::nullopt;
        if (kept && is_same_run(kept->settings, asked)) {
            say(QStringLiteral("继续上次未完成的挖掘：已采集 %1 个关键字，还有 %2 个待采集。")
                    .arg(kept->mined.size())
                    .arg(kept->queue.size()));
            // The pause is not part of what makes two runs the same, so the new command's value
            // wins: a run kept with 5000 ms and asked for again with 2000 goes on with 2000. The
            // counters start at zero here, so the summary covers what this run signals and not the
            // earlier total told above.
            kept->settings.pause_milliseconds = asked.pause_milliseconds;
            runner.resume(std::move(*kept));
        } else if (!runner.start(asked)) {
            // start() refuses when no seed is left. The count of exclusions tells the two causes
            // apart: seeds that were all ruled out, or none given.
            return fail(exit_bad_arguments, runner.excluded() > 0
                                                ? QStringLiteral("每个种子关键字都含有排除词：没有可以挖掘的关键字。")
                                                : QStringLiteral("--mine 后面缺少关键字。"));
        }
        loop.exec();
        // The runner applies the excluded words itself, so the count comes from it; in a batch
        // without_excluded() does the counting.
        excluded_ = runner.excluded();
        // The pointers look into the runner's own list, which must stay in place until the table
        // is built; the loop has ended by now. Both lists are filled in one pass, which keeps row
        // and finding in the same order, as finish() requires.
        std::vector<const collect::MinedKeyword*> mined;
        std::vector<search::Findings> found;
        for (const collect::MinedKeyword& keyword : runner.run().mined) {
            mined.push_back(&keyword);
            found.push_back(keyword.found);
        }
        const collect::MiningState& run = runner.run();
        // The size of the queue tells the report how many keywords were still waiting when the run
        // ended.
        return finish(
            collect::mining_table(mined), found, interruption.interrupted(),
            report::MiningSection{run.settings, run.mined, int(run.queue.size()),
                                  keyword_graph::mining_graph_svg(run.mined, QStringLiteral("挖掘长尾词的需求图谱"))});
    }

    // On this thread: the run does nothing else, and Ctrl+C ends it between two chunks.
    int import_history() {
        // No Interruption here: its stop is delivered by an event loop, and none runs during the
        // import. The handler just raises a flag that the import is given by reference.
        std::atomic<bool> cancelled = false;
        if (environment_.on_interrupt)
            environment_.on_interrupt([&cancelled] { cancelled = true; });
        // Progress is told once per tenth. Since -1 / 10 is 0 in C++, 4% stays silent, 12% is said
        // because 1 differs from 0, 15% is silent again and 20% is said. The last record is told
        // regardless, even when its tenth was already reported.
        int told = -1;
        const history::ImportResult result = history::import_history(
            command_.history_file, history::server_for_this_person(command_.history_server),
            [this, &told](const history::ImportProgress& progress) {
                // With nothing to import the total is 0; calling that 100% avoids dividing by
                // zero.
                const int percent = progress.total > 0 ? int(progress.done * 100 / progress.total) : 100;
                if (percent / 10 == told / 10 && progress.done < progress.total)
                    return;
                told = percent;
                say(QStringLiteral("已导入 %1/%2 条搜索记录").arg(progress.done).arg(progress.total));
            },
            cancelled);
        // The handler refers to the local flag, so it has to be gone before this method returns.
        if (environment_.on_interrupt)
            environment_.on_interrupt(nullptr);
        switch (result.end) {
        case history::ImportResult::End::done:
            say(QStringLiteral(
                    "导入完成：读取 %1 条搜索记录，服务器上新增 %2 条（其余的服务器上已有），关注的关键字 %3 个。")
                    .arg(result.read)
                    .arg(result.added)
                    .arg(result.watched));
            return exit_done;
        case history::ImportResult::End::cancelled:
            say(QStringLiteral("导入已中断：已导入 %1 条搜索记录，再次导入会补上其余的记录，不会重复。")
                    .arg(result.read));
            return exit_interrupted;
        case history::ImportResult::End::failed:
            // Leaves the switch for the shared failure below, where an unreadable file counts as a
            // bad argument and trouble on the server as a history failure.
            break;
        }
        return fail(result.file_failed ? exit_bad_arguments : exit_history_failed, result.failure);
    }

private:
    // The common path of --collect and --watched; the latter differs by having claims_day_ set.
    // The batch's signals arrive while loop.exec() runs, so the local list and the batch they
    // refer to are still alive.
    int collect(const QStringList& all_keywords) {
        // Excluded keywords are dropped before the batch sees them, so the total in the [n/total]
        // messages counts only what is left to do.
        const QStringList keywords = without_excluded(all_keywords);
        read_groups();
        collect::KeywordBatch batch(service_search(environment_.service_host));
        // The gate is asked about a keyword ahead of its search and can turn it down. Without a
        // claims day no gate is set, and the keywords of a file are searched whatever other runs
        // do.
        if (claims_day_)
            batch.set_gate([this, &keywords](const QString& keyword) { return claim(keyword, keywords.size()); });
        QObject::connect(&batch, &collect::KeywordBatch::keyword_done,
                         [this, &keywords](const search::SearchOutcome& outcome) {
                             const QString told = outcome ? counts_text(outcome.findings)
                                                          : QStringLiteral("搜索失败：") + outcome.failure->text();
                             // The counters go up after this message, hence the + 1: with 3
                             // searched, 1 failed and 1 collected elsewhere, this keyword is
                             // number 6.
                             say(QStringLiteral("[%1/%2] %3：%4")
                                     .arg(searched_ + failures_ + collected_elsewhere_ + 1)
                                     .arg(keywords.size())
                                     .arg(outcome.findings.keyword, told));
                             // The search is over, so the keyword is no longer the one under way.
                             // If it stayed here, the release after the loop would give up a claim
                             // on a keyword already done.
                             claimed_.clear();
                             if (outcome) {
                                 ++searched_;
                                 keep(outcome.findings);
                             } else {
                                 ++failures_;
                                 // A failed search gives its claim back, so that another run can
                                 // still collect the keyword today. A successful one keeps its
                                 // claim.
                                 release_claim(outcome.findings.keyword);
                             }
                         });
        QEventLoop loop;
        QObject::connect(&batch, &collect::KeywordBatch::finished, &loop, &QEventLoop::quit);
        const Interruption interruption(environment_, [&batch] { batch.stop(); });
        batch.start(keywords, command_.pause_milliseconds);
        loop.exec();
        // The search an interruption aborted leaves its keyword to another run.
        release_claim(claimed_);
        // Taken after the loop has ended, and used for the table, the groups and the report alike,
        // so that their rows agree.
        const std::vector<search::Findings> found = batch.findings();
        return finish(collect::batch_table(found), found, interruption.interrupted(),
                      report::KeywordSetSection{keywords_title(found.size()), found});
    }

    // Whether to search the watched keyword: still due today, and claimed by this run. A claim the history cannot
    // make leaves the rest of the run to search without claims, as it would alone.
    bool claim(const QString& keyword, qsizetype keywords) {
        // Once the claims have failed the history is not asked again, and the same warning is not
        // repeated for the remaining keywords.
        if (claims_failed_)
            return true;
        bool claimed = true;
        if (const std::optional<QString> failure = history_->claim_watched(keyword, *claims_day_, claimed)) {
            claims_failed_ = true;
            say(*failure + QStringLiteral("其余关注的关键字照常采集，但可能与其他成员的采集重复。"));
            return true;
        }
        if (!claimed) {
            // Counted before the message, so no + 1 is needed as in the keyword_done handler: with
            // 3 searched, 1 failed and 1 skipped earlier, this one makes 3 + 1 + 2 = 6.
            ++collected_elsewhere_;
            say(QStringLiteral("[%1/%2] %3：今天已经采集，或另一个采集任务正在采集，跳过。")
                    .arg(searched_ + failures_ + collected_elsewhere_)
                    .arg(keywords)
                    .arg(keyword));
            return false;
        }
        // Remembered until the search reports back, so that an interruption in between can release
        // it.
        claimed_ = keyword;
        return true;
    }

    // Does nothing when the run makes no claims, when they have failed, or when no keyword is
    // given, which is the case after a stop between two searches. A failed release ends the
    // claiming for the rest of the run, just as a failed claim does.
    void release_claim(const QString& keyword) {
        if (!claims_day_ || claims_failed_ || keyword.isEmpty())
            return;
        if (const std::optional<QString> failure = history_->release_watched(keyword, *claims_day_)) {
            claims_failed_ = true;
            say(*failure);
        }
    }

    int unwatch() {
        QStringList watched;
        // The list is read before it is changed, since afterwards nothing would tell a keyword
        // just removed from one that was not on it.
        if (const std::optional<QString> failure = history_->watched_keywords(watched))
            return fail(exit_history_failed, *failure);
        QStringList unwatched;
        QStringList not_watched;
        // The comparison is exact, including upper and lower case. Keywords that were not watched
        // are named to the user but do not make the command fail.
        for (const QString& keyword : command_.keywords)
            (watched.contains(keyword) ? unwatched : not_watched).append(keyword);
        if (const std::optional<QString> failure = history_->unwatch(unwatched))
            return fail(exit_history_failed, *failure);
        if (!unwatched.isEmpty())
            say(QStringLiteral("已取消关注：") + unwatched.join(u'、'));
        if (!not_watched.isEmpty())
            say(QStringLiteral("没有关注这些关键字：") + not_watched.join(u'、'));
        return exit_done;
    }

    // The keywords holding none of the excluded words; the others are counted.
    QStringList without_excluded(const QStringList& keywords) {
        QStringList kept;
        for (const QString& keyword : keywords) {
            if (collect::holds_excluded_word(keyword, command_.excluded_words))
                ++excluded_;
            else
                kept.append(keyword);
        }
        return kept;
    }

    void say_blanks_skipped() const {
        if (command_.blank_keywords > 0)
            say(QStringLiteral("跳过了 %1 个空白的关键字。").arg(command_.blank_keywords));
    }

    // Called for a search that succeeded. The counters go up in either case, while `record` is
    // false when the mining journal has already recorded the search, which would otherwise be
    // recorded twice.
    void keep(const search::Findings& found, bool record = true) {
        opportunities_ += found.opportunity ? 1 : 0;
        without_counts_ += found.has_row() ? 0 : 1;
        if (history_ && record)
            history_->record(found, environment_.now());
    }

    // With a team's server the run is kept, in the person's own file beside the local queue, so that the same
    // command run again goes on with it.
    collect::MiningJournal* mining_journal() {
        if (!history_)
            return nullptr;
        // Both callbacks only tell the user what was lost: progress can no longer be kept, but the
        // mining goes on. They refer to this Run, which owns the history that holds the journal.
        return history_->mining_journal(
            {[this](const history::Failure& failure) {
                 say(failure.where() + failure.reason +
                     QStringLiteral("。这次挖掘继续进行，搜索照常记入历史记录，但无法保存进度以便继续。"));
             },
             [this] {
                 say(QStringLiteral(
                     "另一个程序开始了新的挖掘，或继续了这次挖掘：这次挖掘继续进行，搜索照常记入历史记录，"
                     "但无法再继续它。"));
             }});
    }

    // The kept run is the one asked for again: the same seeds, depth and limit.
    static bool is_same_run(const collect::MiningSettings& kept, const collect::MiningSettings& asked) {
        // Repeated seeds are dropped, keeping the first, before the comparison: seeds a, b, a
        // match a kept a, b. Order counts, so b, a does not match it.
        QStringList seeds;
        for (const QString& seed : asked.seeds)
            if (!seeds.contains(seed))
                seeds.append(seed);
        return kept.seeds == seeds && kept.depth == asked.depth && kept.keyword_limit == asked.keyword_limit;
    }

    // What was found is written whatever stopped the run, and before the recording is waited for: a server slow to
    // answer could hold it for seconds, and a console closed or a log-off on Windows ends the program a few seconds
    // after asking it to stop. The exit code then says the worst of what happened. `table` has a row per keyword
    // of `found`, in its order.
    int finish(const QList<QStringList>& table, const std::vector<search::Findings>& found, bool interrupted,
               report::Section collected) {
        // The three counts always appear; the ones added below are mentioned only when they are
        // above zero.
        QString summary = QStringLiteral("%1：采集 %2 个关键字，蕴含商机 %3 个，没有找到相关信息 %4 个")
                              .arg(interrupted ? QStringLiteral("已中断") : QStringLiteral("完成"))
                              .arg(searched_)
                              .arg(opportunities_)
                              .arg(without_counts_);
        if (failures_ > 0)
            summary += QStringLiteral("，搜索失败 %1 个").arg(failures_);
        if (excluded_ > 0)
            summary += QStringLiteral("，已排除 %1 个").arg(excluded_);
        if (collected_elsewhere_ > 0)
            summary += QStringLiteral("，已由其他采集任务采集 %1 个").arg(collected_elsewhere_);
        say(summary + u'。');
        // The output and the report share this one table, so they show the same group for a
        // keyword.
        const roots::GroupedTable with_groups = grouped(table, found);
        // A failure here is remembered, not returned at once: the report is still written and the
        // recording still waited for.
        const int written = write_output(with_groups);
        const int reported = write_report(std::move(collected), found, with_groups, interrupted);
        // An interruption outranks failed searches, as a stopped run is incomplete whatever its
        // searches did.
        const int exit_code = finish_recording(interrupted     ? exit_interrupted
                                               : failures_ > 0 ? exit_searches_failed
                                                               : exit_done);
        // A file that could not be written outranks how the run went, and the output goes before
        // the report. An interrupted run whose output cannot be saved returns 3, not 130; one with
        // 2 failed searches and its files in place returns 5.
        return written != exit_done ? written : reported != exit_done ? reported : exit_code;
    }

    // The title of the keywords a batch collected.
    QString keywords_title(std::size_t count) const {
        if (command_.mode == Mode::watched)
            return QStringLiteral("关注的关键字：%1 个").arg(count);
        return QStringLiteral("关键字文件“%1”的 %2 个关键字")
            .arg(QFileInfo(command_.keyword_file).fileName())
            .arg(count);
    }

    // --report: what the run collected, how and when, as one HTML file, then each group's keywords (the groups
    // of `table`'s last column, a row for each of `found` after its header row).
    int write_report(report::Section collected, const std::vector<search::Findings>& found,
                     const roots::GroupedTable& table, bool interrupted) {
        // No report asked for counts as done, so finish() goes on to the run's own exit code.
        if (command_.report.isEmpty())
            return exit_done;
        report::Provenance provenance{
            report::program_text(), environment_.now(), collected_by(), {}, history_place_, began_};
        if (command_.no_history)
            provenance.history_place = QStringLiteral("未记入历史记录（--no-history）");
        // For mining the pause is left out here, because its section already carries the settings
        // of the run.
        if (command_.mode != Mode::mine)
            provenance.settings.append({QStringLiteral("每个关键字之间暂停"),
                                        QStringLiteral("%1 秒").arg(command_.pause_milliseconds / 1000)});
        if (!command_.excluded_words.isEmpty())
            provenance.settings.append({QStringLiteral("排除词"), command_.excluded_words.join(u'、')});
        if (interrupted)
            provenance.settings.append({QStringLiteral("结束"), QStringLiteral("被中断：只有中断前采集的关键字")});
        // The title is read before `collected` is moved into the sections. std::get throws on
        // another kind of section, so the modes other than mining have to pass a
        // KeywordSetSection, as collect() does.
        const QString title = command_.mode == Mode::mine
                                  ? QStringLiteral("挖掘长尾词：") + command_.keywords.join(u'、')
                                  : std::get<report::KeywordSetSection>(collected).title;
        QStringList groups;
        // Row 0 is the header, so row 1 belongs to the first finding and the groups line up with
        // `found`. value() gives an empty text for a row without cells, where indexing would go
        // out of range.
        for (qsizetype row = 1; row < table.rows.size(); ++row)
            groups.append(table.rows[row].value(table.rows[row].size() - 1));
        // The section on the whole run comes first, and those of the groups follow it.
        std::vector<report::Section> sections{std::move(collected)};
        for (report::KeywordSetSection& group : collect::group_sections(found, groups))
            sections.push_back(std::move(group));
        if (const std::optional<QString> failure =
                collect::save_report(command_.report, {title, std::move(provenance), std::move(sections)}))
            return fail(exit_output_failed, *failure);
        say(QStringLiteral("报告已写入“%1”。").arg(QDir::toNativeSeparators(command_.report)));
        return exit_done;
    }

    // Only the searching modes write this report, so the default case stands for --watched.
    QString collected_by() const {
        switch (command_.mode) {
        case Mode::collect:
            return QStringLiteral("命令行 --collect “%1”").arg(QDir::toNativeSeparators(command_.keyword_file));
        case Mode::mine:
            return QStringLiteral("命令行 --mine");
        default:
            return QStringLiteral("命令行 --watched：今天还没有采集的关注的关键字");
        }
    }

    // Waits for the searches to be recorded and says what the history lacks or keeps waiting; `exit_code`, or
    // exit_history_failed for a run that would have ended well: a scheduler hears of searches the history lacks,
    // not of those waiting for a server that is away.
    int finish_recording(int exit_code) {
        if (!history_)
            return exit_code;
        // A message alone does not change the exit code. Searches waiting for a server are told
        // here and a run that ended with 0 still returns 0, while one that ended with 5 keeps its
        // 5 even if the history failed.
        if (const std::optional<QString> failure = history_->finish_recording())
            say(*failure);
        return history_->recording_failed() && exit_code == exit_done ? exit_history_failed : exit_code;
    }

    // The groups kept with the window's word lists, read before the run begins, so that writing its output needs
    // nothing from the history.
    void read_groups() {
        // A failed read is told and no more: groups_ stays empty and the output is written without
        // them.
        if (history_)
            if (const std::optional<QString> failure = history_->groups(groups_))
                say(*failure);
    }

    // The table with each keyword's group.
    roots::GroupedTable grouped(const QList<QStringList>& table, const std::vector<search::Findings>& found) {
        // The segmenter needs the lexicon read from disk, so it is loaded only when there are
        // groups to match; otherwise a null pointer is passed on.
        const std::unique_ptr<roots::Segmenter> segmenter =
            groups_.isEmpty()
                ? nullptr
                : roots::Segmenter::load(roots::lexicon_folder(QCoreApplication::applicationDirPath().toStdString()));
        return roots::grouped_table(table, found, groups_, segmenter.get());
    }

    // A workbook when --out names an .xlsx file, CSV otherwise (standard output included).
    int write_output(const roots::GroupedTable& table) {
        // An empty --out has no suffix, so standard output gets CSV.
        const bool workbook = command_.out.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
        QString failure;
        const std::optional<QByteArray> bytes = collect::export_bytes(
            table.rows, workbook ? collect::ExportFormat::xlsx : collect::ExportFormat::csv, table.summary, &failure);
        if (!bytes)
            return fail(exit_output_failed, collect::workbook_failure_message(command_.out, failure));
        return write_bytes(*bytes);
    }

    int write_bytes(const QByteArray& bytes) {
        if (command_.out.isEmpty()) {
            // The bytes must arrive unchanged: a text-mode stream on Windows would put a carriage
            // return before each line feed and so alter the content.
            set_binary_mode(environment_.output);
            // The flush is part of the check, because a buffered write can seem to succeed and
            // fail only when the data leaves the buffer, for instance on a full disk. A short
            // write already fails and skips the flush.
            const bool written =
                std::fwrite(bytes.constData(), 1, size_t(bytes.size()), environment_.output) == size_t(bytes.size()) &&
                std::fflush(environment_.output) == 0;
            return written ? exit_done : fail(exit_output_failed, QStringLiteral("无法写入标准输出。"));
        }
        if (const std::optional<QString> failure = collect::save_export(command_.out, bytes))
            return fail(exit_output_failed, *failure);
        say(QStringLiteral("结果已写入“%1”。").arg(QDir::toNativeSeparators(command_.out)));
        return exit_done;
    }

    // Lets a caller tell the reason and return the exit code in one statement.
    int fail(int exit_code, const QString& message) {
        say(message);
        return exit_code;
    }

    void say(const QString& text) const {
        // The text goes out in the system's local encoding and to the messages stream, apart from
        // the one that carries the data. The flush lets progress appear at once even where that
        // stream is buffered.
        std::fputs((text + u'\n').toLocal8Bit().constData(), environment_.messages);
        std::fflush(environment_.messages);
    }

    const CommandLine& command_;
    const CommandEnvironment& environment_;
    // Null when nothing is to be recorded. Its destructor waits for pending records, so a method
    // that returns early does not drop them.
    std::unique_ptr<CommandHistory> history_;
    QString history_place_; // as the report names it; empty without a history
    QDateTime began_;       // when the run began, which its report says
    QStringList groups_;
    std::optional<QDate> claims_day_; // --watched: the day whose collection this run claims keywords of
    QString claimed_;                 // the keyword claimed for the search under way
    // Stays set once a claim or a release has failed; from then on keywords are searched
    // unclaimed.
    bool claims_failed_ = false;
    int collected_elsewhere_ = 0;
    int searched_ = 0;
    // Searches given up for good; a failure that will be retried is not counted.
    int failures_ = 0;
    int excluded_ = 0;
    int opportunities_ = 0;
    int without_counts_ = 0;
};

} // namespace

// Each mode is named in the switch and there is no default, so a compiler can point out one added
// later. The window, help and version modes are not run here and come back as bad arguments.
int run_command(const CommandLine& command, const CommandEnvironment& environment) {
    Run run(command, environment);
    switch (command.mode) {
    case Mode::collect:
        return run.collect_file();
    case Mode::mine:
        return run.mine();
    case Mode::watch:
    case Mode::unwatch:
        return run.change_watch_list();
    case Mode::watched:
        return run.collect_watched();
    case Mode::import_history:
        return run.import_history();
    case Mode::compare:
        return run.compare();
    case Mode::window:
    case Mode::help:
    case Mode::version:
        break;
    }
    return exit_bad_arguments;
}

} // namespace app
