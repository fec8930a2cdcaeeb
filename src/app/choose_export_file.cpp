#include "app/choose_export_file.h"

#include <QApplication>
#include <QFileDialog>

namespace app {

// The proposed file's suffix says which kind of file the user is saving.
QString choose_export_file(const QString& proposed_path) {
    const auto ends_with = [&proposed_path](const QString& suffix) {
        return proposed_path.endsWith(suffix, Qt::CaseInsensitive);
    };
    QString title = QStringLiteral("导出为CSV文件");
    QString filter = QStringLiteral("CSV 文件 (*.csv)");
    if (ends_with(QStringLiteral(".xlsx"))) {
        title = QStringLiteral("导出为Excel文件");
        filter = QStringLiteral("Excel 工作簿 (*.xlsx)");
    } else if (ends_with(QStringLiteral(".html"))) {
        title = QStringLiteral("导出报告");
        filter = QStringLiteral("网页文件 (*.html)");
    }
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), title, proposed_path, filter);
}

} // namespace app
