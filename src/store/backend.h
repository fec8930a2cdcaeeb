#pragma once

#include "store/store_failure.h"
#include "store/team_server.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

namespace search {
struct Findings;
}

namespace history {

struct KeywordQuery;
struct Removal;
struct ServerRecord;

// A statement with the values it binds, in order.
struct Statement {
    QString text;
    QVariantList values;
};

// Where the history file and a team's server differ: Store runs the statements that both engines take and asks
// its back end for the rest, so that another engine is one more back end.
class Backend {
public:
    virtual ~Backend() = default;

    // The file or the server, as messages name it.
    virtual const QString& name() const = 0;
    virtual bool on_server() const = 0;

    // Readies what a connection needs, or says why there can be none.
    virtual std::optional<Failure> prepare_to_connect() const = 0;
    // The connection of that name, set up to be opened.
    virtual QSqlDatabase add_connection(const QString& connection_name) const = 0;
    // Brings the opened connection's history to the schema this program writes; `version` is the one found.
    virtual std::optional<QSqlError> migrate(const QSqlDatabase& database, int& version) const = 0;
    // Why a history of schema `version` cannot be used, when it cannot: a newer program wrote it.
    virtual std::optional<Failure> refusal_of(int version) const = 0;
    // What an error of the engine means for the history.
    virtual Failure failure(const QSqlError& error) const = 0;

    // The statement that begins a write transaction.
    virtual QString begin_transaction() const = 0;
    // The statements, with their values, that insert a search that found data.
    virtual void add_insert(const search::Findings& found, const QDateTime& searched_at, const Origin& origin,
                            QStringList& statements, QList<QVariantList>& values) const = 0;
    // The same for many searches that found data, in one transaction.
    virtual void add_inserts(const std::vector<const ServerRecord*>& records, QStringList& statements,
                             QList<QVariantList>& values) const = 0;

    // The condition that `column` holds the text of a LIKE pattern (escaped with '!', bound next), whatever the
    // case of its Latin letters.
    virtual QString contains(const QString& column) const = 0;

    // Who this connection is in the team: its member and whether it is the team's owner. Nothing for a file, which is
    // one person's, who may do anything with it.
    virtual std::optional<Statement> rights() const = 0;

    // One member's part of a history whose records name who made them. Nothing where there is no such part (a file
    // is one person's; an empty member means everyone): the store then reads everyone's.

    // Who recorded, by member, each with the name their last record is shown by.
    virtual std::optional<Statement> members() const = 0;
    // Takes the place of the `keywords` table: the member's keywords with their records and last search.
    virtual std::optional<Statement> keywords_by_member(const QString& member) const = 0;
    // The keywords the query keeps among the member's, as Store::kept_keywords() gives them; `kept` gives the
    // query's condition on a column and adds its values.
    virtual std::optional<QString> kept_keywords_by_member(const KeywordQuery& query, bool summaries,
                                                           const std::function<QString(const QString& column)>& kept,
                                                           QVariantList& values) const = 0;
    // A condition to add to one on the searches table.
    virtual std::optional<Statement> records_by_member(const QString& member) const = 0;
    // The number of the member's records of the keyword.
    virtual std::optional<Statement> record_count_by_member(const QString& keyword, const QString& member) const = 0;
    // The count_day, total_count, biz_count and opportunity of the member's last search of each day, by day.
    virtual std::optional<Statement> trend_by_member(const QString& keyword, const QString& member) const = 0;

    // A condition to add to one on the searches table that keeps the records this connection may delete, as the
    // server decides it; empty for a file.
    virtual QString deletable() const = 0;
    // The statements, with their values, that delete what `removal` counted.
    virtual void add_removal(const Removal& removal, QStringList& statements, QList<QVariantList>& values) const = 0;
};

} // namespace history
