#pragma once

#include "store/backend.h"
#include "store/history_store.h"

namespace history {

// The history in a SQLite file: one person's.
class SqliteBackend final : public Backend {
public:
    SqliteBackend(QString path, int busy_timeout_ms, FileAccess access);

    const QString& name() const override { return path_; }
    bool on_server() const override { return false; }

    std::optional<Failure> prepare_to_connect() const override;
    QSqlDatabase add_connection(const QString& connection_name) const override;
    std::optional<QSqlError> migrate(const QSqlDatabase& database, int& version) const override;
    std::optional<Failure> refusal_of(int version) const override;
    Failure failure(const QSqlError& error) const override;

    QString begin_transaction() const override;
    void add_insert(const search::Findings& found, const QDateTime& searched_at, const Origin& origin,
                    QStringList& statements, QList<QVariantList>& values) const override;
    void add_inserts(const std::vector<const ServerRecord*>& records, QStringList& statements,
                     QList<QVariantList>& values) const override;

    QString contains(const QString& column) const override;

    std::optional<Statement> rights() const override;
    std::optional<Statement> members() const override;
    std::optional<Statement> keywords_by_member(const QString& member) const override;
    std::optional<QString> kept_keywords_by_member(const KeywordQuery& query, bool summaries,
                                                   const std::function<QString(const QString& column)>& kept,
                                                   QVariantList& values) const override;
    std::optional<Statement> records_by_member(const QString& member) const override;
    std::optional<Statement> record_count_by_member(const QString& keyword, const QString& member) const override;
    std::optional<Statement> trend_by_member(const QString& keyword, const QString& member) const override;
    QString deletable() const override;
    void add_removal(const Removal& removal, QStringList& statements, QList<QVariantList>& values) const override;

private:
    QString path_;
    int busy_timeout_ms_;
    FileAccess access_;
};

// For every SQLite file of the store: the history, the server's queue.
// Takes the file's write lock at once, so that a busy file is known before any work.
extern const QString begin_immediate;
// Whether SQLite answered that another connection holds the file.
bool is_busy(const QSqlError& error);

} // namespace history
