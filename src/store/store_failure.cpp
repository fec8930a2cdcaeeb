/*
 * Composes the text shown for a Failure: where() names the place, and message() adds the reason
 * and a fixed ending.
 */
#include "store/store_failure.h"

#include <QDir>

namespace history {

QString Failure::where() const {
    if (on_server)
        return QStringLiteral("团队服务器“") + path + QStringLiteral("”");
    return QStringLiteral("历史记录文件“") + QDir::toNativeSeparators(path) + QStringLiteral("”");
}

QString Failure::message() const {
    return where() + reason + QStringLiteral("。本次运行不再记录搜索历史，搜索照常进行。");
}

} // namespace history
