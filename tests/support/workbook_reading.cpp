/*
 * Runs a Python script on the workbook and turns the JSON it prints into a QJsonObject; failures
 * come back as an object with an "error" text.
 */
#include "workbook_reading.h"

#include <QJsonDocument>
#include <QProcess>

namespace {

// Errors while reading are printed as JSON too. The imports stand outside the try, so a missing
// openpyxl ends in a traceback on standard error instead.
const char* const reader = R"(
import json, sys
import openpyxl
try:
    book = openpyxl.load_workbook(sys.argv[1])
    sheet = book.worksheets[0]
    print(json.dumps({
        "sheets": book.sheetnames,
        "frozen": sheet.freeze_panes,
        "filter": sheet.auto_filter.ref,
        "rows": [list(row) for row in sheet.iter_rows(values_only=True)],
        "bold_header": all(cell.font.b for cell in sheet[1] if cell.value is not None),
        "widths": [sheet.column_dimensions[c].width for c in "ABCDEFGHIJ"[:sheet.max_column]],
        "second_sheet": [list(row) for row in book.worksheets[1].iter_rows(values_only=True)]
                        if len(book.worksheets) > 1 else None,
    }, ensure_ascii=False))
except Exception as error:
    print(json.dumps({"error": str(error)}))
)";

} // namespace

QJsonObject read_workbook(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(reader), path});
    // Waits up to 60 seconds; the result is false too when the interpreter could not be started.
    if (!python.waitForFinished(60000))
        return {{QStringLiteral("error"), QStringLiteral("python3 did not finish")}};
    const QJsonDocument document = QJsonDocument::fromJson(python.readAllStandardOutput());
    // Without a JSON object on standard output, the script's standard error is the explanation
    // left.
    if (!document.isObject())
        return {{QStringLiteral("error"), QString::fromLocal8Bit(python.readAllStandardError())}};
    return document.object();
}
