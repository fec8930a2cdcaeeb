/*
 * Stores a long-tail mining run as one row in mining_runs and one row per keyword in
 * mining_keywords, where `searched` tells a finished keyword from one still waiting. Beginning a
 * run clears both tables, recording a search fills in its keyword's row and appends what it
 * queued, and an interrupted run is rebuilt by reading the rows back by position. Writers build a
 * list of statements and a matching list of bindings and pass both to write() in one call.
 */
#include "history/history_store.h"

#include "history/json_texts.h"
#include "history/sql_write.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace history {

namespace {

// Qt binds a null text as NULL, which the NOT NULL columns refuse: a seed has no source, an unknown keyword no
// counts.
QString text(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

// With no run kept, MAX(id) is NULL and a comparison with it matches no row, so the statements
// built on it then change nothing.
const QString last_run = QStringLiteral("(SELECT MAX(id) FROM mining_runs)");

// Appends keywords of one level and source, a JSON array of texts, after the last of the run's queue: one
// statement however many a search queued.
const QString queue_statement =
    QStringLiteral("INSERT INTO mining_keywords (run, position, keyword, level, source) SELECT kept.id,"
                   " (SELECT COALESCE(MAX(position), -1) + 1 FROM mining_keywords WHERE run = kept.id) + listed.key,"
                   " listed.value, ?, ? FROM mining_runs AS kept, json_each(?) AS listed WHERE kept.id = ") +
    last_run;

// Joins only neighbours that share level and source, so the queue keeps its order: levels 1, 1, 2,
// 1 from one source become three statements, not two.
void add_queued(const std::vector<collect::QueuedKeyword>& queued, QStringList& statements,
                QList<QVariantList>& values) {
    for (auto first = queued.begin(); first != queued.end();) {
        QStringList keywords;
        auto next = first;
        for (; next != queued.end() && next->level == first->level && next->source == first->source; ++next)
            keywords.append(next->keyword);
        // Array keys count from 0 and are added to the next free position: three keywords in an
        // empty queue get 0, 1 and 2, and the next group starts at 3.
        statements.append(queue_statement);
        values.append({first->level, text(first->source), to_json(keywords)});
        first = next;
    }
}

collect::MinedKeyword mined_from(const QSqlQuery& row) {
    collect::MinedKeyword mined;
    mined.level = row.value(1).toInt();
    mined.source = row.value(2).toString();
    mined.found.keyword = row.value(0).toString();
    // Column 4 is `total`, just past `searched`, in the SELECT of unfinished_mining(); reordering
    // that list breaks the indexes here.
    read_findings(row, 4, true, mined.found);
    return mined;
}

} // namespace

Written Store::begin_mining(const collect::MiningState& run, const QDateTime& started_at) {
    const collect::MiningSettings& settings = run.settings;
    QStringList statements{QStringLiteral("DELETE FROM mining_keywords"), QStringLiteral("DELETE FROM mining_runs"),
                           QStringLiteral("INSERT INTO mining_runs (started_at, seeds, depth, keyword_limit, pause_ms)"
                                          " VALUES (?, ?, ?, ?, ?)")};
    // One entry per statement, in the same order; the two empty ones belong to the DELETEs, which
    // bind nothing.
    QList<QVariantList> values{{},
                               {},
                               {started_at.toMSecsSinceEpoch(), to_json(settings.seeds), settings.depth,
                                settings.keyword_limit, settings.pause_milliseconds}};
    // Has to follow the INSERT of the run, because the queue statements look up the newest id when
    // they execute.
    add_queued({run.queue.begin(), run.queue.end()}, statements, values);
    return write(statements, values);
}

Written Store::record_mining(const collect::MinedKeyword& searched, const std::vector<collect::QueuedKeyword>& queued) {
    const search::Findings& found = searched.found;
    QStringList statements{
        QStringLiteral("UPDATE mining_keywords SET searched = 1, total = ?, biz = ?, verdict = ?, opportunity = ?,"
                       " total_count = ?, biz_count = ?, similar = ?, exact = ?, regions = ?, volumes = ?"
                       " WHERE run = ") +
        last_run + QStringLiteral(" AND keyword = ?")};
    // Ten columns in the order of the SET list, then the keyword for the WHERE clause.
    QList<QVariantList> values{{text(found.total), text(found.biz), text(found.verdict), found.opportunity,
                                found.total_count, found.biz_count, to_json(found.similar), to_json(found.exact),
                                to_json(found.regions), to_json(found.volumes), text(found.keyword)}};
    add_queued(queued, statements, values);
    return write(statements, values);
}

Written Store::finish_mining() {
    return write({QStringLiteral("UPDATE mining_runs SET finished = 1 WHERE id = ") + last_run}, {});
}

// Considers the newest run alone; a finished one, or none at all, gives an empty optional rather
// than a failure.
Outcome<std::optional<collect::MiningState>> Store::unfinished_mining() {
    std::optional<collect::MiningState> run;
    std::optional<QSqlError> error = read(
        QStringLiteral("SELECT seeds, depth, keyword_limit, pause_ms FROM mining_runs WHERE finished = 0 AND id = ") +
            last_run,
        {}, [&run](const QSqlQuery& row) {
            run = collect::MiningState{
                {from_json(row.value(0).toString()), row.value(1).toInt(), row.value(2).toInt(), row.value(3).toInt()},
                {},
                {}};
        });
    // Skipped without a run, since the row callback below dereferences it.
    if (!error && run)
        error =
            read(QStringLiteral("SELECT keyword, level, source, searched, total, biz, verdict, opportunity,"
                                " total_count, biz_count, similar, exact, regions, volumes FROM mining_keywords"
                                " WHERE run = ") +
                     last_run + QStringLiteral(" ORDER BY position"),
                 {}, [&run](const QSqlQuery& row) {
                     if (row.value(3).toBool())
                         run->mined.push_back(mined_from(row));
                     else
                         run->queue.push_back({row.value(0).toString(), row.value(1).toInt(), row.value(2).toString()});
                 });
    // An error in either read discards what was already gathered, so a half-read run is not handed
    // out.
    return error ? Outcome<std::optional<collect::MiningState>>(failure(*error)) : std::move(run);
}

} // namespace history
