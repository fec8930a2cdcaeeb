/*
 * Keeps searches, watched keywords and word lists in one SQL database, a SQLite file or a
 * PostgreSQL server, and leaves what differs between the two to a backend object. Statements are
 * built with placeholders and their values gathered in the order the placeholders stand. Queries
 * go through Store::read, which hands each row to a callback; changes are collected as parallel
 * lists of statements and values and run as one transaction. A database error is turned into a
 * Failure by Store::failure, which may also close the connection, so a caller must check that the
 * store is open and open it again before going on.
 */
#include "store/history_store.h"

#include "store/backend.h"
#include "store/busy_retry.h"
#include "store/data_folder.h"
#include "store/json_texts.h"
#include "store/postgres_backend.h"
#include "store/record_columns.h"
#include "store/sql_write.h"
#include "store/sqlite_backend.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <atomic>
#include <functional>

namespace history {

namespace {

// Shared by all stores, which may be made on different threads, hence atomic. Each store takes the
// next number for its connection name, "history-0", then "history-1", because Qt keeps connections
// by name and a second one of the same name would replace the first.
std::atomic<int> connections_made{0};

// Local time is worked out only where a time is shown: every conversion asks the system's time zone again.
QDateTime utc_time(const QVariant& milliseconds) {
    // A NULL column converts to 0 and would come out as the start of 1970, so callers test a
    // column that may be NULL before they come here.
    return QDateTime::fromMSecsSinceEpoch(milliseconds.toLongLong(), Qt::UTC);
}

// Reads by position: the query must select record_columns first, with the time in milliseconds,
// the ISO day and the keyword at 0 to 2 and the findings from 3 on. A change in the order of those
// columns must be made here too.
SearchRecord record_from(const QSqlQuery& query, bool with_lists) {
    SearchRecord record;
    record.searched_at = utc_time(query.value(0));
    record.count_day = QDate::fromString(query.value(1).toString(), Qt::ISODate);
    record.found.keyword = query.value(2).toString();
    read_findings(query, 3, with_lists, record.found);
    return record;
}

} // namespace

// Only a busy database is worth another try; any other failure ends the attempts at once. The
// result lives outside the lambda, which itself returns just whether to retry, so the caller gets
// the outcome of the last attempt.
WriteResult open_patiently(Store& store) {
    WriteResult opened;
    retry_while_busy(default_busy_timeout_ms, [&store, &opened] {
        opened = store.open();
        // The failure may be asked for only when the opening failed, so the test of opened comes
        // first.
        return !opened && opened.failure().kind == Failure::Kind::busy;
    });
    return opened;
}

QString default_database_path() {
    const QString folder = data_folder();
    // Without a data folder the path stays empty; QDir would take an empty folder for the working
    // directory and the history would land there.
    return folder.isEmpty() ? QString() : QDir(folder).filePath(QStringLiteral("history.sqlite"));
}

Store::Store(QString path, int busy_timeout_ms, FileAccess access)
    : Store(std::make_unique<SqliteBackend>(std::move(path), busy_timeout_ms, access)) {}

Store::Store(Server server) : Store(std::make_unique<PostgresBackend>(std::move(server))) {}

// Both public constructors end here. Only the name is settled now: the connection itself is added
// in open(), so a store can be made before the disk or server is touched.
Store::Store(std::unique_ptr<Backend> backend)
    : backend_(std::move(backend)), connection_name_(QStringLiteral("history-") + QString::number(connections_made++)) {
}

// Takes the connection out of Qt's list as well, so this must run on the thread that opened it.
Store::~Store() {
    close();
}

const QString& Store::path() {
    return backend_->name();
}

bool Store::on_server() const {
    return backend_->on_server();
}

// Can be called again on an open store. The backend's preparation comes before close(), so when it
// fails an earlier connection is left as it was. After that the old connection is given up,
// whatever the outcome of the new one.
WriteResult Store::open() {
    if (std::optional<Failure> cannot = backend_->prepare_to_connect())
        return *cannot;
    // Frees the connection name for add_connection; does nothing on a store that is not open.
    close();
    int version = 0;
    std::optional<QSqlError> error;
    {
        // The handle lives in a block of its own because close(), which may be called further
        // down, removes the connection, and Qt wants no handle to it left by then.
        QSqlDatabase database = backend_->add_connection(connection_name_);
        // Set before the database is really open: the connection is already registered, and
        // close() removes it only when this flag is set. Otherwise a failed opening would leave it
        // behind.
        is_open_ = true;
        error = database.open() ? backend_->migrate(database, version) : database.lastError();
    }
    version_ = version;
    if (error)
        return failure(*error);
    // The database opened but its version is not one the backend accepts. No SQL error is
    // involved, so failure() is not there to close the connection and it is done here.
    if (std::optional<Failure> refused = backend_->refusal_of(version)) {
        close();
        return *refused;
    }
    return {};
}

WriteResult Store::append(const search::Findings& found, const QDateTime& searched_at, const Origin& origin) {
    // The two lists run in parallel: the values at an index belong to the statement at the same
    // index. Whatever adds to one must add to the other.
    QStringList statements;
    QList<QVariantList> values;
    add_search(found, searched_at, origin, statements, values);
    return write(statements, values);
}

WriteResult Store::append_all(const std::vector<ServerRecord>& records, int* added,
                              const std::function<bool()>& commit_if) {
    QStringList statements;
    QList<QVariantList> values;
    // Records with data are set aside so that the backend can insert them together; those without
    // go in as single updates, ahead of the inserts in the transaction. The pointers reach into
    // the caller's records, which outlast this call.
    std::vector<const ServerRecord*> rows;
    for (const ServerRecord& record : records) {
        if (record.found.has_row())
            rows.push_back(&record);
        else
            add_search(record.found, record.searched_at, record.origin, statements, values);
    }
    backend_->add_inserts(rows, statements, values);
    // Zeroed before the transaction, so the caller does not read an old count after a failure;
    // callers that need no count pass null.
    if (added)
        *added = 0;
    // The false keeps Qt from opening a closed connection behind the store's back: connecting is
    // for open() alone, which also checks the version.
    const std::optional<QSqlError> error =
        write_transaction(QSqlDatabase::database(connection_name_, false), backend_->begin_transaction(), statements,
                          values, {}, added, commit_if);
    return error ? WriteResult(failure(*error)) : WriteResult();
}

// A search that found no data has nothing to show or draw: it leaves no record, and marks the day of a watched
// keyword as collected.
void Store::add_search(const search::Findings& found, const QDateTime& searched_at, const Origin& origin,
                       QStringList& statements, QList<QVariantList>& values) const {
    if (!found.has_row()) {
        // The day is bound twice, to be stored and to be compared. ISO days sort as text in date
        // order, so the mark only moves forward: with day 5 stored, a late record for day 4
        // changes nothing. A keyword that is not watched has no row, and the update then touches
        // none.
        const QString day = count_day_of(searched_at).toString(Qt::ISODate);
        statements.append(QStringLiteral("UPDATE watched SET no_data_day = ? WHERE keyword = ? AND no_data_day < ?"));
        values.append(QVariantList{day, found.keyword, day});
        return;
    }
    backend_->add_insert(found, searched_at, origin, statements, values);
}

// The condition shared by counting and reading records. It starts with one that is true for every
// row, so that each further part can simply begin with AND. An empty keyword means all keywords,
// and a member the backend has no condition for does not narrow the result.
Statement Store::records_of(const QString& keyword, const QString& member) const {
    Statement where{QStringLiteral(" WHERE 1 = 1"), {}};
    if (!keyword.isEmpty()) {
        where.text += QStringLiteral(" AND keyword = ?");
        where.values.append(keyword);
    }
    if (const std::optional<Statement> by_member = backend_->records_by_member(member)) {
        where.text += by_member->text;
        where.values += by_member->values;
    }
    return where;
}

// Finds what a removal would cover before it is carried out: how many records match and the
// highest id among them, both kept in the Removal that remove() takes. With no match MAX gives
// NULL, which COALESCE turns into 0.
ReadResult<Removal> Store::removal(const QString& keyword, const QString& member) {
    Removal counted{keyword, member};
    const Statement where = records_of(keyword, member);
    // The backend's deletable() text comes last and brings no values along, so it must not contain
    // placeholders.
    const std::optional<QSqlError> error =
        read(QStringLiteral("SELECT COUNT(*), COALESCE(MAX(id), 0) FROM searches") + where.text + backend_->deletable(),
             where.values, [&counted](const QSqlQuery& row) {
                 counted.records = row.value(0).toInt();
                 counted.last_id = row.value(1).toLongLong();
             });
    return error ? ReadResult<Removal>(failure(*error)) : counted;
}

WriteResult Store::remove(const Removal& removal) {
    QStringList statements;
    QList<QVariantList> values;
    backend_->add_removal(removal, statements, values);
    return write(statements, values);
}

// Watching a keyword again is no error and keeps its first date: one watched since 100 and asked
// for at 200 stays at 100.
WriteResult Store::watch(const QString& keyword, const QDateTime& since) {
    return write(
        {QStringLiteral("INSERT INTO watched (keyword, since) VALUES (?, ?) ON CONFLICT (keyword) DO NOTHING")},
        {{keyword, since.toMSecsSinceEpoch()}});
}

// The day marked as without data goes with the row. The keyword's searches are not touched by this
// statement, and a keyword that is not watched is no error.
WriteResult Store::unwatch(const QString& keyword) {
    return write({QStringLiteral("DELETE FROM watched WHERE keyword = ?")}, {{keyword}});
}

ReadResult<std::vector<WatchedKeyword>> Store::watch_list() {
    std::vector<WatchedKeyword> watched;
    const std::optional<QSqlError> error =
        read(QStringLiteral("SELECT keyword, since, no_data_day FROM watched ORDER BY since, rowid"), {},
             [&watched](const QSqlQuery& row) {
                 watched.push_back({row.value(0).toString(), utc_time(row.value(1)), row.value(2).toString()});
             });
    return error ? ReadResult<std::vector<WatchedKeyword>>(failure(*error)) : std::move(watched);
}

// Merges another watch list into this one: each keyword keeps the earlier start and the later day
// without data. Stored with start 100 and day 3, joined with start 80 and day 2, it ends with 80
// and day 3. A keyword listed twice merges with itself, as each entry is its own statement.
WriteResult Store::join_watch_list(const std::vector<WatchedKeyword>& watched) {
    QStringList statements;
    QList<QVariantList> values;
    for (const WatchedKeyword& keyword : watched) {
        statements.append(QStringLiteral(
            "INSERT INTO watched (keyword, since, no_data_day) VALUES (?, ?, ?) ON CONFLICT (keyword) DO UPDATE"
            " SET since = CASE WHEN excluded.since < watched.since THEN excluded.since ELSE watched.since END,"
            " no_data_day = CASE WHEN excluded.no_data_day > watched.no_data_day THEN excluded.no_data_day"
            " ELSE watched.no_data_day END"));
        // A null QString would be bound as NULL. Comparisons with NULL are never true, so the
        // keyword would then drop out of watched_not_searched_on() and add_search() could no
        // longer mark its day.
        values.append({keyword.keyword, keyword.since.toMSecsSinceEpoch(),
                       keyword.no_data_day.isNull() ? QStringLiteral("") : keyword.no_data_day});
    }
    return write(statements, values);
}

// A failed query is passed on as a failure and not as "not watched".
ReadResult<bool> Store::is_watched(const QString& keyword) {
    ReadResult<QStringList> found =
        keyword_column(QStringLiteral("SELECT keyword FROM watched WHERE keyword = ?"), {keyword});
    return found.ok() ? ReadResult<bool>(!found.rows().isEmpty()) : ReadResult<bool>(found.failure());
}

ReadResult<QStringList> Store::watched_keywords() {
    return keyword_column(QStringLiteral("SELECT keyword FROM watched ORDER BY since, rowid"), {});
}

// The days table keeps a keyword's last search of each day by the day its counts describe: the day before the
// search; no_data_day too.
ReadResult<QStringList> Store::watched_not_searched_on(const QDate& day) {
    // Asked about the 10th, this looks for the 9th. A keyword is left out if either its mark or a
    // row in days has that day, so one that was searched without result is not searched again.
    const QString count_day = day.addDays(-1).toString(Qt::ISODate);
    return keyword_column(QStringLiteral("SELECT keyword FROM watched WHERE no_data_day <> ? AND NOT EXISTS"
                                         " (SELECT 1 FROM days WHERE days.keyword = watched.keyword"
                                         " AND days.count_day = ?) ORDER BY since, rowid"),
                          {count_day, count_day});
}

// Takes the first column of each row, in the order the statement gives.
ReadResult<QStringList> Store::keyword_column(const QString& statement, const QVariantList& values) {
    QStringList keywords;
    const std::optional<QSqlError> error =
        read(statement, values, [&keywords](const QSqlQuery& row) { keywords.append(row.value(0).toString()); });
    return error ? ReadResult<QStringList>(failure(*error)) : std::move(keywords);
}

// Runs all statements as one transaction, so an edit made of several steps is kept whole or not at
// all. An error goes through failure(), which may close the connection.
WriteResult Store::write(const QStringList& statements, const QList<QVariantList>& values,
                         const std::function<bool(QSqlQuery&)>& skip) {
    const std::optional<QSqlError> error = write_transaction(QSqlDatabase::database(connection_name_, false),
                                                             backend_->begin_transaction(), statements, values, skip);
    return error ? WriteResult(failure(*error)) : WriteResult();
}

ReadResult<std::vector<KeywordSummary>> Store::keywords(const QString& member) {
    // The latest figures are the service's, the same for everyone.
    const std::optional<Statement> by_member = backend_->keywords_by_member(member);
    // Either the table itself or the backend's selection for one member. That text stands right
    // after FROM and must go by the name keywords, with the columns keyword, records and
    // last_search, as the joins and the select list refer to them.
    const QString counted = by_member ? by_member->text : QStringLiteral("keywords");
    // Watched keywords never searched are added with no records, a NULL last search and zero
    // figures. The seven columns must match those of the main select in number and order. For a
    // single member they are left out.
    const QString unsearched = by_member ? QString()
                                         : QStringLiteral(" UNION ALL SELECT keyword, 0, NULL, 1, 0, 0, 0 FROM watched"
                                                          " WHERE keyword NOT IN (SELECT keyword FROM keywords)");
    std::vector<KeywordSummary> summaries;
    // The join takes only the newest day of each keyword, so a keyword gives one row however long
    // its history is. ORDER BY 1 sorts the whole union by keyword.
    const std::optional<QSqlError> error = read(
        QStringLiteral("SELECT keywords.keyword, records, last_search,"
                       " CASE WHEN watched.keyword IS NULL THEN 0 ELSE 1 END, days.total_count, days.biz_count,"
                       " CASE WHEN days.opportunity THEN 1 ELSE 0 END FROM ") +
            counted +
            QStringLiteral(" LEFT JOIN watched ON watched.keyword = keywords.keyword LEFT JOIN days"
                           " ON days.keyword = keywords.keyword AND days.count_day ="
                           " (SELECT MAX(count_day) FROM days WHERE keyword = keywords.keyword)") +
            unsearched + QStringLiteral(" ORDER BY 1"),
        by_member ? by_member->values : QVariantList{}, [&summaries](const QSqlQuery& row) {
            // A keyword without searches gets an invalid QDateTime here, not a date in 1970.
            summaries.push_back({row.value(0).toString(), row.value(1).toInt(),
                                 row.value(2).isNull() ? QDateTime() : utc_time(row.value(2)), row.value(3).toBool(),
                                 row.value(4).toInt(), row.value(5).toInt(), row.value(6).toBool()});
        });
    return error ? ReadResult<std::vector<KeywordSummary>>(failure(*error)) : std::move(summaries);
}

namespace {

// A LIKE pattern that finds `text` anywhere, its wildcards taken as they are.
QString contains_pattern(const QString& text) {
    // The escape sign is doubled first; done last, it would also double the signs just put before
    // the wildcards. "5%_!" becomes "%5!%!_!!%". The LIKE this is bound to must name ! as its
    // escape character.
    QString escaped = text;
    escaped.replace(u'!', QStringLiteral("!!")).replace(u'%', QStringLiteral("!%")).replace(u'_', QStringLiteral("!_"));
    return u'%' + escaped + u'%';
}

} // namespace

// A scan of the keywords table: at a hundred thousand keywords it takes a few milliseconds, where an index that
// finds a text inside keywords would cost every record written. The list is ordered by its primary key, so a page
// reads only its own rows.
QString Store::kept_keywords(const KeywordQuery& query, const QString& extra, const QVariant& extra_value,
                             Columns columns, QVariantList& values, int page_end) const {
    // Builds the filter for one column and, on the way, appends its values. It must therefore be
    // called once for each place its text is used, in the order those places stand in the
    // statement. The %1 in the extra condition is replaced by the column.
    const auto kept = [&](const QString& column) {
        QString condition = QStringLiteral("1 = 1");
        if (!query.contains.isEmpty()) {
            condition += QStringLiteral(" AND ") + backend_->contains(column);
            values.append(contains_pattern(query.contains));
        }
        if (!extra.isEmpty()) {
            condition += QStringLiteral(" AND ") + extra.arg(column);
            values.append(extra_value);
        }
        return condition;
    };
    const bool summaries = columns == summary_columns;
    // For a member's list the backend writes the whole query; it is given kept so that the same
    // filters apply and their values land in the same list.
    if (std::optional<QString> by_member = backend_->kept_keywords_by_member(query, summaries, kept, values))
        return *by_member;
    // The left join keeps watched keywords that have no records, which then show 0 instead of
    // NULL.
    if (query.watched_only)
        return QStringLiteral("SELECT watched.keyword") +
               (summaries ? QStringLiteral(", COALESCE(records, 0), last_search, 1") : QString()) +
               QStringLiteral(" FROM watched LEFT JOIN keywords ON keywords.keyword = watched.keyword WHERE ") +
               kept(QStringLiteral("watched.keyword"));
    // The keywords with records, then the watched ones without. Without a filter, a page's keywords with records
    // are read in order from the primary key up to the page's end, instead of all of them sorted.
    QString searched =
        summaries ? QStringLiteral("SELECT keywords.keyword, records, last_search, CASE WHEN watched.keyword IS NULL"
                                   " THEN 0 ELSE 1 END FROM keywords LEFT JOIN watched"
                                   " ON watched.keyword = keywords.keyword WHERE ")
                  : QStringLiteral("SELECT keyword FROM keywords WHERE ");
    searched += kept(QStringLiteral("keywords.keyword"));
    // For rows 40 to 59 the end is 60: merging in unsearched keywords can only push the others
    // further back, so the first 60 with records are enough. The caller must still sort and cut
    // the union. The limit sits in a subquery because ORDER BY and LIMIT cannot stand directly
    // before UNION. A negative end means no limit.
    if (page_end >= 0 && query.contains.isEmpty()) {
        searched = QStringLiteral("SELECT * FROM (") + searched +
                   QStringLiteral(" ORDER BY keywords.keyword LIMIT ?) AS searched");
        // Bound after the first filter's values and before the second filter's, as the LIMIT
        // stands between them.
        values.append(page_end);
    }
    // NOT EXISTS keeps the halves apart, so UNION ALL yields no keyword twice. The cast is needed
    // because PostgreSQL takes a bare NULL inside a subquery for text, which does not unite with
    // the number in last_search.
    return searched +
           (summaries ? QStringLiteral(" UNION ALL SELECT * FROM (SELECT keyword, 0, CAST(NULL AS BIGINT), 1")
                      : QStringLiteral(" UNION ALL SELECT * FROM (SELECT keyword")) +
           QStringLiteral(" FROM watched WHERE NOT EXISTS (SELECT 1 FROM keywords WHERE keywords.keyword ="
                          " watched.keyword) AND ") +
           kept(QStringLiteral("watched.keyword")) + QStringLiteral(") AS unsearched");
}

// VACUUM INTO is SQLite's own and writes a compact copy; it fails if the target already exists
// with content. It cannot run inside a transaction, so it goes through read() although it gives no
// rows.
WriteResult Store::copy_to(const QString& copy) {
    const std::optional<QSqlError> error = read(QStringLiteral("VACUUM INTO ?"), {copy}, [](const QSqlQuery&) {});
    return error ? WriteResult(failure(*error)) : WriteResult();
}

// Gives 0 when the statement finds no row, which record_count() relies on for a keyword without
// records.
ReadResult<int> Store::number(const QString& statement, const QVariantList& values) {
    int found = 0;
    const std::optional<QSqlError> error =
        read(statement, values, [&found](const QSqlQuery& row) { found = row.value(0).toInt(); });
    return error ? ReadResult<int>(failure(*error)) : found;
}

ReadResult<int> Store::keyword_count(const KeywordQuery& query) {
    QVariantList values;
    const QString kept = kept_keywords(query, {}, {}, keyword_only, values);
    return number(QStringLiteral("SELECT COUNT(*) FROM (") + kept + QStringLiteral(") AS kept"), values);
}

// Sorting happens over the whole union, then count and offset are bound last, matching LIMIT and
// OFFSET at the end. An offset past the end gives an empty page. The day's figures are not read
// here, unlike in keywords().
ReadResult<std::vector<KeywordSummary>> Store::keyword_page(const KeywordQuery& query, int offset, int count) {
    QVariantList values;
    const QString kept = kept_keywords(query, {}, {}, summary_columns, values, offset + count);
    values << count << offset;
    std::vector<KeywordSummary> summaries;
    const std::optional<QSqlError> error =
        read(kept + QStringLiteral(" ORDER BY 1 LIMIT ? OFFSET ?"), values, [&summaries](const QSqlQuery& row) {
            summaries.push_back({row.value(0).toString(), row.value(1).toInt(),
                                 row.value(2).isNull() ? QDateTime() : utc_time(row.value(2)), row.value(3).toBool()});
        });
    return error ? ReadResult<std::vector<KeywordSummary>>(failure(*error)) : std::move(summaries);
}

// The zero-based row of a keyword in the list that keyword_page() shows, or -1 if it is empty or
// filtered out. The row is the number of kept keywords that sort before it: in a, b, c the keyword
// c has row 2. The database does the comparing, so the result follows its sort order and not Qt's.
ReadResult<int> Store::keyword_row(const KeywordQuery& query, const QString& keyword) {
    if (keyword.isEmpty())
        return -1;
    QVariantList values;
    QString kept = kept_keywords(query, QStringLiteral("%1 = ?"), keyword, keyword_only, values);
    // Asked first because the count of smaller keywords alone cannot tell whether the keyword
    // itself is in the list.
    const ReadResult<int> found =
        number(QStringLiteral("SELECT COUNT(*) FROM (") + kept + QStringLiteral(") AS kept"), values);
    if (!found.ok() || found.rows() == 0)
        return found.ok() ? ReadResult<int>(-1) : found;
    // kept_keywords() only appends, so the first query's values would otherwise shift those of the
    // second.
    values.clear();
    kept = kept_keywords(query, QStringLiteral("%1 < ?"), keyword, keyword_only, values);
    return number(QStringLiteral("SELECT COUNT(*) FROM (") + kept + QStringLiteral(") AS kept"), values);
}

ReadResult<TeamRights> Store::rights() {
    const std::optional<Statement> asked = backend_->rights();
    // A backend without a question to ask gives default rights, and no connection is needed for
    // that.
    if (!asked)
        return TeamRights{};
    TeamRights rights;
    const std::optional<QSqlError> error = read(asked->text, asked->values, [&rights](const QSqlQuery& row) {
        rights = {row.value(0).toString(), row.value(1).toBool()};
    });
    return error ? ReadResult<TeamRights>(failure(*error)) : rights;
}

// Gives an empty list, not a failure, where the backend has no members to ask for.
ReadResult<std::vector<Member>> Store::members() {
    const std::optional<Statement> asked = backend_->members();
    std::vector<Member> members;
    const std::optional<QSqlError> error =
        asked ? read(asked->text, asked->values,
                     [&members](const QSqlQuery& row) {
                         members.push_back({row.value(0).toString(), row.value(1).toString()});
                     })
              : std::nullopt;
    return error ? ReadResult<std::vector<Member>>(failure(*error)) : std::move(members);
}

namespace {

// The name each word list is kept under.
struct ListName {
    const char* name;
    roots::WordList list;
};
// These names are stored in the rows and used for writing and reading alike. Changing one would
// cut off the words already saved under it, and a new list needs an entry here to be kept.
constexpr ListName list_names[] = {{"excluded", roots::WordList::excluded},
                                   {"user_words", roots::WordList::user_words},
                                   {"groups", roots::WordList::groups}};

QString name_of(roots::WordList list) {
    for (const ListName& name : list_names)
        if (name.list == list)
            return QString::fromLatin1(name.name);
    return {};
}

// The statements of an edit, with their values. A word is added after the last of its list; two added at once on a
// server may share a place, and sort by their text. A place is taken by numbering the others around it.
void add_edit(const roots::WordEdit& edit, QStringList& statements, QList<QVariantList>& values) {
    const QString list = name_of(edit.list);
    switch (edit.kind) {
    case roots::WordEdit::Kind::add:
        // MAX without rows is NULL, so the first word of a list gets 0; after positions 0, 1 and 4
        // the next is 5. A word already there keeps its place. The casts tell PostgreSQL the types
        // of bare parameters in a select list.
        statements.append(
            QStringLiteral("INSERT INTO word_lists (list, word, position)"
                           " SELECT CAST(? AS TEXT), CAST(? AS TEXT), COALESCE(MAX(position) + 1, 0) FROM word_lists"
                           " WHERE list = ?"
                           " ON CONFLICT (list, word) DO NOTHING"));
        values.append({list, edit.word, list});
        return;
    case roots::WordEdit::Kind::remove:
        // The gap left in the positions does no harm, since only their order counts.
        statements.append(QStringLiteral("DELETE FROM word_lists WHERE list = ? AND word = ?"));
        values.append({list, edit.word});
        return;
    case roots::WordEdit::Kind::place:
        // Moving d to place 1 in a, b, c, d numbers the others a 0, b 1, c 2 and shifts those from
        // 1 on, giving a 0, b 2, c 3. The second statement then puts d at 1: a, d, b, c. Gaps and
        // shared positions disappear in the renumbering.
        statements.append(QStringLiteral(
            "UPDATE word_lists SET position = CASE WHEN ranked.place >= ? THEN ranked.place + 1 ELSE ranked.place END"
            " FROM (SELECT word, ROW_NUMBER() OVER (ORDER BY position, word) - 1 AS place FROM word_lists"
            " WHERE list = ? AND word <> ?) AS ranked WHERE word_lists.list = ? AND word_lists.word = ranked.word"));
        values.append({edit.place, list, edit.word, list});
        statements.append(QStringLiteral("UPDATE word_lists SET position = ? WHERE list = ? AND word = ?"));
        values.append({edit.place, list, edit.word});
        return;
    }
}

} // namespace

ReadResult<roots::WordLists> Store::word_lists() {
    roots::WordLists lists;
    const std::optional<QSqlError> error =
        read(QStringLiteral("SELECT list, word FROM word_lists ORDER BY list, position, word"), {},
             [&lists](const QSqlQuery& row) {
                 const QString list = row.value(0).toString();
                 // Rows under a name that is not in list_names are passed over without an error.
                 for (const ListName& name : list_names)
                     if (list == QLatin1String(name.name))
                         roots::words_of(lists, name.list).append(row.value(1).toString());
             });
    return error ? ReadResult<roots::WordLists>(failure(*error)) : std::move(lists);
}

// The edits run in the order given within one transaction, so a word can be added and then placed
// in the same call.
WriteResult Store::edit_word_lists(const std::vector<roots::WordEdit>& edits) {
    QStringList statements;
    QList<QVariantList> values;
    for (const roots::WordEdit& edit : edits)
        add_edit(edit, statements, values);
    return write(statements, values);
}

ReadResult<std::vector<SearchRecord>> Store::records(const QString& keyword) {
    const QString where = keyword.isEmpty() ? QString() : QStringLiteral(" WHERE keyword = ?");
    return select(QStringLiteral("SELECT ") + record_columns + QStringLiteral(" FROM searches") + where +
                      QStringLiteral(" ORDER BY searched_at, id"),
                  keyword.isEmpty() ? QVariantList{} : QVariantList{keyword}, with_lists);
}

// Reads the table in portions: the id of the last pair is passed as the next call's start. Records
// added meanwhile do not shift the portions, as they would with an offset.
ReadResult<std::vector<std::pair<qint64, SearchRecord>>> Store::records_after(qint64 after, int count) {
    std::vector<std::pair<qint64, SearchRecord>> records;
    const std::optional<QSqlError> error =
        read(QStringLiteral("SELECT ") + record_columns +
                 QStringLiteral(", id FROM searches WHERE id > ? ORDER BY id LIMIT ?"),
             {after, count}, [&records](const QSqlQuery& row) {
                 // The id follows the columns of record_columns, which take up 0 to 12. Adding a
                 // column there moves this index.
                 records.emplace_back(row.value(13).toLongLong(), record_from(row, true));
             });
    return error ? ReadResult<std::vector<std::pair<qint64, SearchRecord>>>(failure(*error)) : std::move(records);
}

ReadResult<qint64> Store::total_records() {
    qint64 total = 0;
    const std::optional<QSqlError> error = read(QStringLiteral("SELECT COUNT(*) FROM searches"), {},
                                                [&total](const QSqlQuery& row) { total = row.value(0).toLongLong(); });
    return error ? ReadResult<qint64>(failure(*error)) : total;
}

// Hands records over one at a time, oldest first, without gathering them in memory. The callback
// returns false to stop, and that record is not counted: refusing the third gives 2.
ReadResult<int> Store::each_record(const QString& keyword, const QString& member,
                                   const std::function<bool(const SearchRecord&)>& take) {
    const Statement where = records_of(keyword, member);
    int taken = 0;
    bool taking = true;
    const std::optional<QSqlError> error =
        read(QStringLiteral("SELECT ") + record_columns + QStringLiteral(" FROM searches") + where.text +
                 QStringLiteral(" ORDER BY searched_at, id"),
             where.values, [&](const QSqlQuery& row) {
                 // read() cannot be broken off, so the remaining rows are still stepped through,
                 // but they are no longer converted or handed over.
                 if (taking && (taking = take(record_from(row, true))))
                     ++taken;
             });
    return error ? ReadResult<int>(failure(*error)) : taken;
}

// The id settles the order of searches made at the same moment, so that pages neither repeat nor
// skip one. An empty keyword does not stand for all keywords here, as it does in records().
ReadResult<std::vector<SearchRecord>> Store::newest_records(const QString& keyword, int offset, int count,
                                                            const QString& member) {
    const std::optional<Statement> by_member = backend_->records_by_member(member);
    QVariantList values{keyword};
    if (by_member)
        values += by_member->values;
    values << count << offset;
    return select(QStringLiteral("SELECT ") + record_columns + QStringLiteral(" FROM searches WHERE keyword = ?") +
                      (by_member ? by_member->text : QString()) +
                      QStringLiteral(" ORDER BY searched_at DESC, id DESC LIMIT ? OFFSET ?"),
                  values, with_lists);
}

ReadResult<int> Store::record_count(const QString& keyword, const QString& member) {
    if (const std::optional<Statement> by_member = backend_->record_count_by_member(keyword, member))
        return number(by_member->text, by_member->values);
    // The count is read ready-made from the keywords table, not by counting the searches.
    return number(QStringLiteral("SELECT records FROM keywords WHERE keyword = ?"), {keyword});
}

// Only the columns drawn: the chart of a long history reads a thousand days each time its dialog opens.
ReadResult<std::vector<TrendPoint>> Store::trend(const QString& keyword, const QString& member) {
    // A backend's own statement for a member must give the same four columns in the same order, as
    // both are read by the same code below.
    std::optional<Statement> statement = backend_->trend_by_member(keyword, member);
    if (!statement)
        statement = Statement{QStringLiteral("SELECT count_day, total_count, biz_count, opportunity FROM days"
                                             " WHERE keyword = ? ORDER BY count_day"),
                              {keyword}};
    std::vector<TrendPoint> days;
    const std::optional<QSqlError> error = read(statement->text, statement->values, [&days](const QSqlQuery& row) {
        const QDate day = QDate::fromString(row.value(0).toString(), Qt::ISODate);
        if (day.isValid())
            days.push_back({day, row.value(1).toInt(), row.value(2).toInt(), row.value(3).toBool()});
    });
    return error ? ReadResult<std::vector<TrendPoint>>(failure(*error)) : std::move(days);
}

ReadResult<std::vector<SearchRecord>> Store::select(const QString& statement, const QVariantList& values, Lists lists) {
    std::vector<SearchRecord> records;
    const std::optional<QSqlError> error = read(statement, values, [&records, lists](const QSqlQuery& row) {
        records.push_back(record_from(row, lists == with_lists));
    });
    return error ? ReadResult<std::vector<SearchRecord>>(failure(*error)) : std::move(records);
}

// Rows are handed over while the query runs, so the callback must copy what it needs. An error can
// come after some rows were taken; callers then drop what they gathered. The query ends with this
// function, before a caller's failure() may remove the connection it uses.
std::optional<QSqlError> Store::read(const QString& statement, const QVariantList& values,
                                     const std::function<void(const QSqlQuery& row)>& take_row) {
    // An earlier failure may have closed the store; this answers with a connection error instead
    // of asking Qt for a connection that is gone.
    if (!is_open_)
        return QSqlError(QString(), QStringLiteral("连接已关闭"), QSqlError::ConnectionError);
    QSqlQuery query(QSqlDatabase::database(connection_name_, false));
    // Lets Qt drop each row once it is passed, so a long history is not held in memory by the
    // query as well.
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        return query.lastError();
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        return query.lastError();
    while (query.next())
        take_row(query);
    // A step that fails part way (a damaged page, say) ends next() as the end of the rows would.
    if (query.lastError().isValid())
        return query.lastError();
    return std::nullopt;
}

// What was sent and not what connects is wrong: the transaction is undone and the connection can go on.
Failure Store::failure(const QSqlError& error) {
    // Every other kind closes the store, a busy database included, so is_open() turns false and
    // the reader's next job opens it afresh.
    Failure failed = backend_->failure(error);
    if (failed.kind != Failure::Kind::unfit_record)
        close();
    return failed;
}

// May be called any number of times, as open(), failure() and the destructor all do so without
// checking first.
void Store::close() {
    if (!is_open_)
        return;
    is_open_ = false;
    // The handle is a temporary that is gone at the end of this statement, before removeDatabase()
    // runs; kept in a variable, it would still be in use then.
    QSqlDatabase::database(connection_name_, false).close();
    QSqlDatabase::removeDatabase(connection_name_);
}

} // namespace history
