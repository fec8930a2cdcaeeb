/*
 * Runs history::check_server against a live PostgreSQL 15 server and pins down both what it
 * reports and that it changes nothing. The fixture takes a new database and lists its objects
 * through made(), so comparing two lists shows whether a check created anything. One test goes
 * from an empty database to one whose schema a Store has made, then rewrites the stored version
 * number; the other covers a refused password and a server that is away.
 */
#include "postgres_server.h"
#include "store_fixture.h"

#include "store/history_store.h"
#include "store/server_check.h"
#include "store/server_schema.h"
#include "store/team_server.h"

#include <gtest/gtest.h>

namespace {

using history::Server;

class ServerCheckTest : public testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so nothing is checked against a
    // server that is not running.
    void SetUp() override { ASSERT_TRUE(server.running()) << server.error().toStdString(); }

    // What the database holds besides PostgreSQL's own: tables, functions, triggers.
    QStringList made() const {
        // ORDER BY 1 gives the names a fixed order, so two lists of the same objects compare
        // equal.
        return server.sql(database, QStringLiteral("SELECT relname FROM pg_class WHERE relnamespace ="
                                                   " 'public'::regnamespace UNION ALL SELECT proname FROM pg_proc"
                                                   " WHERE pronamespace = 'public'::regnamespace UNION ALL"
                                                   " SELECT tgname FROM pg_trigger ORDER BY 1"));
    }

    // Members are initialized in the order declared: the database is made through server, and team
    // takes its connection string from both.
    PostgresServer& server = test_server();
    QString database = server.new_database();
    Server team{server.conninfo(database), QStringLiteral("王小明"), QStringLiteral("office-pc"), QString()};
};

// Checking a server reads what is there and says so; it makes nothing, whatever it finds.
TEST_F(ServerCheckTest, ACheckSaysWhichSchemaIsThereAndMakesNothing) {
    history::ServerCheck check = history::check_server(team);
    ASSERT_FALSE(check.failure.has_value()) << check.message().toStdString();
    // Version 0 with no failure is the answer for a reachable database that has no history tables
    // yet.
    EXPECT_EQ(check.schema_version, 0);
    EXPECT_TRUE(check.server_version.startsWith(QStringLiteral("15"))) << check.server_version.toStdString();
    EXPECT_TRUE(check.message().startsWith(QStringLiteral("连接成功（PostgreSQL 15"))) << check.message().toStdString();
    EXPECT_TRUE(check.message().contains(QStringLiteral("还没有历史记录的表"))) << check.message().toStdString();
    EXPECT_EQ(made(), QStringList());

    {
        // Opening a Store makes the schema; the list taken after it is the baseline for the checks
        // below.
        history::Store store(team);
        ASSERT_TRUE(succeeded(store.open()));
    }
    const QStringList schema = made();
    const struct {
        int version;
        const char* said;
    } cases[] = {
        {history::server_schema_version, "历史记录将保存在这台服务器上"},
        {1, "格式较旧（版本 1）"},
        {history::server_schema_version + 1, "由较新版本的本程序写入"},
    };
    for (const auto& found : cases) {
        SCOPED_TRACE(found.version);
        // Only the number changes while the tables stay the same, so the check's answer must come
        // from the stored version.
        server.sql(database, QStringLiteral("UPDATE schema_version SET version = %1").arg(found.version));
        check = history::check_server(team);
        EXPECT_EQ(check.schema_version, found.version);
        // An older schema is described without being a failure; only a version above
        // server_schema_version is one.
        EXPECT_EQ(check.failure.has_value(), found.version > history::server_schema_version);
        EXPECT_TRUE(check.message().contains(QString::fromUtf8(found.said))) << check.message().toStdString();
        EXPECT_EQ(made(), schema);
        // The version row is untouched too: a check that finds 1 leaves 1, with no upgrade on the
        // way.
        EXPECT_EQ(server.sql(database, QStringLiteral("SELECT version FROM schema_version")),
                  QStringList{QString::number(found.version)});
    }
}

TEST_F(ServerCheckTest, AServerThatRefusesOrIsAwayIsNamedWithTheReason) {
    Server wrong_password = team;
    wrong_password.conninfo = server.loopback_conninfo(database);
    wrong_password.password = QStringLiteral("wrong");
    history::ServerCheck check = history::check_server(wrong_password);
    ASSERT_TRUE(check.failure.has_value());
    EXPECT_TRUE(check.message().contains(QStringLiteral("用户名或密码不对"))) << check.message().toStdString();

    Server away = team;
    // The test counts on nothing listening on port 1, so the connection fails before any user or
    // database matters.
    away.conninfo = QStringLiteral("host=127.0.0.1 port=1 dbname=keywords user=wang");
    check = history::check_server(away);
    ASSERT_TRUE(check.failure.has_value());
    EXPECT_EQ(check.failure->kind, history::Failure::Kind::server_away);
    EXPECT_EQ(made(), QStringList());
}

} // namespace
