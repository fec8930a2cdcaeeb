#include "store/instance_mark.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <atomic>

namespace history {

namespace {

std::atomic<int> marks_made{0};

// An in-use marker is refused only while another instance checks for them, which takes as long as moving a file.
constexpr int mark_patience_ms = 1000;

QSqlDatabase mark_connection(const QString& mark_path, const QString& name, int busy_timeout_ms) {
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    database.setDatabaseName(mark_path);
    database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=") + QString::number(busy_timeout_ms));
    return database;
}

} // namespace

QString instance_mark_path(const QString& history_path) {
    return history_path.isEmpty() ? QString() : history_path + QStringLiteral("-instances");
}

InstanceMark::InstanceMark(const QString& history_path)
    : path_(instance_mark_path(history_path)),
      connection_name_(QStringLiteral("history-mark-") + QString::number(marks_made++)) {}

InstanceMark::~InstanceMark() {
    release();
}

bool InstanceMark::hold() {
    if (held_)
        return true;
    if (path_.isEmpty() || !QDir().mkpath(QFileInfo(path_).absolutePath()))
        return false;
    {
        QSqlDatabase database = mark_connection(path_, connection_name_, mark_patience_ms);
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

void InstanceMark::release() {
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

bool while_no_instance_holds_a_mark(const QString& history_path, const std::function<void()>& action) {
    const QString name = QStringLiteral("history-mark-check-") + QString::number(marks_made++);
    bool alone = false;
    {
        // Never wait: an in-use marker held elsewhere is the answer, not something to wait out.
        QSqlDatabase database = mark_connection(instance_mark_path(history_path), name, 0);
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
