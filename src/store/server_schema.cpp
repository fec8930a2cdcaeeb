#include "store/server_schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <iterator>

namespace history {

namespace {

// The file's schema in PostgreSQL's words, where the same statements of Store serve both. Keywords compare and
// sort by code point, as in the file, whatever the database's locale. Each record names the person and machine
// that made it, by default from what the connection was told (name_the_recorder), and a record sent from the
// local queue its own id, so that one sent twice is kept once. `watched.rowid` stands for
// SQLite's implicit rowid, which orders keywords watched in the same millisecond.
const QStringList migrations[] = {
    // 1: the file's version 7, with who recorded each search and watched each keyword.
    {QStringLiteral("CREATE TABLE schema_version (version INTEGER NOT NULL)"),
     QStringLiteral("INSERT INTO schema_version VALUES (0)"),
     QStringLiteral(
         "CREATE TABLE searches (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY, searched_at BIGINT NOT NULL,"
         " keyword TEXT COLLATE \"C\" NOT NULL, total TEXT NOT NULL, biz TEXT NOT NULL, verdict TEXT NOT NULL,"
         " \"similar\" TEXT NOT NULL, exact TEXT NOT NULL, regions TEXT NOT NULL, volumes TEXT NOT NULL,"
         " count_day TEXT NOT NULL, opportunity BOOLEAN NOT NULL, total_count INTEGER NOT NULL,"
         " biz_count INTEGER NOT NULL, record_id UUID UNIQUE,"
         " user_name TEXT NOT NULL DEFAULT current_setting('keyword_scout.user_name'),"
         " machine_name TEXT NOT NULL DEFAULT current_setting('keyword_scout.machine_name'))"),
     QStringLiteral("CREATE INDEX searches_by_keyword ON searches (keyword, searched_at)"),
     QStringLiteral("CREATE TABLE keywords (keyword TEXT COLLATE \"C\" PRIMARY KEY, records INTEGER NOT NULL,"
                    " last_search BIGINT NOT NULL)"),
     QStringLiteral("CREATE TABLE days (keyword TEXT COLLATE \"C\" NOT NULL, count_day TEXT NOT NULL,"
                    " searched_at BIGINT NOT NULL, total TEXT NOT NULL, biz TEXT NOT NULL, verdict TEXT NOT NULL,"
                    " opportunity BOOLEAN NOT NULL, total_count INTEGER NOT NULL, biz_count INTEGER NOT NULL,"
                    " PRIMARY KEY (keyword, count_day))"),
     QStringLiteral(
         "CREATE FUNCTION search_counted() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
         " INSERT INTO keywords VALUES (new.keyword, 1, new.searched_at) ON CONFLICT (keyword) DO UPDATE"
         " SET records = keywords.records + 1, last_search = GREATEST(keywords.last_search, excluded.last_search);"
         " IF new.verdict <> '' AND new.count_day <> '' THEN"
         " INSERT INTO days (keyword, count_day, searched_at, total, biz, verdict, opportunity, total_count,"
         " biz_count) VALUES (new.keyword, new.count_day, new.searched_at, new.total, new.biz, new.verdict,"
         " new.opportunity, new.total_count, new.biz_count) ON CONFLICT (keyword, count_day)"
         " DO UPDATE SET searched_at = excluded.searched_at, total = excluded.total, biz = excluded.biz,"
         " verdict = excluded.verdict, opportunity = excluded.opportunity, total_count = excluded.total_count,"
         " biz_count = excluded.biz_count WHERE excluded.searched_at >= days.searched_at;"
         " END IF; RETURN NULL; END $$"),
     QStringLiteral("CREATE TRIGGER search_counted AFTER INSERT ON searches FOR EACH ROW"
                    " EXECUTE FUNCTION search_counted()"),
     QStringLiteral("CREATE TABLE watched (rowid BIGINT GENERATED ALWAYS AS IDENTITY, keyword TEXT COLLATE \"C\""
                    " PRIMARY KEY, since BIGINT NOT NULL, no_data_day TEXT NOT NULL DEFAULT '',"
                    " user_name TEXT NOT NULL DEFAULT current_setting('keyword_scout.user_name'),"
                    " machine_name TEXT NOT NULL DEFAULT current_setting('keyword_scout.machine_name'))")},
    // 2: the file's version 8, the word lists (排除词, 自定义词, 分组), here the team's.
    {QStringLiteral("CREATE TABLE word_lists (list TEXT NOT NULL, position INTEGER NOT NULL, word TEXT NOT NULL,"
                    " PRIMARY KEY (list, position))")},
    // 3: one person's keywords, records and days in the history dialog without reading everyone's.
    {QStringLiteral("CREATE INDEX searches_by_user ON searches (user_name, keyword, searched_at)")},
};
static_assert(std::size(migrations) == server_schema_version);

} // namespace

// One transaction under the lock: a program that waited for it finds the work done. DDL is run as it is, since
// the driver's prepared statements take none; nothing in it comes from outside.
std::optional<QSqlError> migrate_server(const QSqlDatabase& database, int& version) {
    QSqlQuery query(database);
    const auto undone = [&query] {
        const QSqlError error = query.lastError();
        query.exec(QStringLiteral("ROLLBACK"));
        return error;
    };
    if (!query.exec(QStringLiteral("BEGIN")))
        return query.lastError();
    if (!query.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(server_migration_lock)) ||
        !query.exec(QStringLiteral("SELECT to_regclass('schema_version') IS NOT NULL")) || !query.next())
        return undone();
    version = 0;
    if (query.value(0).toBool()) {
        if (!query.exec(QStringLiteral("SELECT version FROM schema_version")) || !query.next())
            return undone();
        version = query.value(0).toInt();
    }
    // Tables made as the database's owner when this user is one of that role: a team's database belongs to the
    // team's role, so that every member can use, and migrate, what the first made.
    if (version < server_schema_version &&
        !query.exec(QStringLiteral("SELECT set_config('role', pg_get_userbyid(datdba)::text, true) FROM pg_database"
                                   " WHERE datname = current_database() AND pg_has_role(datdba, 'MEMBER')")))
        return undone();
    for (int step = version; step < server_schema_version; ++step)
        for (const QString& statement : migrations[step])
            if (!query.exec(statement))
                return undone();
    if (version < server_schema_version &&
        !query.exec(QStringLiteral("UPDATE schema_version SET version = %1").arg(server_schema_version)))
        return undone();
    if (!query.exec(QStringLiteral("COMMIT")))
        return undone();
    return std::nullopt;
}

std::optional<QSqlError> name_the_recorder(const QSqlDatabase& database, const QString& user_name,
                                           const QString& machine_name) {
    QSqlQuery query(database);
    if (!query.prepare(QStringLiteral("SELECT set_config('keyword_scout.user_name', ?, false),"
                                      " set_config('keyword_scout.machine_name', ?, false)")))
        return query.lastError();
    // A null text would be bound as NULL, which leaves the setting unset.
    query.addBindValue(user_name.isNull() ? QStringLiteral("") : user_name);
    query.addBindValue(machine_name.isNull() ? QStringLiteral("") : machine_name);
    if (!query.exec())
        return query.lastError();
    return std::nullopt;
}

} // namespace history
