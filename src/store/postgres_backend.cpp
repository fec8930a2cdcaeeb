#include "store/postgres_backend.h"

#include "store/history_store.h"
#include "store/json_texts.h"
#include "store/record_columns.h"
#include "store/server_schema.h"

#include <QSqlQuery>

#include <algorithm>

namespace history {

namespace {

// How long a connection waits for a server that does not answer; a connection string may say otherwise.
constexpr int connect_timeout_seconds = 5;

// A connection that has gone dead (the server's machine gone, the network cut) is found within seconds, not the
// system's minutes or hours: TCP keepalives after 10 s idle, every 5 s, given up after 3 unanswered; data unacked
// for 20 s ends it too. A statement the server takes longer than a minute over is cancelled there: a stalled
// server frees the connection's locks and its sender tries again.
const QString dead_connection_settings =
    QStringLiteral("keepalives=1 keepalives_idle=10 keepalives_interval=5 keepalives_count=3 tcp_user_timeout=20000"
                   " options='-c statement_timeout=60000' ");

// Rows per INSERT: a transaction of the sender's or an import's chunk in one statement.
constexpr size_t rows_per_insert = 1000;

// A PostgreSQL array of texts, each quoted: bound as one value, which the driver quotes in turn.
class ArrayText {
public:
    void add(const QString& value) {
        QString quoted = value;
        quoted.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
        add_raw(u'"' + quoted + u'"');
    }
    void add_raw(const QString& value) {
        text_ += text_.isEmpty() ? u'{' : u',';
        text_ += value;
    }
    QString text() const { return text_.isEmpty() ? QStringLiteral("{}") : text_ + u'}'; }

private:
    QString text_;
};

// A record from the queue names who made it where: it may come from another program of this user.
bool names_its_maker(const Origin& origin) {
    return !origin.user_name.isEmpty() || !origin.machine_name.isEmpty();
}

} // namespace

PostgresBackend::PostgresBackend(Server server) : server_(std::move(server)), name_(server_name(server_.conninfo)) {}

std::optional<Failure> PostgresBackend::prepare_to_connect() const {
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")))
        return Failure{Failure::Kind::cannot_open, name_,
                       QStringLiteral("无法连接：本程序缺少 Qt 的 PostgreSQL 驱动（qsqlpsql）"), true};
    return std::nullopt;
}

// libpq takes the last of a setting given twice: the connection string's own come after ours.
QSqlDatabase PostgresBackend::add_connection(const QString& connection_name) const {
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection_name);
    database.setConnectOptions(
        QStringLiteral("connect_timeout=%1 application_name=keyword_scout ").arg(connect_timeout_seconds) +
        dead_connection_settings + server_.conninfo);
    if (!server_.password.isEmpty())
        database.setPassword(server_.password);
    return database;
}

// A migration may build an index over every record, or wait for another program's: it is given the time it takes,
// then the connection has its statement timeout back.
std::optional<QSqlError> PostgresBackend::migrate(const QSqlDatabase& database, int& version) const {
    QSqlQuery timeout(database);
    if (!timeout.exec(QStringLiteral("SET statement_timeout = 0")))
        return timeout.lastError();
    const std::optional<QSqlError> migrated = migrate_server(database, version);
    if (migrated)
        return migrated;
    if (!timeout.exec(QStringLiteral("RESET statement_timeout")))
        return timeout.lastError();
    if (version > server_schema_version)
        return std::nullopt;
    return name_the_recorder(database, server_.user_name, server_.machine_name);
}

std::optional<Failure> PostgresBackend::refusal_of(int version) const {
    if (version <= server_schema_version)
        return std::nullopt;
    return Failure{Failure::Kind::newer_version, name_,
                   QStringLiteral("上的历史记录由较新版本的本程序写入（格式版本 ") + QString::number(version) +
                       QStringLiteral("），本版本无法使用它"),
                   true};
}

Failure PostgresBackend::failure(const QSqlError& error) const {
    const ServerProblem problem = server_problem(error);
    const auto kind = [&problem] {
        switch (problem.kind) {
        case ServerProblem::Kind::away:
            return Failure::Kind::server_away;
        case ServerProblem::Kind::unfit:
            return Failure::Kind::unfit_record;
        case ServerProblem::Kind::refused:
            break;
        }
        return Failure::Kind::cannot_open;
    };
    return {kind(), name_, problem.reason, true};
}

// PostgreSQL locks the rows it writes.
QString PostgresBackend::begin_transaction() const {
    return QStringLiteral("BEGIN");
}

// A record sent again, its answer lost on the way, is the one the server has.
void PostgresBackend::add_insert(const search::Findings& found, const QDateTime& searched_at, const Origin& origin,
                                 QStringList& statements, QList<QVariantList>& values) const {
    const bool named = names_its_maker(origin);
    const auto text = [](const QString& value) { return value.isNull() ? QStringLiteral("") : value; };
    values.append(record_values(found, searched_at));
    values.last() << (origin.id.isNull() ? QVariant() : QVariant(origin.id.toString(QUuid::WithoutBraces)))
                  << text(named ? origin.user_name : server_.user_name)
                  << text(named ? origin.machine_name : server_.machine_name);
    statements.append(QStringLiteral("INSERT INTO searches (") + record_columns +
                      QStringLiteral(", record_id, user_name, machine_name)"
                                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                                     " ON CONFLICT (record_id) DO NOTHING"));
}

// The rows as arrays, one a column, unnested by the server: a statement of 16 values parses in a moment however
// many rows it holds, where a VALUES list of as many rows costs the server more than its writing.
void PostgresBackend::add_inserts(const std::vector<const ServerRecord*>& records, QStringList& statements,
                                  QList<QVariantList>& values) const {
    for (size_t first = 0; first < records.size(); first += rows_per_insert) {
        const size_t end = std::min(records.size(), first + rows_per_insert);
        ArrayText columns[16];
        for (size_t i = first; i < end; ++i) {
            const ServerRecord& record = *records[i];
            const search::Findings& found = record.found;
            const QDate day = record.count_day.isValid() ? record.count_day : count_day_of(record.searched_at);
            const bool named = names_its_maker(record.origin);
            columns[0].add_raw(QString::number(record.searched_at.toMSecsSinceEpoch()));
            columns[1].add(day.toString(Qt::ISODate));
            columns[2].add(found.keyword);
            columns[3].add(found.total);
            columns[4].add(found.biz);
            columns[5].add(found.verdict);
            columns[6].add_raw(found.opportunity ? QStringLiteral("t") : QStringLiteral("f"));
            columns[7].add_raw(QString::number(found.total_count));
            columns[8].add_raw(QString::number(found.biz_count));
            columns[9].add(to_json(found.similar));
            columns[10].add(to_json(found.exact));
            columns[11].add(to_json(found.regions));
            columns[12].add(to_json(found.volumes));
            columns[13].add_raw(record.origin.id.isNull() ? QStringLiteral("NULL")
                                                          : record.origin.id.toString(QUuid::WithoutBraces));
            columns[14].add(named ? record.origin.user_name : server_.user_name);
            columns[15].add(named ? record.origin.machine_name : server_.machine_name);
        }
        statements.append(QStringLiteral("INSERT INTO searches (") + record_columns +
                          QStringLiteral(", record_id, user_name, machine_name) SELECT * FROM unnest(CAST(? AS"
                                         " BIGINT[]), CAST(? AS TEXT[]), CAST(? AS TEXT[]), CAST(? AS TEXT[]),"
                                         " CAST(? AS TEXT[]), CAST(? AS TEXT[]), CAST(? AS BOOLEAN[]), CAST(? AS"
                                         " INTEGER[]), CAST(? AS INTEGER[]), CAST(? AS TEXT[]), CAST(? AS TEXT[]),"
                                         " CAST(? AS TEXT[]), CAST(? AS TEXT[]), CAST(? AS UUID[]), CAST(? AS"
                                         " TEXT[]), CAST(? AS TEXT[])) ON CONFLICT (record_id) DO NOTHING"));
        QVariantList bound;
        for (const ArrayText& column : columns)
            bound.append(column.text());
        values.append(bound);
    }
}

// lower() of a column compared by code point lowers Latin letters alone, as SQLite's LIKE ignores their case only,
// and is cheaper than ILIKE.
QString PostgresBackend::contains(const QString& column) const {
    return QStringLiteral("lower(") + column + QStringLiteral(") LIKE lower(?) ESCAPE '!'");
}

std::optional<Statement> PostgresBackend::rights() const {
    return Statement{QStringLiteral("SELECT session_user, is_team_owner()"), {}};
}

std::optional<Statement> PostgresBackend::members() const {
    return Statement{QStringLiteral("SELECT member, display_name FROM members ORDER BY member"), {}};
}

// One member's counts come from their records, through the index by member.
std::optional<Statement> PostgresBackend::keywords_by_member(const QString& member) const {
    if (member.isEmpty())
        return std::nullopt;
    return Statement{QStringLiteral("(SELECT keyword, COUNT(*) AS records, MAX(searched_at) AS last_search FROM"
                                    " searches WHERE member = ? GROUP BY keyword) AS keywords"),
                     {member}};
}

std::optional<QString> PostgresBackend::kept_keywords_by_member(const KeywordQuery& query, bool summaries,
                                                                const std::function<QString(const QString&)>& kept,
                                                                QVariantList& values) const {
    if (query.member.isEmpty())
        return std::nullopt;
    values.append(query.member);
    const QString condition = kept(QStringLiteral("searches.keyword"));
    return QStringLiteral("SELECT searches.keyword") +
           (summaries ? QStringLiteral(", COUNT(*), MAX(searched_at), CASE WHEN watched.keyword IS NULL THEN 0"
                                       " ELSE 1 END")
                      : QString()) +
           QStringLiteral(" FROM searches LEFT JOIN watched ON watched.keyword = searches.keyword"
                          " WHERE searches.member = ? AND ") +
           condition + (query.watched_only ? QStringLiteral(" AND watched.keyword IS NOT NULL") : QString()) +
           QStringLiteral(" GROUP BY searches.keyword, watched.keyword");
}

std::optional<Statement> PostgresBackend::records_by_member(const QString& member) const {
    if (member.isEmpty())
        return std::nullopt;
    return Statement{QStringLiteral(" AND member = ?"), {member}};
}

std::optional<Statement> PostgresBackend::record_count_by_member(const QString& keyword, const QString& member) const {
    if (member.isEmpty())
        return std::nullopt;
    return Statement{QStringLiteral("SELECT COUNT(*) FROM searches WHERE keyword = ? AND member = ?"),
                     {keyword, member}};
}

// One member's days are that member's last search of each day, from the records.
std::optional<Statement> PostgresBackend::trend_by_member(const QString& keyword, const QString& member) const {
    if (member.isEmpty())
        return std::nullopt;
    return Statement{QStringLiteral("SELECT DISTINCT ON (count_day) count_day, total_count, biz_count, opportunity"
                                    " FROM searches WHERE keyword = ? AND member = ? AND verdict <> ''"
                                    " AND count_day <> '' ORDER BY count_day, searched_at DESC, id DESC"),
                     {keyword, member}};
}

// The delete policy's own condition (server_schema.cpp), so that what is counted is what the server lets go.
QString PostgresBackend::deletable() const {
    return QStringLiteral(" AND (member = session_user OR (SELECT is_team_owner()))");
}

// The server keeps keywords and days as the records go (searches_removed); a record made after the count stays.
void PostgresBackend::add_removal(const Removal& removal, QStringList& statements, QList<QVariantList>& values) const {
    QString statement = QStringLiteral("DELETE FROM searches WHERE id <= ?");
    QVariantList bound{removal.last_id};
    if (!removal.keyword.isEmpty()) {
        statement += QStringLiteral(" AND keyword = ?");
        bound.append(removal.keyword);
    }
    if (const std::optional<Statement> by_member = records_by_member(removal.member)) {
        statement += by_member->text;
        bound += by_member->values;
    }
    statements.append(statement);
    values.append(bound);
}

} // namespace history
