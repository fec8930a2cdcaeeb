// Which run collects a watched keyword of the day: on a team's server the members' daily tasks start together,
// and each would otherwise search the whole watch list. A run claims a keyword just before searching it; the
// claim holds for a few minutes, long enough for the search and its record to reach the server, and not so long
// that a task that died keeps the keyword from the others for the rest of the day. A search that fails gives its
// claim up. In a file, one person's, a keyword is only to be searched while it is still to be collected.
#include "store/history_store.h"

namespace history {

namespace {

constexpr int claim_minutes = 15;

// A team's members may live a day apart: claims of the days before are kept a little longer than the day.
constexpr int claim_days_kept = 2;

// The keyword is watched and has no search of the day, with data or without (the days table and no_data_day keep
// a day by the day its counts describe: the day before the search).
const QString still_due = QStringLiteral("FROM watched WHERE keyword = ? AND no_data_day <> ? AND NOT EXISTS"
                                         " (SELECT 1 FROM days WHERE days.keyword = watched.keyword"
                                         " AND days.count_day = ?)");

QString count_day(const QDate& day) {
    return day.addDays(-1).toString(Qt::ISODate);
}

} // namespace

ReadResult<bool> Store::claim_watched(const QString& keyword, const QDate& day, const QUuid& claimer) {
    const QString counted = count_day(day);
    if (!on_server()) {
        const ReadResult<int> due = number(QStringLiteral("SELECT COUNT(*) ") + still_due, {keyword, counted, counted});
        return due.ok() ? ReadResult<bool>(due.rows() > 0) : ReadResult<bool>(due.failure());
    }
    // One statement: two runs claiming together are ordered by the primary key, and one of them gets no row back.
    const ReadResult<int> claimed =
        number(QStringLiteral(
                   "WITH old AS (DELETE FROM watch_claims WHERE count_day < ?), claimed AS"
                   " (INSERT INTO watch_claims (keyword, count_day, claimed_by) SELECT keyword, ?, CAST(? AS uuid) ") +
                   still_due +
                   QStringLiteral(" ON CONFLICT (keyword, count_day) DO UPDATE SET claimed_by = excluded.claimed_by,"
                                  " claimed_at = now(), member = excluded.member"
                                  " WHERE watch_claims.claimed_at < now() - interval '%1 minutes' RETURNING 1)"
                                  " SELECT COUNT(*) FROM claimed")
                       .arg(claim_minutes),
               {day.addDays(-claim_days_kept).toString(Qt::ISODate), counted, claimer.toString(QUuid::WithoutBraces),
                keyword, counted, counted});
    return claimed.ok() ? ReadResult<bool>(claimed.rows() > 0) : ReadResult<bool>(claimed.failure());
}

WriteResult Store::release_watched(const QString& keyword, const QDate& day, const QUuid& claimer) {
    if (!on_server())
        return {};
    return write({QStringLiteral(
                     "DELETE FROM watch_claims WHERE keyword = ? AND count_day = ? AND claimed_by = CAST(? AS uuid)")},
                 {{keyword, count_day(day), claimer.toString(QUuid::WithoutBraces)}});
}

} // namespace history
