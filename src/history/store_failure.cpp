/*
 * Tells the user which history file failed and why, with the path in native separators.
 */
#include "history/store_failure.h"

#include <QDir>

namespace history {

QString Failure::message() const {
    return QStringLiteral("历史记录文件“") + QDir::toNativeSeparators(path) + QStringLiteral("”") + reason +
           QStringLiteral("。本次运行不再记录搜索历史，搜索照常进行。");
}

} // namespace history
