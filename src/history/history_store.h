#pragma once

#include "collect/mining_run.h"
#include "history/search_record.h"
#include "history/store_failure.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

class QSqlError;
class QSqlQuery;

namespace history {

inline constexpr int default_busy_timeout_ms = 3000;

// history.sqlite in the user's data folder.
QString default_database_path();

// One connection to the history database, used on the thread that made it. Every read gives its rows or the
// failure, every write nothing or the failure; after a failure the connection is closed and the store of no
// further use. A corrupt file is left where it is: the owner moves it aside once no connection holds it.
class Store {
public:
    explicit Store(QString path, int busy_timeout_ms = default_busy_timeout_ms);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Creates the file or migrates it to the schema this program writes. Tried once: SQLite waits out a busy
    // file up to the busy timeout, but answers at once when waiting could deadlock (two programs creating the
    // file at once); whoever may wait tries again.
    std::optional<Failure> open();

    std::optional<Failure> append(const search::Findings& found, const QDateTime& searched_at);
    std::optional<Failure> remove_keyword(const QString& keyword);
    std::optional<Failure> clear();

    // Each keyword with its number of records and its last search, by keyword.
    Outcome<std::vector<KeywordSummary>> keywords() const;
    // In time order; every keyword's when `keyword` is empty.
    Outcome<std::vector<SearchRecord>> records(const QString& keyword = {}) const;
    // Up to `count` of the keyword's records, newest first, from the `offset`-th newest on.
    Outcome<std::vector<SearchRecord>> newest_records(const QString& keyword, int offset, int count) const;
    Outcome<int> record_count(const QString& keyword) const;
    // The keyword's last search of each day that gave counts, by day, without its lists: what the chart draws.
    Outcome<std::vector<SearchRecord>> last_of_each_day(const QString& keyword) const;

    // The last long-tail mining run, the only one kept (mining_store.cpp): begun with its seeds queued, in place of
    // the one before; each keyword searched with the keywords its search queued; marked finished when it ended by
    // itself.
    std::optional<Failure> begin_mining(const collect::MiningState& run, const QDateTime& started_at);
    std::optional<Failure> record_mining(const collect::MinedKeyword& searched,
                                         const std::vector<collect::QueuedKeyword>& queued);
    std::optional<Failure> finish_mining();
    // The last run unless it finished (or none was kept): its settings, keywords searched and queue.
    Outcome<std::optional<collect::MiningState>> unfinished_mining() const;

    // Ends the connection; reads and writes after it fail.
    void close() const;

    const QString& path() const { return path_; }

private:
    enum Lists { with_lists, without_lists };
    // The records a SELECT of record_columns' first nine, or all of them, gives.
    Outcome<std::vector<SearchRecord>> select(const QString& statement, const QVariantList& values, Lists lists) const;
    // Runs a SELECT, handing each row to `take_row`; the error that ended it early.
    std::optional<QSqlError> read(const QString& statement, const QVariantList& values,
                                  const std::function<void(const QSqlQuery& row)>& take_row) const;
    // Runs `statements` with their values as one transaction; the failure that undid it.
    std::optional<Failure> write(const QStringList& statements, const QList<QVariantList>& values);
    // Closes the connection and says why.
    Failure failure(const QSqlError& error) const;

    QString path_;
    int busy_timeout_ms_;
    QString connection_name_;
    mutable bool is_open_ = false;
};

} // namespace history
