/*
 * Renames a damaged database and its side files to a free time-stamped name and words the outcome
 * for the person. The move runs inside while_no_instance_uses(), so a file still in use is told
 * apart from a rename that failed, which leaves `aside` empty.
 */
#include "store/corrupt_file.h"

#include "store/history_use_lock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace history {

namespace {

// The corrupt file and its journal under "<name>.corrupt-<time>"; empty when the file could not be moved.
QString move_aside(const QString& path) {
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = path + QStringLiteral(".corrupt-") + stamp;
    // A second file set aside within the same second ends in `-2`. A leftover -wal also rules a
    // name out, since SQLite would pair it with the moved file.
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo::exists(aside + QStringLiteral("-wal")); ++n)
        aside = path + QStringLiteral(".corrupt-") + stamp + u'-' + QString::number(n);
    if (!QFile::rename(path, aside))
        return {};
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        if (QFileInfo::exists(path + suffix))
            QFile::rename(path + suffix, aside + suffix);
    return aside;
}

} // namespace

QString set_aside_corrupt(const QString& path) {
    QString aside;
    if (!while_no_instance_uses(path, [&path, &aside] { aside = move_aside(path); }))
        return QStringLiteral("，另一个正在运行的本程序仍在使用它，文件保持原样");
    if (aside.isEmpty())
        return QStringLiteral("，且无法将它移开");
    return QStringLiteral("，已将它移至“") + QDir::toNativeSeparators(aside) + QStringLiteral("”");
}

} // namespace history
