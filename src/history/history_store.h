#pragma once

#include "history/search_record.h"

#include <QString>

class QSqlError;

#include <optional>
#include <vector>

namespace history {

inline constexpr int default_busy_timeout_ms = 3000;

// The schema version this program writes; older files are migrated forward on opening.
inline constexpr int schema_version = 2;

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

    const QString& path() const { return path_; }

private:
    // Closes the connection and says why; moves a corrupt file aside.
    std::optional<QString> failure(const QSqlError& error);
    void close();

    QString path_;
    int busy_timeout_ms_;
    QString connection_name_;
    bool is_open_ = false;
};

} // namespace history
