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

// A whole number, or one with a fraction after a point, as the comparison's table writes its values.
std::optional<double> decimal_number(const QString& text) {
    const qsizetype point = text.indexOf(u'.');
    if (point < 0)
        return whole_number(text);
    if (!whole_number(text.left(point)) || !whole_number(text.mid(point + 1)))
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

// Excel's bounds: rows of a sheet (the header's included) and characters (code points) of a cell.
constexpr qsizetype rows_per_sheet = LXW_ROW_MAX;
constexpr qsizetype longest_cell = 32767;

// A text longer than a cell holds, cut to fit with a note that says so: Excel would refuse it whole.
QString fitting_cell(const QString& text) {
    const QList<uint> characters = text.toUcs4();
    if (characters.size() <= longest_cell)
        return text;
    const QString note = QStringLiteral("…（已截断：原文共 %1 个字符，Excel 单元格最多 %2 个）")
                             .arg(characters.size())
                             .arg(longest_cell);
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData()), longest_cell - note.size()) +
           note;
}

// A cell as Excel names it: B7.
QString cell_name(lxw_row_t row, lxw_col_t column) {
    QString letters;
    for (unsigned long left = column + 1ul; left > 0; left = (left - 1) / 26)
        letters.prepend(QChar(u'A' + char16_t((left - 1) % 26)));
    return letters + QString::number(row + 1);
}

// The names of the sheets a table takes: its own, then "关键字 (2)" and so on.
QString part_name(const QString& name, qsizetype part) {
    return part == 0 ? name : QStringLiteral("%1 (%2)").arg(name).arg(part + 1);
}

// Rows are written in order, each to disk as the next begins, so that a table of a million rows takes the memory of
// a row; libxlsxwriter's temporary files go in the workbook's own folder.
class Workbook {
public:
    Workbook(const QString& path, const QString& folder) : folder_(QFile::encodeName(folder)) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_TRUE;
        options.tmpdir = folder_.data();
        workbook_ = workbook_new_opt(QFile::encodeName(path).constData(), &options);
        if (!workbook_)
            failure_ = QStringLiteral("无法创建工作簿");
    }
    ~Workbook() {
        if (workbook_)
            workbook_close(workbook_);
    }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // A table past a sheet's rows goes on in further sheets, each with the header again.
    bool write(const Sheet& sheet) {
        const QList<QStringList>& rows = sheet.rows;
        const QString& sheet_name = sheet.name;
        const qsizetype body = std::max<qsizetype>(rows.size() - 1, 0);
        const qsizetype per_sheet = rows_per_sheet - 1;
        for (qsizetype part = 0, first = 1; part == 0 || first <= body; ++part, first += per_sheet)
            if (!write_sheet(sheet, first, std::min(per_sheet, body - first + 1), part_name(sheet_name, part)))
                return false;
        return true;
    }

    bool close() {
        const lxw_error closed = workbook_close(workbook_);
        workbook_ = nullptr;
        return closed == LXW_NO_ERROR || failed(closed, QStringLiteral("无法保存工作簿"));
    }

    const QString& failure() const { return failure_; }

private:
    // The header and `count` rows from `first` on.
    bool write_sheet(const Sheet& table, qsizetype first, qsizetype count, const QString& name) {
        const QList<QStringList>& rows = table.rows;
        if (!workbook_)
            return false;
        lxw_worksheet* sheet = workbook_add_worksheet(workbook_, name.toUtf8().constData());
        if (!sheet) {
            failure_ = QStringLiteral("无法添加工作表“%1”").arg(name);
            return false;
        }
        const QStringList header = rows.value(0);
        std::vector<double> widths(static_cast<std::size_t>(header.size()), 0);
        for (qsizetype at = 0; at <= count; ++at) {
            const QStringList& row = at == 0 ? header : rows[first + at - 1];
            for (qsizetype column = 0; column < row.size() && column < header.size(); ++column) {
                const QString text = fitting_cell(row[column]);
                const std::optional<double> number = at == 0 ? std::nullopt
                                                     : table.values_after_first
                                                         ? (column > 0 ? decimal_number(text) : std::nullopt)
                                                     : number_headers.count(header[column]) ? whole_number(text)
                                                                                            : std::nullopt;
                if (!write_cell(sheet, name, lxw_row_t(at), lxw_col_t(column), text, number))
                    return false;
                double& width = widths[static_cast<std::size_t>(column)];
                width = std::max(width, text_width(text));
            }
        }
        for (std::size_t column = 0; column < widths.size(); ++column)
            if (const lxw_error set = worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column),
                                                           std::min(widths[column] + 2, widest_column), nullptr))
                return failed(set, QStringLiteral("无法设置工作表“%1”的列宽").arg(name));
        if (!header.isEmpty()) {
            worksheet_freeze_panes(sheet, 1, 0);
            if (const lxw_error filtered =
                    worksheet_autofilter(sheet, 0, 0, lxw_row_t(count), lxw_col_t(header.size() - 1)))
                return failed(filtered, QStringLiteral("无法给工作表“%1”加筛选").arg(name));
        }
        return true;
    }

    bool write_cell(lxw_worksheet* sheet, const QString& sheet_name, lxw_row_t row, lxw_col_t column,
                    const QString& text, std::optional<double> number) {
        lxw_format* format = row == 0 ? bold() : nullptr;
        lxw_error written = LXW_NO_ERROR;
        if (number)
            written = worksheet_write_number(sheet, row, column, *number, format);
        else if (!text.isEmpty())
            written = worksheet_write_string(sheet, row, column, text.toUtf8().constData(), format);
        return written == LXW_NO_ERROR ||
               failed(written, QStringLiteral("无法写入工作表“%1”的单元格 %2").arg(sheet_name, cell_name(row, column)));
    }

    lxw_format* bold() {
        if (!bold_) {
            bold_ = workbook_add_format(workbook_);
            if (bold_)
                format_set_bold(bold_);
        }
        return bold_;
    }

    bool failed(lxw_error error, const QString& what) {
        failure_ = what + QStringLiteral("（") + QString::fromUtf8(lxw_strerror(error)) + QStringLiteral("）");
        return false;
    }

    QByteArray folder_;
    lxw_workbook* workbook_ = nullptr;
    lxw_format* bold_ = nullptr;
    QString failure_;
};

} // namespace

// libxlsxwriter writes to a named file only: the workbook is made in a folder of its own and handed back as
// bytes, so that saving it is as safe as saving any export.
std::optional<QByteArray> xlsx_file_bytes(const QList<QStringList>& rows, const QString& sheet_name, QString* failure) {
    return xlsx_file_bytes({Sheet{sheet_name, rows}}, failure);
}

std::optional<QByteArray> xlsx_file_bytes(const std::vector<Sheet>& sheets, QString* failure) {
    const auto failed = [failure](const QString& why) -> std::optional<QByteArray> {
        if (failure)
            *failure = why;
        return std::nullopt;
    };
    const QTemporaryDir folder;
    if (!folder.isValid())
        return failed(QStringLiteral("无法创建临时文件夹"));
    const QString path = folder.filePath(QStringLiteral("export.xlsx"));
    {
        Workbook workbook(path, folder.path());
        for (const Sheet& sheet : sheets)
            if (!workbook.write(sheet))
                return failed(workbook.failure());
        if (!workbook.close())
            return failed(workbook.failure());
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("无法读取生成的工作簿（") + file.errorString() + QStringLiteral("）"));
    return file.readAll();
}

} // namespace collect
