/*
 * Turns tables of text into the bytes of an .xlsx workbook. Both entry points end in the one
 * taking several sheets, which has Workbook write each table into a file in a temporary folder,
 * closes it and reads it back. The close must come before the reading, since libxlsxwriter puts
 * the file together only then. A failure on the way gives no bytes at all.
 */
#include "collect/xlsx_file.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>
#include <set>

namespace collect {

namespace {

// The headers of the columns that hold counts: their whole numbers are written as numbers, so that a
// spreadsheet sums and sorts them.
const std::set<QString> number_headers = {
    QStringLiteral("昨日百度查询数量"), QStringLiteral("包含明确需求数量"),     QStringLiteral("层级"),
    QStringLiteral("关键字数"),         QStringLiteral("昨日百度查询数量合计"), QStringLiteral("包含明确需求数量合计"),
    QStringLiteral("蕴含商机数")};
constexpr qsizetype longest_number_digits = 15; // what a double holds exactly
constexpr double widest_column = 60;

// Takes ASCII digits alone, so "1200" gives 1200, while "-5", "1.5", "1,200" and a blank stay
// text. Sixteen digits or more stay text too, as a double could round them.
std::optional<double> whole_number(const QString& text) {
    if (text.isEmpty() || text.size() > longest_number_digits)
        return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return text.toDouble();
}

// In Excel's character widths: an ideograph takes two.
double text_width(const QString& text) {
    double width = 0;
    // Counts UTF-16 units: "层级" is 4 wide, "abc" 3.
    for (const QChar c : text)
        width += c.unicode() < 0x2E80 ? 1 : 2;
    return width;
}

// Owns the libxlsxwriter handle from workbook_new until the one workbook_close, which frees it; a
// copy would free it twice.
class Workbook {
public:
    explicit Workbook(const QString& path) : workbook_(workbook_new(QFile::encodeName(path).constData())) {}
    ~Workbook() {
        if (workbook_)
            workbook_close(workbook_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    bool write(const QList<QStringList>& rows, const QString& sheet_name) {
        if (!workbook_)
            return false;
        // Null for a name Excel does not take, such as one over 31 characters or one already used
        // in the workbook.
        lxw_worksheet* sheet = workbook_add_worksheet(workbook_, sheet_name.toUtf8().constData());
        lxw_format* bold = workbook_add_format(workbook_);
        if (!sheet || !bold)
            return false;
        format_set_bold(bold);
        const QStringList header = rows.value(0);
        std::vector<double> widths(static_cast<std::size_t>(header.size()), 0);
        // The header sets the number of columns: cells beyond it are dropped, and without a header
        // the sheet stays empty.
        for (int row = 0; row < rows.size(); ++row)
            for (int column = 0; column < rows[row].size() && column < header.size(); ++column) {
                write_cell(sheet, row, column, rows[row][column], row == 0 ? bold : nullptr,
                           row > 0 && number_headers.count(header[column]));
                widths[static_cast<std::size_t>(column)] =
                    std::max(widths[static_cast<std::size_t>(column)], text_width(rows[row][column]));
            }
        // Two characters of room: a widest text of 12 gives a column of 14, one of 58 or more the
        // full 60.
        for (std::size_t column = 0; column < widths.size(); ++column)
            worksheet_set_column(sheet, static_cast<lxw_col_t>(column), static_cast<lxw_col_t>(column),
                                 std::min(widths[column] + 2, widest_column), nullptr);
        // With an empty header the filter's last column would be -1.
        if (!header.isEmpty()) {
            worksheet_freeze_panes(sheet, 1, 0);
            worksheet_autofilter(sheet, 0, 0, static_cast<lxw_row_t>(std::max<qsizetype>(rows.size() - 1, 0)),
                                 static_cast<lxw_col_t>(header.size() - 1));
        }
        return true;
    }

    bool close() {
        const lxw_error closed = workbook_close(workbook_);
        // The handle is freed even when closing failed, so the destructor must not see it again.
        workbook_ = nullptr;
        return closed == LXW_NO_ERROR;
    }

private:
    static void write_cell(lxw_worksheet* sheet, int row, int column, const QString& text, lxw_format* format,
                           bool number_column) {
        const auto r = static_cast<lxw_row_t>(row);
        const auto c = static_cast<lxw_col_t>(column);
        if (const std::optional<double> number = number_column ? whole_number(text) : std::nullopt)
            worksheet_write_number(sheet, r, c, *number, format);
        else if (!text.isEmpty())
            worksheet_write_string(sheet, r, c, text.toUtf8().constData(), format);
    }

    lxw_workbook* workbook_;
};

} // namespace

// libxlsxwriter writes to a named file only: the workbook is made in a folder of its own and handed back as
// bytes, so that saving it is as safe as saving any export.
std::optional<QByteArray> xlsx_file_bytes(const QList<QStringList>& rows, const QString& sheet_name) {
    return xlsx_file_bytes({Sheet{sheet_name, rows}});
}

std::optional<QByteArray> xlsx_file_bytes(const std::vector<Sheet>& sheets) {
    const QTemporaryDir folder;
    if (!folder.isValid())
        return std::nullopt;
    const QString path = folder.filePath(QStringLiteral("export.xlsx"));
    {
        // Declared after the folder, in a block of its own: on an early return the handle is
        // closed before the folder is deleted.
        Workbook workbook(path);
        for (const Sheet& sheet : sheets)
            if (!workbook.write(sheet.rows, sheet.name))
                return std::nullopt;
        if (!workbook.close())
            return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

} // namespace collect
