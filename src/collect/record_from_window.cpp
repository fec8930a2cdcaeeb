/*
 * Reads a finished search back from the window's widgets into a record.
 */
#include "collect/record_from_window.h"

#include "collect/control_rows.h"

#include <QTableWidget>

namespace collect {

KeywordRecord record_from_window(const search::SearchControls& controls, const QString& keyword, int rows_before) {
    KeywordRecord record;
    record.keyword = keyword;
    // Rows count from 0, so with 5 rows before, the appended one has index 5. Without a new row
    // the three texts stay empty, and value() also gives an empty text for a missing cell.
    if (controls.results->rowCount() > rows_before) {
        const QStringList row = row_texts(controls.results, rows_before);
        record.total = row.value(1);
        record.biz = row.value(2);
        record.verdict = row.value(3);
    }
    record.similar = list_texts(controls.similar);
    record.exact = list_texts(controls.exact);
    record.regions = list_texts(controls.regions);
    record.volumes = list_texts(controls.volumes);
    return record;
}

} // namespace collect
