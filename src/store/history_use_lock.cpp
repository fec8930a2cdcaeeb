#include "store/history_use_lock.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <atomic>

namespace history {

namespace {

std::atomic<int> locks_made{0};

// A use lock is refused only while another instance checks for them, which takes as long as moving a file.
constexpr int lock_patience_ms = 1000;

QSqlDatabase lock_connection(const QString& lock_path, const QString& name, int busy_timeout_ms) {
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    database.setDatabaseName(lock_path);
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=") + QString::number(busy_timeout_ms));
    return database;
}

} // namespace

QString history_use_lock_path(const QString& history_path) {
    return history_path.isEmpty() ? QString() : history_path + QStringLiteral("-instances");
}

HistoryUseLock::HistoryUseLock(const QString& history_path)
    : path_(history_use_lock_path(history_path)),
      connection_name_(QStringLiteral("history-mark-") + QString::number(locks_made++)) {}

HistoryUseLock::~HistoryUseLock() {
    release();
}

bool HistoryUseLock::hold() {
    if (held_)
        return true;
    if (path_.isEmpty() || !QDir().mkpath(QFileInfo(path_).absolutePath()))
        return false;
    {
        QSqlDatabase database = lock_connection(path_, connection_name_, lock_patience_ms);
        if (database.open()) {
            // A read transaction keeps SQLite's shared lock on the file until it ends.
            QSqlQuery query(database);
            held_ = query.exec(QStringLiteral("BEGIN")) &&
                    query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) && query.next();
        }
        if (!held_)
            database.close();
    }
    if (!held_)
        QSqlDatabase::removeDatabase(connection_name_);
    return held_;
}

void HistoryUseLock::release() {
    if (!held_)
        return;
    held_ = false;
    {
        QSqlDatabase database = QSqlDatabase::database(connection_name_, false);
        QSqlQuery(database).exec(QStringLiteral("COMMIT"));
        database.close();
    }
    QSqlDatabase::removeDatabase(connection_name_);
}

bool while_no_instance_uses(const QString& history_path, const std::function<void()>& action) {
    const QString name = QStringLiteral("history-mark-check-") + QString::number(locks_made++);
    bool alone = false;
    {
        // Never wait: a use lock held elsewhere is the answer, not something to wait out.
        QSqlDatabase database = lock_connection(history_use_lock_path(history_path), name, 0);
        if (database.open()) {
            QSqlQuery query(database);
            // The exclusive lock is refused while any shared one is held, and keeps new ones out until it ends.
            alone = query.exec(QStringLiteral("BEGIN EXCLUSIVE"));
            if (alone) {
                action();
                query.exec(QStringLiteral("COMMIT"));
            }
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
    return alone;
}

} // namespace history
