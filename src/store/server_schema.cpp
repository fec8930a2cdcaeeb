#include "store/server_schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <iterator>

namespace history {

namespace {

// The file's schema in PostgreSQL's words, where the same statements of Store serve both. Keywords compare and
// sort by code point, as in the file, whatever the database's locale. Each record names the name it is shown by
// and the machine that made it, by default from what the connection was told (name_the_recorder), the member who
// made it as the server knows them (version 4), and a record sent from the local queue its own id, so that one
// sent twice is kept once. `watched.rowid` stands for SQLite's implicit rowid, which orders keywords watched in
// the same millisecond.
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
    // 4: who may do what, decided by the server. A record's member is the role the server authenticated
    // (session_user), set on insert whatever the client sends; user_name stays as the name the member is shown
    // by. A member reads everyone's records and deletes only their own; the team's owner (the database owner's
    // role, or a role granted it) deletes anyone's. The rights go to PUBLIC: who belongs to the team is who may
    // connect to the database. keywords, days and members follow the records through functions run as the
    // owner, so a member can neither change them by hand nor leave them wrong for the others.
    {// Existing records keep their member: the role of the name they carry, else the database owner's role.
     // members_mapped says which name went to which role.
     QStringLiteral("CREATE TABLE members_mapped (user_name TEXT PRIMARY KEY, member TEXT NOT NULL)"),
     QStringLiteral("INSERT INTO members_mapped SELECT names.user_name, COALESCE(pg_roles.rolname::text,"
                    " (SELECT pg_get_userbyid(datdba)::text FROM pg_database WHERE datname = current_database()))"
                    " FROM (SELECT user_name FROM searches UNION SELECT user_name FROM watched) AS names"
                    " LEFT JOIN pg_roles ON pg_roles.rolname = names.user_name"),
     QStringLiteral("ALTER TABLE searches ADD COLUMN member TEXT COLLATE \"C\""),
     QStringLiteral("UPDATE searches SET member = members_mapped.member FROM members_mapped"
                    " WHERE members_mapped.user_name = searches.user_name"),
     QStringLiteral("ALTER TABLE searches ALTER COLUMN member SET NOT NULL"),
     QStringLiteral("ALTER TABLE watched ADD COLUMN member TEXT COLLATE \"C\""),
     QStringLiteral("UPDATE watched SET member = members_mapped.member FROM members_mapped"
                    " WHERE members_mapped.user_name = watched.user_name"),
     QStringLiteral("ALTER TABLE watched ALTER COLUMN member SET NOT NULL"),
     QStringLiteral("DROP INDEX searches_by_user"),
     QStringLiteral("CREATE INDEX searches_by_member ON searches (member, keyword, searched_at)"),
     // Before the row is checked against the policies, so that a hand-written INSERT naming another member is
     // recorded as its maker's.
     QStringLiteral("CREATE FUNCTION made_by_session_user() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN"
                    " new.member := session_user; RETURN new; END $$"),
     QStringLiteral("CREATE TRIGGER made_by_session_user BEFORE INSERT ON searches FOR EACH ROW"
                    " EXECUTE FUNCTION made_by_session_user()"),
     QStringLiteral("CREATE TRIGGER made_by_session_user BEFORE INSERT ON watched FOR EACH ROW"
                    " EXECUTE FUNCTION made_by_session_user()"),
     QStringLiteral("CREATE FUNCTION is_team_owner() RETURNS boolean LANGUAGE sql STABLE AS $$"
                    " SELECT pg_has_role(session_user, datdba, 'MEMBER') FROM pg_database"
                    " WHERE datname = current_database() $$"),
     QStringLiteral("ALTER FUNCTION search_counted() SECURITY DEFINER SET search_path = public, pg_temp"),
     // Who recorded, with the name of their last record: the dialog's member chooser, read at every reload,
     // without going through everyone's records.
     QStringLiteral("CREATE TABLE members (member TEXT COLLATE \"C\" PRIMARY KEY, display_name TEXT NOT NULL,"
                    " last_search BIGINT NOT NULL)"),
     QStringLiteral("INSERT INTO members SELECT DISTINCT ON (member) member, user_name, searched_at FROM searches"
                    " ORDER BY member, searched_at DESC, id DESC"),
     QStringLiteral("CREATE FUNCTION members_recorded() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER"
                    " SET search_path = public, pg_temp AS $$ BEGIN"
                    " INSERT INTO members SELECT DISTINCT ON (member) member, user_name, searched_at FROM added"
                    " ORDER BY member, searched_at DESC, id DESC ON CONFLICT (member) DO UPDATE"
                    " SET display_name = excluded.display_name, last_search = excluded.last_search"
                    " WHERE excluded.last_search >= members.last_search;"
                    " RETURN NULL; END $$"),
     QStringLiteral("CREATE TRIGGER members_recorded AFTER INSERT ON searches REFERENCING NEW TABLE AS added"
                    " FOR EACH STATEMENT EXECUTE FUNCTION members_recorded()"),
     // The keywords and members of the records deleted, counted again from what is left, in one go however many
     // went.
     QStringLiteral(
         "CREATE FUNCTION searches_removed() RETURNS trigger LANGUAGE plpgsql SECURITY DEFINER"
         " SET search_path = public, pg_temp AS $$ BEGIN"
         " DELETE FROM members WHERE member IN (SELECT member FROM removed);"
         " INSERT INTO members SELECT DISTINCT ON (member) member, user_name, searched_at FROM searches"
         " WHERE member IN (SELECT member FROM removed) ORDER BY member, searched_at DESC, id DESC;"
         " DELETE FROM keywords WHERE keyword IN (SELECT keyword FROM removed);"
         " DELETE FROM days WHERE keyword IN (SELECT keyword FROM removed);"
         " INSERT INTO keywords SELECT keyword, COUNT(*), MAX(searched_at) FROM searches"
         " WHERE keyword IN (SELECT keyword FROM removed) GROUP BY keyword;"
         " INSERT INTO days SELECT DISTINCT ON (keyword, count_day) keyword, count_day, searched_at, total, biz,"
         " verdict, opportunity, total_count, biz_count FROM searches WHERE keyword IN (SELECT keyword FROM removed)"
         " AND verdict <> '' AND count_day <> '' ORDER BY keyword, count_day, searched_at DESC, id DESC;"
         " RETURN NULL; END $$"),
     QStringLiteral("CREATE TRIGGER searches_removed AFTER DELETE ON searches REFERENCING OLD TABLE AS removed"
                    " FOR EACH STATEMENT EXECUTE FUNCTION searches_removed()"),
     // Not forced on the owner, whom the policies allow everything: forced, it could not COPY records in (a
     // restore, a bulk load).
     QStringLiteral("ALTER TABLE searches ENABLE ROW LEVEL SECURITY"),
     QStringLiteral("CREATE POLICY team_reads ON searches FOR SELECT USING (true)"),
     QStringLiteral("CREATE POLICY own_records ON searches FOR INSERT WITH CHECK (member = session_user)"),
     // The owner's rights asked once per statement, not once per record.
     QStringLiteral("CREATE POLICY own_or_owners_deletes ON searches FOR DELETE"
                    " USING (member = session_user OR (SELECT is_team_owner()))"),
     QStringLiteral("GRANT SELECT ON schema_version, keywords, days, members, members_mapped TO PUBLIC"),
     QStringLiteral("GRANT SELECT, INSERT, DELETE ON searches TO PUBLIC"),
     QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON watched, word_lists TO PUBLIC")},
    // 5: which run collects a watched keyword of a day (watch_claims.cpp), so that the members' daily tasks, started
    // together, search each keyword once; the server's clock times a claim, whatever the members' clocks say. The
    // claims are the team's, as the watch list is: every member claims, and gives up a claim.
    {QStringLiteral("CREATE TABLE watch_claims (keyword TEXT COLLATE \"C\" NOT NULL, count_day TEXT NOT NULL,"
                    " claimed_by UUID NOT NULL, claimed_at TIMESTAMPTZ NOT NULL DEFAULT now(),"
                    " member TEXT NOT NULL DEFAULT session_user, PRIMARY KEY (keyword, count_day))"),
     QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON watch_claims TO PUBLIC")},
    // 6: the file's version 9, the word lists kept word by word (each word once in its list, at the first place it
    // held), so that members' edits meet instead of replacing one another's; words compared by code point. The
    // table is changed in place, keeping what was granted on it.
    {QStringLiteral("DELETE FROM word_lists AS later USING word_lists AS earlier WHERE later.list = earlier.list"
                    " AND later.word = earlier.word AND later.position > earlier.position"),
     QStringLiteral("ALTER TABLE word_lists DROP CONSTRAINT word_lists_pkey"),
     QStringLiteral("ALTER TABLE word_lists ALTER COLUMN word TYPE TEXT COLLATE \"C\""),
     QStringLiteral("ALTER TABLE word_lists ADD PRIMARY KEY (list, word)")},
};
static_assert(std::size(migrations) == server_schema_version);

// Refused as the server refuses what a role may not do, saying who may.
QSqlError owner_needed(const QString& owner, int version) {
    return QSqlError(
        QStringLiteral("QPSQL"),
        (version == 0 ? QStringLiteral("历史记录的表还没有建立") : QStringLiteral("历史记录的表需要升级")) +
            QStringLiteral("，这只能由团队的所有者（数据库所有者角色 ") + owner +
            QStringLiteral(" 或它的成员）用本版本连接一次来完成"),
        QSqlError::StatementError, QStringLiteral("42501"));
}

} // namespace

// One transaction under the lock: a program that waited for it finds the work done. DDL is run as it is, since
// the driver's prepared statements take none; nothing in it comes from outside.
std::optional<QSqlError> migrate_server(const QSqlDatabase& database, int& version, int target) {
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
    // Tables made and changed as the database's owner: a team's database belongs to the team's role, and only the
    // team's owner may make or change its tables. A member finds them made. Tables made before by someone else (a
    // login that was no member of the owner's role) are changed as the one who made them.
    if (version < target) {
        if (!query.exec(QStringLiteral(
                "SELECT owner, pg_has_role(owner, 'MEMBER') FROM (SELECT COALESCE((SELECT pg_get_userbyid(relowner)"
                " FROM pg_class WHERE oid = to_regclass('schema_version')), (SELECT pg_get_userbyid(datdba) FROM"
                " pg_database WHERE datname = current_database())) AS owner) AS tables")) ||
            !query.next())
            return undone();
        const QString owner = query.value(0).toString();
        if (!query.value(1).toBool()) {
            query.exec(QStringLiteral("ROLLBACK"));
            return owner_needed(owner, version);
        }
        if (!query.prepare(QStringLiteral("SELECT set_config('role', ?, true)")))
            return undone();
        query.addBindValue(owner);
        if (!query.exec())
            return undone();
    }
    for (int step = version; step < target; ++step)
        for (const QString& statement : migrations[step])
            if (!query.exec(statement))
                return undone();
    if (version < target && !query.exec(QStringLiteral("UPDATE schema_version SET version = %1").arg(target)))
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
