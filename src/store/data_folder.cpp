#include "store/data_folder.h"

#include "store/history_use_lock.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <utility>
#include <vector>

namespace history {

namespace {

const QString history_name = QStringLiteral("history.sqlite");

// The files that belong to the history's folder, each with its -wal: the history, then the servers' files.
QStringList kept_files(const QDir& folder) {
    QStringList names;
    if (folder.exists(history_name))
        names.append(history_name);
    names += folder.entryList({QStringLiteral("server-*.sqlite")}, QDir::Files, QDir::Name);
    return names;
}

// A file's write-ahead log goes first: one that arrives without its file is joined by it at the next try, where a
// file without its log would lose what the log holds.
bool move_with_log(const QDir& from, const QDir& to, const QString& name) {
    const QString log = name + QStringLiteral("-wal");
    if (from.exists(log) && !QFile::rename(from.filePath(log), to.filePath(log)))
        return false;
    if (QFile::rename(from.filePath(name), to.filePath(name))) {
        QFile::remove(from.filePath(name + QStringLiteral("-shm")));
        return true;
    }
    QFile::rename(to.filePath(log), from.filePath(log));
    return false;
}

bool move_all(const QDir& from, const QDir& to) {
    std::vector<QString> moved;
    for (const QString& name : kept_files(from)) {
        if (!move_with_log(from, to, name)) {
            for (const QString& back : moved)
                move_with_log(to, from, back);
            return false;
        }
        moved.push_back(name);
    }
    return true;
}

} // namespace

QString move_history_once(const QString& from, const QString& to) {
    const QDir roaming(from), local(to);
    if (from.isEmpty() || roaming == local || local.exists(history_name) || kept_files(roaming).isEmpty())
        return to;
    if (!QDir().mkpath(to))
        return from;
    bool moved = false;
    const bool alone =
        while_no_instance_uses(roaming.filePath(history_name), [&] { moved = move_all(roaming, local); });
    return alone && moved ? to : from;
}

QString data_folder() {
    static const QString folder =
        move_history_once(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
                          QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation));
    return folder;
}

} // namespace history
