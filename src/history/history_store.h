#pragma once

#include "history/search_record.h"

#include <QString>
#include <QVariantList>

class QSqlError;

#include <optional>
#include <vector>

namespace history {

inline constexpr int default_busy_timeout_ms = 3000;

// The schema version this program writes; older files are migrated forward on opening.
inline constexpr int schema_version = 3;

// history.sqlite in the user's data folder.
QString default_database_path();

// One connection to the history database, used on the thread that made it. Every failure comes back as the
// message to show: it names the file and the reason. A corrupt file is moved aside under a time-stamped name.
class Store {
public:
    explicit Store(QString path, int busy_timeout_ms = default_busy_timeout_ms);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // Creates the file or migrates it to schema_version.
    std::optional<QString> open();

    std::optional<QString> append(const collect::KeywordRecord& found, const QDateTime& searched_at);
    std::optional<QString> remove_keyword(const QString& keyword);
    std::optional<QString> clear();

    // Each keyword with its number of records and its last search, by keyword.
    std::vector<KeywordSummary> keywords() const;
    // In time order; every keyword's when `keyword` is empty.
    std::vector<SearchRecord> records(const QString& keyword = {}) const;
    // Up to `count` of the keyword's records, newest first, from the `offset`-th newest on.
    std::vector<SearchRecord> newest_records(const QString& keyword, int offset, int count) const;
    int record_count(const QString& keyword) const;
    // The keyword's last search of each day that gave counts, by day, without its lists: what the chart draws.
    std::vector<SearchRecord> last_of_each_day(const QString& keyword) const;

    const QString& path() const { return path_; }

private:
    enum Lists { with_lists, without_lists };
    // The records a SELECT of record_columns' first six, or all ten, columns gives.
    std::vector<SearchRecord> select(const QString& statement, const QVariantList& values, Lists lists) const;
    // Closes the connection and says why; moves a corrupt file aside.
    std::optional<QString> failure(const QSqlError& error);
    void close();

    QString path_;
    int busy_timeout_ms_;
    QString connection_name_;
    bool is_open_ = false;
};

} // namespace history
