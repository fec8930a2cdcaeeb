#include "store/history_store.h"

#include "store/json_texts.h"
#include "store/sql_write.h"

#include <QSqlDatabase>
#include <QSqlQuery>

// A mining run is kept in a SQLite file, also with a team's server (mining_run_path): these statements are
// SQLite's, and no other back end is asked for them.

namespace history {

namespace {

// Qt binds a null text as NULL, which the NOT NULL columns refuse: a seed has no source, an unknown keyword no
// counts.
QString text(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

// Appends keywords of one level and source, a JSON array of texts, after the last of the run's queue: one
// statement however many a search queued. `run` is the SQL that gives the run's id.
QString queue_statement(const QString& run) {
    return QStringLiteral("INSERT INTO mining_keywords (run, position, keyword, level, source) SELECT kept.id,"
                          " (SELECT COALESCE(MAX(position), -1) + 1 FROM mining_keywords WHERE run = kept.id)"
                          " + listed.key, listed.value, ?, ?"
                          " FROM mining_runs AS kept, json_each(?) AS listed WHERE kept.id = ") +
           run;
}

void add_queued(const std::vector<collect::QueuedKeyword>& queued, const QString& run, const QVariant& run_id,
                QStringList& statements, QList<QVariantList>& values) {
    for (auto first = queued.begin(); first != queued.end();) {
        QStringList keywords;
        auto next = first;
        for (; next != queued.end() && next->level == first->level && next->source == first->source; ++next)
            keywords.append(next->keyword);
        statements.append(queue_statement(run));
        QVariantList bound{first->level, text(first->source), to_json(keywords)};
        if (run_id.isValid())
            bound.append(run_id);
        values.append(bound);
        first = next;
    }
}

collect::MinedKeyword mined_from(const QSqlQuery& row) {
    collect::MinedKeyword mined;
    mined.level = row.value(1).toInt();
    mined.source = row.value(2).toString();
    mined.found.keyword = row.value(0).toString();
    read_findings(row, 4, true, mined.found);
    return mined;
}

// Whether the run is unfinished, with as many keywords searched as the mark says. A failed query says yes: the
// write's own statements then fail and tell why.
bool is_as_marked(QSqlQuery& query, const MiningRunMark& run) {
    if (!query.prepare(QStringLiteral("SELECT COUNT(*) FROM mining_runs WHERE id = ? AND finished = 0 AND"
                                      " (SELECT COUNT(*) FROM mining_keywords WHERE run = ? AND searched = 1) = ?")))
        return true;
    query.addBindValue(run.id);
    query.addBindValue(run.id);
    query.addBindValue(run.searched);
    return !query.exec() || !query.next() || query.value(0).toInt() == 1;
}

} // namespace

// The new run is inserted before the old one is deleted, so that its id is one no run had: a journal still holding
// the old run's mark finds it gone rather than taking the new one for its own.
ReadResult<MiningRunMark> Store::begin_mining(const collect::MiningState& run, const QDateTime& started_at) {
    const collect::MiningSettings& settings = run.settings;
    const QString new_run = QStringLiteral("last_insert_rowid()");
    QStringList statements{QStringLiteral("INSERT INTO mining_runs (started_at, seeds, depth, keyword_limit, pause_ms)"
                                          " VALUES (?, ?, ?, ?, ?)"),
                           QStringLiteral("DELETE FROM mining_keywords WHERE run <> ") + new_run,
                           QStringLiteral("DELETE FROM mining_runs WHERE id <> ") + new_run};
    QList<QVariantList> values{{started_at.toMSecsSinceEpoch(), to_json(settings.seeds), settings.depth,
                                settings.keyword_limit, settings.pause_milliseconds},
                               {},
                               {}};
    add_queued({run.queue.begin(), run.queue.end()}, new_run, {}, statements, values);
    if (const WriteResult begun = write(statements, values); !begun)
        return begun.failure();
    // This connection's last insert with a rowid, whatever other connections have done since.
    MiningRunMark mark;
    mark.started_at = started_at.toMSecsSinceEpoch();
    const std::optional<QSqlError> error = read(QStringLiteral("SELECT last_insert_rowid()"), {},
                                                [&mark](const QSqlQuery& row) { mark.id = row.value(0).toLongLong(); });
    return error ? ReadResult<MiningRunMark>(failure(*error)) : mark;
}

namespace {

// The statements that mark the keyword searched in the run and queue what its search found.
void add_advance(const MiningRunMark& run, const collect::MinedKeyword& searched,
                 const std::vector<collect::QueuedKeyword>& queued, QStringList& statements,
                 QList<QVariantList>& values) {
    const search::Findings& found = searched.found;
    statements.append(
        QStringLiteral("UPDATE mining_keywords SET searched = 1, total = ?, biz = ?, verdict = ?, opportunity = ?,"
                       " total_count = ?, biz_count = ?, similar = ?, exact = ?, regions = ?, volumes = ?"
                       " WHERE run = ? AND keyword = ?"));
    values.append(QVariantList{text(found.total), text(found.biz), text(found.verdict), found.opportunity,
                               found.total_count, found.biz_count, to_json(found.similar), to_json(found.exact),
                               to_json(found.regions), to_json(found.volumes), run.id, text(found.keyword)});
    add_queued(queued, QStringLiteral("?"), run.id, statements, values);
}

} // namespace

WriteResult Store::record_mining(MiningRunMark& run, const collect::MinedKeyword& searched,
                                 const std::vector<collect::QueuedKeyword>& queued, const QDateTime& searched_at) {
    QStringList search_statements;
    QList<QVariantList> search_values;
    add_search(searched.found, searched_at, {}, search_statements, search_values);
    QStringList statements = search_statements;
    QList<QVariantList> values = search_values;
    add_advance(run, searched, queued, statements, values);
    const WriteResult written = write_to_run(run, statements, values);
    if (written)
        ++run.searched;
    if (!written.was_run_replaced())
        return written;
    const WriteResult search_only = write(search_statements, search_values);
    return search_only ? written : search_only;
}

WriteResult Store::advance_mining(MiningRunMark& run, const collect::MinedKeyword& searched,
                                  const std::vector<collect::QueuedKeyword>& queued) {
    QStringList statements;
    QList<QVariantList> values;
    add_advance(run, searched, queued, statements, values);
    const WriteResult written = write_to_run(run, statements, values);
    if (written)
        ++run.searched;
    return written;
}

WriteResult Store::finish_mining(const MiningRunMark& run) {
    return write_to_run(run, {QStringLiteral("UPDATE mining_runs SET finished = 1 WHERE id = ?")}, {{run.id}});
}

WriteResult Store::write_to_run(const MiningRunMark& run, const QStringList& statements,
                                const QList<QVariantList>& values) {
    bool replaced = false;
    const WriteResult written = write(statements, values, [&run, &replaced](QSqlQuery& query) {
        replaced = !is_as_marked(query, run);
        return replaced;
    });
    return written && replaced ? WriteResult::run_replaced() : written;
}

ReadResult<std::optional<KeptMiningRun>> Store::unfinished_mining() {
    std::optional<KeptMiningRun> run;
    std::optional<QSqlError> error =
        read(QStringLiteral("SELECT id, seeds, depth, keyword_limit, pause_ms, started_at FROM mining_runs"
                            " WHERE id = (SELECT MAX(id) FROM mining_runs) AND finished = 0"),
             {}, [&run](const QSqlQuery& row) {
                 run = KeptMiningRun{{row.value(0).toLongLong(), 0, row.value(5).toLongLong()},
                                     {{from_json(row.value(1).toString()), row.value(2).toInt(), row.value(3).toInt(),
                                       row.value(4).toInt()},
                                      {},
                                      {}}};
             });
    if (!error && run)
        error = read(
            QStringLiteral("SELECT keyword, level, source, searched, total, biz, verdict, opportunity,"
                           " total_count, biz_count, similar, exact, regions, volumes FROM mining_keywords"
                           " WHERE run = ? ORDER BY position"),
            {run->mark.id}, [&run](const QSqlQuery& row) {
                collect::MiningState& state = run->state;
                if (row.value(3).toBool())
                    state.mined.push_back(mined_from(row));
                else
                    state.queue.push_back({row.value(0).toString(), row.value(1).toInt(), row.value(2).toString()});
            });
    if (run)
        run->mark.searched = int(run->state.mined.size());
    return error ? ReadResult<std::optional<KeptMiningRun>>(failure(*error)) : std::move(run);
}

} // namespace history
