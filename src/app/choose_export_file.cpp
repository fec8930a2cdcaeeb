#include "app/choose_export_file.h"

#include <QApplication>
#include <QFileDialog>

namespace app {

// The proposed file's suffix says which kind of file the user is saving.
QString choose_export_file(const QString& proposed_path) {
    const bool workbook = proposed_path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive);
    return QFileDialog::getSaveFileName(
        QApplication::activeWindow(), workbook ? QStringLiteral("导出为Excel文件") : QStringLiteral("导出为CSV文件"),
        proposed_path, workbook ? QStringLiteral("Excel 工作簿 (*.xlsx)") : QStringLiteral("CSV 文件 (*.csv)"));
}

} // namespace app
