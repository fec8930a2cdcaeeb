#pragma once

#include "store/search_record.h"
#include "store/store_failure.h"
#include "store/team_server.h"
#include "store/trend_point.h"
#include "values/mining_run.h"
#include "values/word_edits.h"
#include "values/word_lists.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QSqlError;
class QSqlQuery;

namespace history {

class Backend;
struct Statement;

inline constexpr int default_busy_timeout_ms = 3000;

// The mining run a journal writes to, and how many of its keywords had been recorded as searched when the journal
// last wrote: another instance that began a run since, or went on with this one, leaves neither as it was.
struct MiningRunMark {
    qint64 id = 0;
    int searched = 0;
    // In milliseconds since the epoch: with the id, it names the run apart from any other of the file's.
    qint64 started_at = 0;
};

// Which keywords the dialog's list shows: those holding `contains` (ignoring the case of Latin letters; all for
// an empty text), only the watched ones, and on a team's server only those `member` searched (everyone's when
// empty).
struct KeywordQuery {
    QString contains;
    bool watched_only = false;
    QString member;
};

// Who a connection is in the team. On a team's server `member` is the role the server authenticated, which every
// record it makes carries, and a team's owner (the database owner's role, or a role granted it) may delete anyone's
// records where a member deletes only their own. A file is one person's, who may do anything with it.
struct TeamRights {
    QString member;
    bool team_owner = true;
};

// A member of a team, by role, with the name their last record is shown by (the 显示名 of 设置…).
struct Member {
    QString role;
    QString display_name;

    bool operator==(const Member&) const = default;
};

// What a deletion takes: the keyword's records (every keyword's when empty) of `member` (of everyone when empty)
// among those this connection may delete, counted, up to the last of them, so that on a team's server a record
// made after the count is kept: what was counted is what goes.
struct Removal {
    QString keyword;
    QString member;
    int records = 0;
    qint64 last_id = 0;
};

struct KeptMiningRun {
    MiningRunMark mark;
    collect::MiningState state;
};

struct WatchedKeyword {
    QString keyword;
    QDateTime since;
    QString no_data_day; // ISO date; empty when none
};

// A search as a team's server keeps it, for writing many at once.
struct ServerRecord {
    Origin origin;
    QDateTime searched_at;
    QDate count_day; // the day its counts describe; when invalid, the day before the search (local time)
    search::Findings found;
};

// How a file is opened: to record in it, created or migrated as need be; or to read it as it is, changing nothing
// (a file being imported), a file that is not there not made.
enum class FileAccess { read_write, read_only };

// history.sqlite in the user's data folder.
QString default_database_path();

// One connection to the history database, used on the thread that made it. Every read gives its rows or the
// failure, every write whether it was written or the failure; after a failure the connection is closed and the
// store of no further use (but for a record a team's server cannot take: only its transaction is undone), which is why
// reads too change the store. A corrupt file is left where it is: the owner moves it aside once no connection holds it.
class Store {
public:
    explicit Store(QString path, int busy_timeout_ms = default_busy_timeout_ms,
                   FileAccess access = FileAccess::read_write);
    // The history on a team's server; path() is then the server's name.
    explicit Store(Server server);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Creates the file or migrates it to the schema this program writes. Tried once: SQLite waits out a busy
    // file up to the busy timeout, but answers at once when waiting could deadlock (two programs creating the
    // file at once); whoever may wait tries again. A file opened to read only is neither migrated nor changed: one
    // of an older version is open, its version() older than this program's.
    WriteResult open();
    // The schema version found at the last open().
    int version() const { return version_; }

    // A search that found no data leaves no record; for a watched keyword it is that day's collection.
    // On a team's server, a record with an origin is kept once however often it is sent, and names its maker (by
    // default the store's).
    WriteResult append(const search::Findings& found, const QDateTime& searched_at, const Origin& origin = {});
    // The records as append() writes each, in one transaction; on a team's server the rows in few statements, so
    // that the transaction takes little longer than its commit. `added`, when given, counts the records written
    // (not one the server had already). `commit_if`, when given, is asked before the commit: false undoes them.
    WriteResult append_all(const std::vector<ServerRecord>& records, int* added = nullptr,
                           const std::function<bool()>& commit_if = {});
    // What deleting the keyword's records (every keyword's when empty) of `member` (everyone's when empty) would
    // take of those this connection may delete; then their deletion. On a team's server keywords and days follow.
    ReadResult<Removal> removal(const QString& keyword, const QString& member = {});
    WriteResult remove(const Removal& removal);

    // The watch list: keywords collected every day (采集关注的关键字, --watched). Watching a watched keyword keeps
    // its first `since`; deleting a keyword's records or clearing the history leaves the list as it is.
    WriteResult watch(const QString& keyword, const QDateTime& since);
    WriteResult unwatch(const QString& keyword);
    ReadResult<bool> is_watched(const QString& keyword);
    // In the order they were first watched.
    ReadResult<QStringList> watched_keywords();
    // The watch list with when each was first watched and its last day without data, in that order.
    ReadResult<std::vector<WatchedKeyword>> watch_list();
    // Another history's watch list joined to this one: a keyword watched in both keeps the earlier `since`.
    WriteResult join_watch_list(const std::vector<WatchedKeyword>& watched);
    // The watched keywords not searched on `day` (local time), whether the search found data or not, in the order
    // they were first watched: what a daily collection still has to search.
    ReadResult<QStringList> watched_not_searched_on(const QDate& day);
    // Whether the run `claimer` is to search the watched keyword on `day` (watch_claims.cpp): it is still to be
    // collected that day and, on a team's server, no other run has claimed it a moment ago; on a server, the
    // keyword is then this run's to search until it releases it, or for some minutes.
    ReadResult<bool> claim_watched(const QString& keyword, const QDate& day, const QUuid& claimer);
    // Gives up the claim, after a search that failed: another run may collect the keyword the same day.
    WriteResult release_watched(const QString& keyword, const QDate& day, const QUuid& claimer);

    // Each keyword with its number of records and its last search, by keyword; watched keywords without records
    // among them. With `member` on a team's server, the keywords that member searched, with their records alone.
    ReadResult<std::vector<KeywordSummary>> keywords(const QString& member = {});
    // The keywords the query keeps, by keyword, without their counts: the number of them, the `offset`-th and up
    // to `count` after it, and the place of one among them (-1 when the query leaves it out). Read a page at a
    // time, a team's list of a hundred thousand keywords never has to be held.
    ReadResult<int> keyword_count(const KeywordQuery& query);
    ReadResult<std::vector<KeywordSummary>> keyword_page(const KeywordQuery& query, int offset, int count);
    ReadResult<int> keyword_row(const KeywordQuery& query, const QString& keyword);
    // Who this connection is in the team.
    ReadResult<TeamRights> rights();
    // Who recorded on a team's server, by role; none in a file, which is one person's.
    ReadResult<std::vector<Member>> members();

    // In time order; every keyword's when `keyword` is empty.
    ReadResult<std::vector<SearchRecord>> records(const QString& keyword = {});
    // Every record, in chunks: up to `count` in the order they were written, from the one after number `after`
    // (0: the first), each with its number.
    ReadResult<std::vector<std::pair<qint64, SearchRecord>>> records_after(qint64 after, int count);
    ReadResult<qint64> total_records();
    // records() a row at a time, none of them held, only `member`'s on a team's server when given: `take` is handed
    // each in turn, and stops the read by returning false. The number taken.
    ReadResult<int> each_record(const QString& keyword, const QString& member,
                                const std::function<bool(const SearchRecord&)>& take);
    // Up to `count` of the keyword's records, newest first, from the `offset`-th newest on. Below, `member` keeps
    // only that member's records on a team's server.
    ReadResult<std::vector<SearchRecord>> newest_records(const QString& keyword, int offset, int count,
                                                         const QString& member = {});
    ReadResult<int> record_count(const QString& keyword, const QString& member = {});
    // The counts of the keyword's last search of each day that gave them, by day: what the chart draws. A day
    // without a search is missing.
    ReadResult<std::vector<TrendPoint>> trend(const QString& keyword, const QString& member = {});

    // The last long-tail mining run, the only one kept (mining_store.cpp): begun with its seeds queued, in place of
    // the one before; each keyword searched with the keywords its search queued; marked finished when it ended by
    // itself. A write to a run that another instance has replaced, finished or gone on with since `run` was
    // marked writes nothing of the run and gives WriteResult::run_replaced().
    ReadResult<MiningRunMark> begin_mining(const collect::MiningState& run, const QDateTime& started_at);
    // The search as append() writes it and the keyword searched in the run,
    // in one transaction: a program killed in between loses neither without the other. Counts the keyword in
    // `run` when written. When the run was replaced, the record is written all the same.
    WriteResult record_mining(MiningRunMark& run, const collect::MinedKeyword& searched,
                              const std::vector<collect::QueuedKeyword>& queued, const QDateTime& searched_at);
    // The keyword searched in the run without its search record, which went to a team's server through the local
    // queue first (MiningRecords). Counts the keyword in `run` when written.
    WriteResult advance_mining(MiningRunMark& run, const collect::MinedKeyword& searched,
                               const std::vector<collect::QueuedKeyword>& queued);
    WriteResult finish_mining(const MiningRunMark& run);
    // The last run unless it finished (or none was kept): its mark, settings, keywords searched and queue.
    ReadResult<std::optional<KeptMiningRun>> unfinished_mining();

    // The user's word lists, each in its order; empty lists when none were kept.
    ReadResult<roots::WordLists> word_lists();
    // The edits, in their order and in one transaction: each changes only the word it names, so that edits made
    // apart (two members of a team, two instances) are all kept.
    WriteResult edit_word_lists(const std::vector<roots::WordEdit>& edits);

    // A copy of the file at `copy`, a path not taken yet, as one transaction reads the file (SQLite's VACUUM INTO);
    // the file itself is only read.
    WriteResult copy_to(const QString& copy);

    // Ends the connection; reads and writes after it fail.
    void close();

    const QString& path();
    // False once closed, also by a failure.
    bool is_open() const { return is_open_; }
    bool on_server() const;

private:
    explicit Store(std::unique_ptr<Backend> backend);

    // The condition on searches that keeps the keyword's records (every keyword's when empty) of the member
    // (everyone's when empty), with its values.
    Statement records_of(const QString& keyword, const QString& member) const;
    // The statements that keep a search, with their values.
    void add_search(const search::Findings& found, const QDateTime& searched_at, const Origin& origin,
                    QStringList& statements, QList<QVariantList>& values) const;
    enum Lists { with_lists, without_lists };
    // The records a SELECT of record_columns' first nine, or all of them, gives.
    ReadResult<std::vector<SearchRecord>> select(const QString& statement, const QVariantList& values, Lists lists);
    // Runs a SELECT, handing each row to `take_row`; the error that ended it early.
    std::optional<QSqlError> read(const QString& statement, const QVariantList& values,
                                  const std::function<void(const QSqlQuery& row)>& take_row);
    ReadResult<QStringList> keyword_column(const QString& statement, const QVariantList& values);
    // The keywords the query keeps, with `extra` besides (a condition on the keyword, "%1" standing for its column,
    // with one value), as the columns keyword_page() reads or, to count them, the keyword alone; for a page that
    // ends at `page_end`, when given.
    enum Columns { summary_columns, keyword_only };
    QString kept_keywords(const KeywordQuery& query, const QString& extra, const QVariant& extra_value, Columns columns,
                          QVariantList& values, int page_end = -1) const;
    ReadResult<int> number(const QString& statement, const QVariantList& values);
    // Runs `statements` with their values as one transaction, unless `skip`, asked inside it, says not to; the
    // failure that undid it.
    WriteResult write(const QStringList& statements, const QList<QVariantList>& values,
                      const std::function<bool(QSqlQuery&)>& skip = {});
    // write() to the marked run while it is as the mark says.
    WriteResult write_to_run(const MiningRunMark& run, const QStringList& statements,
                             const QList<QVariantList>& values);
    // Closes the connection and says why.
    Failure failure(const QSqlError& error);

    // The file's or the server's ways (sqlite_backend.cpp, postgres_backend.cpp).
    std::unique_ptr<Backend> backend_;
    QString connection_name_;
    bool is_open_ = false;
    int version_ = 0;
};

// Opens the store, trying again while SQLite answers busy at once (it does so without its busy timeout when
// waiting could deadlock, as when two programs create the file and switch it to WAL together), up to the busy
// timeout. For a thread where waiting holds up nobody: never the window's.
WriteResult open_patiently(Store& store);

} // namespace history
