#pragma once

#include "history/team_server.h"
#include "search/findings.h"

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
    explicit CommandHistory(history::Place place);
    ~CommandHistory();

    std::optional<QString> watch(const QStringList& keywords, const QDateTime& now);
    std::optional<QString> unwatch(const QStringList& keywords);
    // In the order they were first watched.
    std::optional<QString> watched_keywords(QStringList& keywords);
    // The watched keywords without a search of `day`.
    std::optional<QString> watched_not_searched_on(const QDate& day, QStringList& keywords);
    // The groups (分组) kept with the window's word lists, in their order.
    std::optional<QString> groups(QStringList& groups);

    // Records a search; one that found no data leaves no record but collects a watched keyword for the day. A
    // failure is told by finish_recording().
    void record(const search::Findings& found, const QDateTime& searched_at);
    // Returns once every record is written or dropped. When one was not written, the message naming the file, the
    // reason and how many searches the history lacks: the run did not do all it was asked (exit_history_failed).
    // For a team's server, also when searches wait in the local queue for it: how many, and where.
    std::optional<QString> finish_recording();

private:
    struct Connections;
    std::unique_ptr<Connections> connections_;
};

} // namespace app
