/*
 * Asks for one existing file in a dialog over the active window; the second filter also shows
 * files with other suffixes.
 */
#include "app/choose_keyword_file.h"

#include <QApplication>
#include <QFileDialog>
#include <QStandardPaths>

namespace app {

QString choose_keyword_file() {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), QStringLiteral("导入关键字"),
                                        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation),
                                        QStringLiteral("关键字文件 (*.txt *.csv);;所有文件 (*)"));
}

} // namespace app
