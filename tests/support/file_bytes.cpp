/*
 * Reads a file's raw bytes, with no translation of line endings.
 */
#include "file_bytes.h"

#include <QFile>

QByteArray file_bytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
