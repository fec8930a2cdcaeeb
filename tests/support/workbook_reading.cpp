/*
 * Each function here starts a Python script on the workbook and turns the single JSON object it
 * prints into a QJsonObject. The scripts print their own exceptions as an "error" object, and
 * run_reader makes one of the same shape when Python yields no object, so callers check one key
 * for every failure.
 */
#include "workbook_reading.h"

#include <QJsonDocument>
#include <QProcess>

namespace {

// Widths stop at column J: a sheet of 12 columns gives 10.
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

// The named delimiter is needed because the patterns contain )", which would end a plain raw
// string. Names pair with files by position, the second with sheet2.xml, and texts are found only
// when written inside the sheet's own XML.
const char* const sizes_reader = R"python(
import json, re, sys, zipfile
try:
    book = zipfile.ZipFile(sys.argv[1])
    names = re.findall(r'<sheet name="([^"]*)"', book.read("xl/workbook.xml").decode())
    sheets = []
    for number, name in enumerate(names, 1):
        xml = book.read("xl/worksheets/sheet%d.xml" % number).decode()
        rows = [int(row) for row in re.findall(r'<row r="(\d+)"', xml)]
        texts = re.findall(r'<t[^>]*>([^<]*)</t>', xml)
        sheets.append({"name": name, "rows": len(rows), "last_row": max(rows, default=0),
                       "first_text": texts[0] if texts else None, "last_text": texts[-1] if texts else None})
    print(json.dumps({"sheets": sheets}, ensure_ascii=False))
except Exception as error:
    print(json.dumps({"error": str(error)}))
)python";

QJsonObject run_reader(const char* program, const QString& path) {
    QProcess python;
    // After -c and the script, the path arrives as sys.argv[1].
    python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(program), path});
    // Also false when python3 could not start.
    if (!python.waitForFinished(60000))
        return {{QStringLiteral("error"), QStringLiteral("python3 did not finish")}};
    const QJsonDocument document = QJsonDocument::fromJson(python.readAllStandardOutput());
    // The imports stand outside the script's try, so a missing openpyxl leaves standard output
    // empty and its traceback becomes the error.
    if (!document.isObject())
        return {{QStringLiteral("error"), QString::fromLocal8Bit(python.readAllStandardError())}};
    return document.object();
}

} // namespace

QJsonObject read_workbook(const QString& path) {
    return run_reader(reader, path);
}

QJsonObject read_sheet_sizes(const QString& path) {
    return run_reader(sizes_reader, path);
}
