#include "app/choose_export_file.h"

#include <QApplication>
#include <QFileDialog>

namespace app {

QString choose_export_file(const QString& proposed_path) {
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), QStringLiteral("导出为CSV文件"), proposed_path,
                                        QStringLiteral("CSV 文件 (*.csv)"));
}

} // namespace app
