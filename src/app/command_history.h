#pragma once

#include "store/mining_records.h"
#include "store/record_writer.h"
#include "store/team_server.h"
#include "trends/comparison.h"
#include "values/findings.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace app {

// The history as the command line uses it: the watch list, read and changed through a connection of its own, and
// the searches recorded by a writing thread as the window records them. Failures come back as messages naming the
// file (or the team's server) and the reason. Nothing touches either before the first call.
class CommandHistory {
public:
    explicit CommandHistory(history::HistoryLocation place);
    ~CommandHistory();

    std::optional<QString> watch(const QStringList& keywords, const QDateTime& now);
    std::optional<QString> unwatch(const QStringList& keywords);
    // In the order they were first watched.
    std::optional<QString> watched_keywords(QStringList& keywords);
    // The watched keywords without a search of `day`.
    std::optional<QString> watched_not_searched_on(const QDate& day, QStringList& keywords);
    // Whether this run is to search the watched keyword today (`day`): still to be collected, and on a team's server
    // claimed by no other member's run (Store::claim_watched).
    std::optional<QString> claim_watched(const QString& keyword, const QDate& day, bool& claimed);
    // After a search that failed: the keyword is left to another run.
    std::optional<QString> release_watched(const QString& keyword, const QDate& day);
    // Each keyword's days of the series, as 趋势对比 reads them.
    std::optional<QString> comparison_days(const std::vector<trends::SeriesSpec>& series, trends::KeywordDays& days);
    // The groups (分组) kept with the window's word lists, in their order.
    std::optional<QString> groups(QStringList& groups);

    // The journal that keeps a mining run and records its searches, for a team's server (the run in the person's own
    // file beside the local queue, the searches through the queue), made at the first call; nothing for a file.
    // Its failures and a replaced run are told through `events`, on this thread.
    history::MiningRecords* mining_journal(history::MiningRecords::Events events);

    // For a team's server: sends now what earlier programs left waiting for it, and takes in what waits for it in the
    // user's other queue files (finish_recording() says what waits for other servers); nothing for a file.
    void send_waiting();
    // Records a search; one that found no data leaves no record but collects a watched keyword for the day. A
    // failure is told by finish_recording().
    void record(const search::Findings& found, const QDateTime& searched_at);
    // Returns once every record is written or dropped. When one was not written, the message naming the file, the
    // reason and how many searches the history lacks: the run did not do all it was asked (exit_history_failed).
    // For a team's server, also when searches wait in the local queue for it: how many, and where. Records of the
    // mining journal too.
    std::optional<QString> finish_recording();
    // After finish_recording(): whether the history failed this run, searches not written, or refused or not taken
    // by a team's server (they wait, or are set aside, in the local queue). Searches waiting for a server that is
    // away are no failure.
    bool recording_failed() const;

private:
    // Made at the first use.
    history::RecordWriter& writer();

    struct Connections;
    std::unique_ptr<Connections> connections_;
};

} // namespace app
