/*
 * Supplies what the store tests share: sample findings and keywords, stores filled or read through
 * separate connections, and raw SQL for building files the store itself would not write. Helpers
 * that return a value record problems with EXPECT and carry on, since ASSERT needs a void
 * function.
 */
#include "store_fixture.h"

#include "store/history_store.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

search::Findings found(const QString& keyword, const QString& total, const QString& biz, const QString& verdict) {
    search::Findings record;
    record.keyword = keyword;
    record.total = total;
    record.biz = biz;
    record.verdict = verdict;
    // Text that is not a plain number, such as "" or "1,500", gives 0.
    record.total_count = total.toInt();
    record.biz_count = biz.toInt();
    record.opportunity = verdict == search::verdict_text(true);
    record.similar = QStringList{keyword + QStringLiteral("项目"), QStringLiteral("大学生") + keyword};
    record.exact = QStringList{keyword + QStringLiteral("加盟")};
    record.regions = QStringList{QStringLiteral("北京"), QStringLiteral("广东")};
    record.volumes = QStringList{QStringLiteral("812"), QStringLiteral("640")};
    return record;
}

// The seed is fixed, so a given length yields the same keyword on every run. The low eight bits
// are dropped because they repeat quickly in such a generator. The first state is 3554416254;
// shifted and reduced it gives 0x4C16, so the first character is U+9A16.
QString incompressible_keyword(int characters) {
    QString keyword;
    quint32 state = 12345;
    for (int i = 0; i < characters; ++i) {
        state = state * 1103515245u + 12345u;
        keyword.append(QChar(char16_t(0x4E00 + (state >> 8) % 0x5000)));
    }
    return keyword;
}

testing::AssertionResult succeeded(const history::WriteResult& written) {
    if (written)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << written.failure().message().toStdString();
}

// A failed ASSERT leaves this helper but not the test that called it.
void store_searches(const QString& path, const std::vector<std::pair<QDateTime, search::Findings>>& searches) {
    history::Store store(path);
    ASSERT_TRUE(succeeded(store.open()));
    for (const auto& search : searches)
        ASSERT_TRUE(succeeded(store.append(search.second, search.first)));
}

std::vector<history::SearchRecord> stored_records(const QString& path, const QString& keyword) {
    history::Store store(path);
    EXPECT_TRUE(succeeded(store.open()));
    history::ReadResult<std::vector<history::SearchRecord>> records = store.records(keyword);
    EXPECT_TRUE(records.ok());
    return records.ok() ? std::move(records).rows() : std::vector<history::SearchRecord>{};
}
// Runs `statements` on `path` through a plain connection; the first column of the last one's rows.

QStringList run_sql(const QString& path, const QStringList& statements) {
    QStringList column;
    {
        // The inner block destroys the database handle and query before removeDatabase, which
        // would otherwise find the connection in use. The fixed name means that calls must not
        // overlap.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        database.setDatabaseName(path);
        EXPECT_TRUE(database.open());
        QSqlQuery query(database);
        for (const QString& statement : statements) {
            EXPECT_TRUE(query.exec(statement)) << statement.toStdString();
            // Cleared for each statement, so a last statement without rows gives an empty list.
            column.clear();
            while (query.next())
                column.append(query.value(0).toString());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return column;
}

namespace history {

// Lives in the namespace of Failure because GoogleTest finds it by argument-dependent lookup.
void PrintTo(const Failure& failure, std::ostream* out) {
    *out << "failure " << int(failure.kind) << ": " << failure.message().toStdString();
}

} // namespace history

history::WriteResult remove_records(history::Store& store, const QString& keyword, const QString& member) {
    const history::ReadResult<history::Removal> counted = store.removal(keyword, member);
    // If counting fails, nothing is deleted and that failure is returned as the write's.
    return counted.ok() ? store.remove(counted.rows()) : history::WriteResult(counted.failure());
}
