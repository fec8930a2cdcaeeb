#include "store/schema.h"

#include "store/sql_write.h"
#include "store/sqlite_backend.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

#include <iterator>

namespace history {

namespace {

// Statements of each schema version, applied in order from the file's PRAGMA user_version; never edited once
// released, only appended to.
const QStringList migrations[] = {
    // 1: one row per search, the four lists as JSON arrays.
    {QStringLiteral(
        "CREATE TABLE searches (id INTEGER PRIMARY KEY, searched_at INTEGER NOT NULL, keyword TEXT NOT NULL,"
        " total TEXT NOT NULL, biz TEXT NOT NULL, verdict TEXT NOT NULL, similar TEXT NOT NULL,"
        " exact TEXT NOT NULL, regions TEXT NOT NULL, volumes TEXT NOT NULL)")},
    // 2: the day the counts describe, fixed when recorded so that a later change of time zone moves no point on
    // the chart; one keyword's records in time order without a scan.
    {QStringLiteral("ALTER TABLE searches ADD COLUMN count_day TEXT NOT NULL DEFAULT ''"),
     QStringLiteral("UPDATE searches SET count_day = date(searched_at / 1000, 'unixepoch', 'localtime', '-1 day')"),
     QStringLiteral("CREATE INDEX searches_by_keyword ON searches (keyword, searched_at)")},
    // 3: what the dialog shows first, kept up to date as each record is inserted, so that opening it reads a row per
    // keyword and a row per day instead of every record: each keyword's number of records and last search, and
    // each keyword's last search of a day that gave counts (the chart's points). The program deletes from all
    // three tables in one transaction.
    {QStringLiteral("CREATE TABLE keywords (keyword TEXT PRIMARY KEY, records INTEGER NOT NULL,"
                    " last_search INTEGER NOT NULL) WITHOUT ROWID"),
     QStringLiteral("INSERT INTO keywords SELECT keyword, COUNT(*), MAX(searched_at) FROM searches GROUP BY keyword"),
     QStringLiteral("CREATE TABLE days (keyword TEXT NOT NULL, count_day TEXT NOT NULL, searched_at INTEGER NOT NULL,"
                    " total TEXT NOT NULL, biz TEXT NOT NULL, verdict TEXT NOT NULL,"
                    " PRIMARY KEY (keyword, count_day)) WITHOUT ROWID"),
     // SQLite takes the bare columns from the row that holds the MAX.
     QStringLiteral("INSERT INTO days SELECT keyword, count_day, MAX(searched_at), total, biz, verdict FROM searches"
                    " WHERE verdict <> '' AND count_day <> '' GROUP BY keyword, count_day"),
     QStringLiteral("CREATE TRIGGER search_counted AFTER INSERT ON searches BEGIN"
                    " INSERT INTO keywords VALUES (new.keyword, 1, new.searched_at) ON CONFLICT (keyword) DO UPDATE"
                    " SET records = records + 1, last_search = max(last_search, excluded.last_search);"
                    " INSERT INTO days SELECT new.keyword, new.count_day, new.searched_at, new.total, new.biz,"
                    " new.verdict WHERE new.verdict <> '' AND new.count_day <> '' ON CONFLICT (keyword, count_day)"
                    " DO UPDATE SET searched_at = excluded.searched_at, total = excluded.total, biz = excluded.biz,"
                    " verdict = excluded.verdict WHERE excluded.searched_at >= days.searched_at; END")},
    // 4: the verdict as a flag beside its text, and the counts as numbers as the verdict was judged (an older
    // record's are read from its texts as atoi would, clamped to 32 bits).
    {QStringLiteral("ALTER TABLE searches ADD COLUMN opportunity INTEGER NOT NULL DEFAULT 0"),
     QStringLiteral("ALTER TABLE searches ADD COLUMN total_count INTEGER NOT NULL DEFAULT 0"),
     QStringLiteral("ALTER TABLE searches ADD COLUMN biz_count INTEGER NOT NULL DEFAULT 0"),
     QStringLiteral("UPDATE searches SET opportunity = (verdict = '蕴含商机'),"
                    " total_count = max(min(CAST(total AS INTEGER), 2147483647), -2147483648),"
                    " biz_count = max(min(CAST(biz AS INTEGER), 2147483647), -2147483648)"),
     QStringLiteral("ALTER TABLE days ADD COLUMN opportunity INTEGER NOT NULL DEFAULT 0"),
     QStringLiteral("ALTER TABLE days ADD COLUMN total_count INTEGER NOT NULL DEFAULT 0"),
     QStringLiteral("ALTER TABLE days ADD COLUMN biz_count INTEGER NOT NULL DEFAULT 0"),
     QStringLiteral("UPDATE days SET opportunity = (verdict = '蕴含商机'),"
                    " total_count = max(min(CAST(total AS INTEGER), 2147483647), -2147483648),"
                    " biz_count = max(min(CAST(biz AS INTEGER), 2147483647), -2147483648)"),
     QStringLiteral("DROP TRIGGER search_counted"),
     QStringLiteral("CREATE TRIGGER search_counted AFTER INSERT ON searches BEGIN"
                    " INSERT INTO keywords VALUES (new.keyword, 1, new.searched_at) ON CONFLICT (keyword) DO UPDATE"
                    " SET records = records + 1, last_search = max(last_search, excluded.last_search);"
                    " INSERT INTO days (keyword, count_day, searched_at, total, biz, verdict, opportunity,"
                    " total_count, biz_count) SELECT new.keyword, new.count_day, new.searched_at, new.total,"
                    " new.biz, new.verdict, new.opportunity, new.total_count, new.biz_count"
                    " WHERE new.verdict <> '' AND new.count_day <> '' ON CONFLICT (keyword, count_day)"
                    " DO UPDATE SET searched_at = excluded.searched_at, total = excluded.total, biz = excluded.biz,"
                    " verdict = excluded.verdict, opportunity = excluded.opportunity,"
                    " total_count = excluded.total_count, biz_count = excluded.biz_count"
                    " WHERE excluded.searched_at >= days.searched_at; END")},
    // 5: the watch list: keywords to collect every day, whether or not they have records yet.
    {QStringLiteral("CREATE TABLE watched (keyword TEXT PRIMARY KEY, since INTEGER NOT NULL)")},
    // 6: the last long-tail mining run, kept as it goes so that it can be resumed: its settings, and its keywords
    // in queue order (`position`), searched ones with what their search found, the lists as JSON arrays.
    {QStringLiteral("CREATE TABLE mining_runs (id INTEGER PRIMARY KEY, started_at INTEGER NOT NULL,"
                    " seeds TEXT NOT NULL, depth INTEGER NOT NULL, keyword_limit INTEGER NOT NULL,"
                    " pause_ms INTEGER NOT NULL, finished INTEGER NOT NULL DEFAULT 0)"),
     QStringLiteral("CREATE TABLE mining_keywords (run INTEGER NOT NULL REFERENCES mining_runs (id),"
                    " position INTEGER NOT NULL, keyword TEXT NOT NULL, level INTEGER NOT NULL,"
                    " source TEXT NOT NULL, searched INTEGER NOT NULL DEFAULT 0,"
                    " total TEXT NOT NULL DEFAULT '', biz TEXT NOT NULL DEFAULT '',"
                    " verdict TEXT NOT NULL DEFAULT '', opportunity INTEGER NOT NULL DEFAULT 0,"
                    " total_count INTEGER NOT NULL DEFAULT 0, biz_count INTEGER NOT NULL DEFAULT 0,"
                    " similar TEXT NOT NULL DEFAULT '[]', exact TEXT NOT NULL DEFAULT '[]',"
                    " regions TEXT NOT NULL DEFAULT '[]', volumes TEXT NOT NULL DEFAULT '[]',"
                    " PRIMARY KEY (run, position), UNIQUE (run, keyword)) WITHOUT ROWID")},
    // 7: the day (as a record's count_day) of a watched keyword's last search that found no data, which leaves no
    // record but is that day's collection all the same.
    {QStringLiteral("ALTER TABLE watched ADD COLUMN no_data_day TEXT NOT NULL DEFAULT ''")},
    // 8: the user's word lists (排除词, 自定义词, 分组), each word at its place in its list.
    {QStringLiteral("CREATE TABLE word_lists (list TEXT NOT NULL, position INTEGER NOT NULL, word TEXT NOT NULL,"
                    " PRIMARY KEY (list, position)) WITHOUT ROWID")},
    // 9: the word lists kept word by word, so that an edit adds, removes or moves one word and edits made apart
    // meet: each word once in its list, at the first place it held.
    {QStringLiteral("CREATE TABLE word_list_words (list TEXT NOT NULL, word TEXT NOT NULL, position INTEGER NOT NULL,"
                    " PRIMARY KEY (list, word)) WITHOUT ROWID"),
     QStringLiteral("INSERT INTO word_list_words SELECT list, word, MIN(position) FROM word_lists GROUP BY list, word"),
     QStringLiteral("DROP TABLE word_lists"), QStringLiteral("ALTER TABLE word_list_words RENAME TO word_lists")},
};
static_assert(std::size(migrations) == schema_version);

std::optional<QSqlError> prepare_connection(const QSqlDatabase& database) {
    QSqlQuery query(database);
    // NORMAL is durable in WAL mode up to the last commits before a power loss, and spares a sync per search. A
    // session appends at the end of the file and reads a keyword once per dialog: a page cache of 64 KiB keeps a
    // long session's memory flat, and the system caches the file anyway.
    for (const QString& statement :
         {QStringLiteral("PRAGMA journal_mode=WAL"), QStringLiteral("PRAGMA synchronous=NORMAL"),
          QStringLiteral("PRAGMA cache_size=-64")})
        if (!query.exec(statement))
            return query.lastError();
    return std::nullopt;
}

} // namespace

std::optional<QSqlError> read_schema_version(const QSqlDatabase& database, int& version) {
    QSqlQuery query(database);
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
        return query.lastError();
    version = query.value(0).toInt();
    return std::nullopt;
}

std::optional<QSqlError> migrate(const QSqlDatabase& database, int& version) {
    if (const std::optional<QSqlError> error = read_schema_version(database, version))
        return error;
    if (version > schema_version)
        return std::nullopt;
    if (const std::optional<QSqlError> error = prepare_connection(database))
        return error;
    for (int step = version; step < schema_version; ++step) {
        QStringList statements = migrations[step];
        statements.append(QStringLiteral("PRAGMA user_version = ") + QString::number(step + 1));
        // Another instance may have taken this step since the version was read.
        const auto taken = [step](QSqlQuery& query) {
            return query.exec(QStringLiteral("PRAGMA user_version")) && query.next() && query.value(0).toInt() > step;
        };
        if (const std::optional<QSqlError> error = write_transaction(database, begin_immediate, statements, {}, taken))
            return error;
    }
    return std::nullopt;
}

} // namespace history
