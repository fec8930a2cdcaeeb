#include "app/choose_export_file.h"

#include <QApplication>
#include <QFileDialog>

namespace app {

namespace {

struct ExportKind {
    const char* suffix;
    const char* title;
    const char* filter;
};

// The proposed file's suffix says which kind of file the user is saving; a CSV when none matches.
const ExportKind export_kinds[] = {
    {".csv", "导出为CSV文件", "CSV 文件 (*.csv)"}, {".xlsx", "导出为Excel文件", "Excel 工作簿 (*.xlsx)"},
    {".html", "导出报告", "网页文件 (*.html)"},    {".png", "导出为PNG图片", "PNG 图片 (*.png)"},
    {".svg", "导出为SVG图片", "SVG 图片 (*.svg)"},
};

} // namespace

QString choose_export_file(const QString& proposed_path) {
    const ExportKind* kind = &export_kinds[0];
    for (const ExportKind& candidate : export_kinds)
        if (proposed_path.endsWith(QLatin1String(candidate.suffix), Qt::CaseInsensitive))
            kind = &candidate;
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), QString::fromUtf8(kind->title), proposed_path,
                                        QString::fromUtf8(kind->filter));
}

} // namespace app
