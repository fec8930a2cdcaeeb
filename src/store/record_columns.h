#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>

namespace search {
struct Findings;
}

namespace history {

// A record's columns in the order Store reads them; the `days` table holds the first nine.
extern const QString record_columns;

// The day a search's counts describe: the service answers with the day before the search (local time).
QDate count_day_of(const QDateTime& searched_at);

// A search's values for record_columns.
QVariantList record_values(const search::Findings& found, const QDateTime& searched_at);

} // namespace history
