/*
 * Checks how server_identity reduces a libpq connection string to the server, database and user it
 * reaches, and that default_queue_path tells strings apart in the same way. The answers depend on
 * process-wide environment variables and a service file, so the fixture clears the variables
 * first, then writes its own file and points libpq's variables at it. Variables a test sets later
 * are undone when the fixture's LibpqEnvironment is destroyed.
 */
#include "store/server_identity.h"
#include "store/server_queue.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace {

using history::server_identity;

// The environment libpq reads, set for a test and put back after it.
class LibpqEnvironment {
public:
    LibpqEnvironment() {
        // Only variables that are set are kept, so one that was unset comes back unset and not as
        // an empty value.
        for (const char* name : names)
            if (qEnvironmentVariableIsSet(name))
                kept_[name] = qgetenv(name);
        for (const char* name : names)
            qunsetenv(name);
        // This must follow the clearing, as USER is itself in the list. It fixes the default user,
        // whatever account runs the tests.
        qputenv("USER", "wang");
    }
    ~LibpqEnvironment() {
        // Everything is unset first, so a variable that a test added does not outlive it; the kept
        // values then go back.
        for (const char* name : names)
            qunsetenv(name);
        for (const auto& [name, value] : kept_)
            qputenv(name, value);
    }
    // A copy would put the environment back a second time, at the end of its own life.
    LibpqEnvironment(const LibpqEnvironment&) = delete;
    LibpqEnvironment& operator=(const LibpqEnvironment&) = delete;

private:
    // A variable a test sets must be listed here, or its value would leak into the tests that run
    // after it.
    static constexpr const char* names[] = {"PGHOST",    "PGHOSTADDR",    "PGPORT",       "PGDATABASE", "PGUSER",
                                            "PGSERVICE", "PGSERVICEFILE", "PGSYSCONFDIR", "USER",       "USERNAME"};
    // The keys compare as pointers, not as text, which is enough because each one is an element of
    // names.
    std::map<const char*, QByteArray> kept_;
};

class ServerIdentityTest : public testing::Test {
protected:
    // The body runs after the members are built, so the variables set here are not wiped by the
    // clearing in LibpqEnvironment.
    ServerIdentityTest() {
        QFile file(service_file);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The team section gives neither port nor user, so "service=team" matches only because the
        // defaults fill in 5432 and wang.
        file.write("# the team's servers\n[team]\nhost=db.example.com\ndbname=keyword_history\n"
                   "sslmode=verify-full\n\n[other]\nhost=db.example.com\ndbname=other\n");
        file.close();
        qputenv("PGSERVICEFILE", QFile::encodeName(service_file));
        // libpq also looks for pg_service.conf in this folder, so an unknown service such as
        // "nowhere" is not looked up in the machine's own file.
        qputenv("PGSYSCONFDIR", QFile::encodeName(folder.path()));
    }

    // Declared first, so the variables are cleared before the other members are built and restored
    // after those are gone.
    LibpqEnvironment environment;
    QTemporaryDir folder;
    QString service_file = folder.filePath(QStringLiteral("pg_service.conf"));
};

// Strings that reach one server name one queue, whatever else they say and in whatever order; those that reach
// another server, or the same as another user, name another.
TEST_F(ServerIdentityTest, StringsReachingTheSameServerAsTheSameUserNameTheSameQueue) {
    const QString team = QStringLiteral("host=db.example.com port=5432 dbname=keyword_history user=wang");
    // For example, "service=team host=db2.example.com" differs because the string's host wins over
    // the file's, while sslmode and connect_timeout do not count. A bare "host=db.example.com"
    // gets the database wang, not keyword_history.
    const struct {
        const char* conninfo;
        bool same;
    } cases[] = {
        {"host=db.example.com port=5432 dbname=keyword_history user=wang", true},
        {"user=wang dbname=keyword_history host=db.example.com", true},
        {"host=db.example.com dbname=keyword_history user=wang sslmode=verify-full", true},
        {"host = db.example.com dbname='keyword_history' connect_timeout=2", true},
        {"service=team", true},
        {"service=team sslmode=require connect_timeout=10", true},
        {"service=team port=5432 user=wang", true},
        {"host=db.example.com port=5433 dbname=keyword_history", false},
        {"host=db.example.com dbname=keyword_history user=li", false},
        {"host=db.example.com dbname=other", false},
        {"service=other", false},
        {"service=team host=db2.example.com", false},
        {"service=nowhere", false},
        {"host=db.example.com", false}, // the database is the user's name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.conninfo);
        const QString conninfo = QString::fromUtf8(c.conninfo);
        EXPECT_EQ(server_identity(conninfo) == server_identity(team), c.same)
            << server_identity(conninfo).key().toStdString();
        // Equal identities must also give equal paths, so that differently written strings for one
        // server share a queue file.
        EXPECT_EQ(history::default_queue_path(conninfo) == history::default_queue_path(team), c.same);
    }
}

TEST_F(ServerIdentityTest, WhatTheStringLeavesOutIsLibpqsEnvironmentAndDefaults) {
    history::ServerIdentity defaults = server_identity(QString());
    EXPECT_EQ(defaults.port, QStringLiteral("5432"));
    EXPECT_EQ(defaults.user, QStringLiteral("wang"));
    EXPECT_EQ(defaults.dbname, QStringLiteral("wang"));
    // The default host depends on the platform and how libpq was built, so the test asks only that
    // there is one.
    EXPECT_FALSE(defaults.host.isEmpty());
    // PGUSER must win over USER, which is still wang: the identity below expects li.
    qputenv("PGHOST", "db.example.com");
    qputenv("PGPORT", "5433");
    qputenv("PGUSER", "li");
    const history::ServerIdentity from_environment = server_identity(QStringLiteral("dbname=keyword_history"));
    EXPECT_EQ(from_environment, (history::ServerIdentity{QStringLiteral("db.example.com"),
                                                         QStringLiteral("5433"),
                                                         QStringLiteral("keyword_history"),
                                                         QStringLiteral("li"),
                                                         {}}));
    // The string and then the service file come before the environment.
    EXPECT_EQ(server_identity(QStringLiteral("service=team port=5432 user=wang")),
              server_identity(QStringLiteral("host=db.example.com port=5432 dbname=keyword_history user=wang")));
    // PGUSER is still li, so a database named keyword_history can only have come from the
    // service's section and not from the user's name.
    qputenv("PGSERVICE", "team");
    EXPECT_EQ(server_identity(QString()).dbname, QStringLiteral("keyword_history"));
}

} // namespace
