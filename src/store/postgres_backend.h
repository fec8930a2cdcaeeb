/*
 * Turns the store's requests into PostgreSQL text and the values to bind, in placeholder order;
 * apart from migrate(), nothing here runs a statement. The const methods share only the server's
 * settings and name, set at construction. The by-member queries give nullopt for an empty member.
 */
#pragma once

#include "store/backend.h"

namespace history {

// The history on a team's PostgreSQL server: each record names who made it where, and the server decides who may
// delete what.
class PostgresBackend final : public Backend {
public:
    explicit PostgresBackend(Server server);

    const QString& name() const override { return name_; }
    bool on_server() const override { return true; }

    std::optional<Failure> prepare_to_connect() const override;
    QSqlDatabase add_connection(const QString& connection_name) const override;
    // A `version` above server_schema_version returns without an error and without naming the
    // recorder; refusal_of() turns it into a failure.
    std::optional<QSqlError> migrate(const QSqlDatabase& database, int& version) const override;
    std::optional<Failure> refusal_of(int version) const override;
    Failure failure(const QSqlError& error) const override;

    QString begin_transaction() const override;
    void add_insert(const search::Findings& found, const QDateTime& searched_at, const Origin& origin,
                    QStringList& statements, QList<QVariantList>& values) const override;
    // 2500 records make three statements, of 1000, 1000 and 500 rows; an empty list makes none.
    void add_inserts(const std::vector<const ServerRecord*>& records, QStringList& statements,
                     QList<QVariantList>& values) const override;

    QString contains(const QString& column) const override;

    std::optional<Statement> rights() const override;
    std::optional<Statement> members() const override;
    std::optional<Statement> keywords_by_member(const QString& member) const override;
    // `member` is bound before `kept` is called, because its placeholder comes first in the text.
    std::optional<QString> kept_keywords_by_member(const KeywordQuery& query, bool summaries,
                                                   const std::function<QString(const QString& column)>& kept,
                                                   QVariantList& values) const override;
    std::optional<Statement> records_by_member(const QString& member) const override;
    std::optional<Statement> record_count_by_member(const QString& keyword, const QString& member) const override;
    std::optional<Statement> trend_by_member(const QString& keyword, const QString& member) const override;
    QString deletable() const override;
    void add_removal(const Removal& removal, QStringList& statements, QList<QVariantList>& values) const override;

private:
    Server server_;
    // Initialised from server_.conninfo, so it must stay declared after server_.
    QString name_;
};

} // namespace history
