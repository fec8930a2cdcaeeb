#include "postgres_server.h"
#include "store_fixture.h"

#include "patience.h"

#include "store/history_store.h"
#include "store/postgres_backend.h"
#include "store/record_writer.h"
#include "store/server_queue.h"
#include "store/server_schema.h"
#include "store/team_server.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

namespace {

using history::Failure;
using history::RecordWriter;
using history::Server;

// The records a writer was given, each with its own keyword and a time one second after the one before.
class Searches {
public:
    void add_to(RecordWriter& writer, int count) {
        for (int i = 0; i < count; ++i, ++made_) {
            const QString keyword = QStringLiteral("关键字%1").arg(made_, 3, 10, QLatin1Char('0'));
            keywords_.append(keyword);
            writer.add(found(keyword, QStringLiteral("100"), QStringLiteral("50"), search::verdict_text(true)),
                       start_.addSecs(made_));
        }
    }
    const QStringList& keywords() const { return keywords_; }

private:
    QDateTime start_ = QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    int made_ = 0;
    QStringList keywords_;
};

// Failures a writer told, and records set aside, as its events tell them.
struct Told {
    std::mutex mutex;
    std::vector<Failure> failures;
    std::vector<history::SetAside> set_aside;

    RecordWriter::Events events() {
        return {[] {},
                [this](const Failure& failure) {
                    const std::lock_guard lock(mutex);
                    failures.push_back(failure);
                },
                [] {},
                [this](const std::vector<history::SetAside>& records) {
                    const std::lock_guard lock(mutex);
                    set_aside.insert(set_aside.end(), records.begin(), records.end());
                }};
    }
    std::vector<Failure> all() {
        const std::lock_guard lock(mutex);
        return failures;
    }
    std::vector<history::SetAside> all_set_aside() {
        const std::lock_guard lock(mutex);
        return set_aside;
    }
};

class ServerQueueTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.running()) << server.error().toStdString(); }
    void TearDown() override {
        if (!server.running())
            server.start();
    }

    // The keywords on the server in the order it took them.
    QStringList arrived() { return server.sql(database, QStringLiteral("SELECT keyword FROM searches ORDER BY id")); }

    int queued(const QString& path = {}) {
        history::ServerQueue queue(path.isEmpty() ? queue_path : path);
        EXPECT_TRUE(succeeded(queue.open()));
        const history::ReadResult<int> size = queue.size();
        return size.ok() ? size.rows() : -1;
    }

    bool wait_for(const std::function<bool()>& condition) {
        QElapsedTimer waited;
        waited.start();
        while (!condition()) {
            if (waited.elapsed() > patience_ms)
                return false;
            QThread::msleep(20);
        }
        return true;
    }

    PostgresServer& server = test_server();
    QString database = server.new_database();
    QTemporaryDir data_folder;
    QString queue_path = data_folder.filePath(QStringLiteral("server-queue.sqlite"));
    Server team{server.conninfo(database), QStringLiteral("王小明"), QStringLiteral("office-pc"), queue_path};
    Searches searches;
    Told told;
};

TEST_F(ServerQueueTest, AServerStoppedPartWayGetsEveryRecordOnceAndInOrder) {
    RecordWriter writer(team, told.events());
    searches.add_to(writer, 10);
    ASSERT_TRUE(succeeded(writer.wait_until_written()));
    EXPECT_EQ(arrived(), searches.keywords());

    server.stop();
    searches.add_to(writer, 10);
    // Kept on disk, and no failure: the server is only away.
    ASSERT_TRUE(succeeded(writer.wait_until_written()));
    const RecordWriter::ServerWait waiting = writer.server_wait();
    EXPECT_EQ(waiting.records, 10);
    ASSERT_TRUE(waiting.away.has_value());
    EXPECT_EQ(waiting.away->kind, Failure::Kind::server_away);
    EXPECT_TRUE(waiting.away->message().contains(QStringLiteral("无法连接"))) << waiting.away->message().toStdString();
    EXPECT_EQ(queued(), 10);

    ASSERT_TRUE(server.start()) << server.error().toStdString();
    searches.add_to(writer, 10);
    ASSERT_TRUE(succeeded(writer.wait_until_written()));
    EXPECT_EQ(arrived(), searches.keywords());
    EXPECT_EQ(writer.server_wait().records, 0);
    EXPECT_FALSE(writer.server_wait().away.has_value());
    EXPECT_EQ(queued(), 0);
    EXPECT_TRUE(told.all().empty());
}

TEST_F(ServerQueueTest, RecordsLeftByAProgramClosedWhileTheServerWasAwayGoAtTheNextStart) {
    server.stop();
    {
        RecordWriter closed_early(team, told.events());
        searches.add_to(closed_early, 5);
    }
    EXPECT_EQ(queued(), 5);
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    // A writer that is given nothing sends them of its own accord.
    RecordWriter next_start(team, told.events());
    EXPECT_TRUE(wait_for([&] { return queued() == 0; }));
    EXPECT_EQ(arrived(), searches.keywords());
    EXPECT_TRUE(told.all().empty());
}

// The server took the record, but its answer never came back: the record is sent again and kept once.
TEST_F(ServerQueueTest, ARecordSentAgainAfterItsAnswerWasLostIsKeptOnce) {
    const history::QueuedRecord record{
        0,
        {QUuid::createUuid(), QStringLiteral("李四"), QStringLiteral("laptop")},
        QDateTime::currentDateTimeUtc(),
        found(QStringLiteral("创业"), QStringLiteral("100"), QStringLiteral("50"), search::verdict_text(true))};
    history::Store store(team);
    ASSERT_TRUE(succeeded(store.open()));
    ASSERT_TRUE(succeeded(store.append(record.found, record.searched_at, record.origin)));
    {
        history::ServerQueue queue(queue_path);
        ASSERT_TRUE(succeeded(queue.open()));
        ASSERT_TRUE(succeeded(queue.add(record)));
    }
    RecordWriter writer(team, told.events());
    ASSERT_TRUE(succeeded(writer.wait_until_written()));
    EXPECT_EQ(queued(), 0);
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT keyword, user_name, machine_name FROM searches")),
              QStringList{QStringLiteral("创业|李四|laptop")});
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT records FROM keywords")), QStringList{QStringLiteral("1")});
}

// A server that refuses for good is told once; what is recorded meanwhile waits in the queue for the next start.
TEST_F(ServerQueueTest, AServerThatRefusesIsToldOnceAndNothingIsLost) {
    {
        history::Store store(team);
        ASSERT_TRUE(succeeded(store.open()));
    }
    server.sql(database, QStringLiteral("UPDATE schema_version SET version = 99"));
    {
        RecordWriter refused(team, told.events());
        searches.add_to(refused, 3);
        const history::WriteResult written = refused.wait_until_written();
        ASSERT_FALSE(written);
        EXPECT_EQ(written.failure().kind, Failure::Kind::newer_version);
        searches.add_to(refused, 2);
        refused.wait_until_written();
        EXPECT_EQ(refused.server_wait().records, 5);
        EXPECT_EQ(refused.unwritten(), 0);
    }
    ASSERT_EQ(told.all().size(), 1u);
    EXPECT_EQ(told.all()[0].kind, Failure::Kind::newer_version);
    EXPECT_EQ(queued(), 5);

    server.sql(database, QStringLiteral("UPDATE schema_version SET version = %1").arg(history::server_schema_version));
    RecordWriter next_start(team, told.events());
    ASSERT_TRUE(succeeded(next_start.wait_until_written()));
    EXPECT_EQ(arrived(), searches.keywords());
}

// Records go to the server many at a time, as arrays of texts: whatever a keyword or a list holds arrives as it was.
TEST_F(ServerQueueTest, TextsThatArraysQuoteArriveAsTheyWere) {
    const QStringList keywords{QStringLiteral("带\"引号\""),    QStringLiteral("反\\斜杠\\"),
                               QStringLiteral("{花括号},逗号"), QStringLiteral("NULL"),
                               QStringLiteral(" 前后空格 "),    QStringLiteral("'单引号'; DROP TABLE searches")};
    RecordWriter writer(team, told.events());
    const QDateTime at(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    for (int i = 0; i < keywords.size(); ++i) {
        search::Findings searched =
            found(keywords[i], QStringLiteral("1,000"), QStringLiteral("5"), search::verdict_text(false));
        searched.similar = {keywords[i], QStringLiteral("\"}")};
        writer.add(searched, at.addSecs(i));
    }
    ASSERT_TRUE(succeeded(writer.wait_until_written()));
    history::Store store(team);
    ASSERT_TRUE(succeeded(store.open()));
    const history::ReadResult<std::vector<history::SearchRecord>> records = store.records();
    ASSERT_TRUE(records.ok());
    ASSERT_EQ(records.rows().size(), size_t(keywords.size()));
    for (int i = 0; i < keywords.size(); ++i) {
        const search::Findings& arrived = records.rows()[size_t(i)].found;
        EXPECT_EQ(arrived.keyword, keywords[i]);
        EXPECT_EQ(arrived.total, QStringLiteral("1,000"));
        EXPECT_EQ(arrived.similar, (QStringList{keywords[i], QStringLiteral("\"}")}));
    }
}

// Two members record the same keywords at once, each batch of theirs in the opposite order of the other's: their
// transactions meet on the rows the server counts keywords in. Neither turns the history off, and every record
// arrives once.
TEST_F(ServerQueueTest, TwoMembersRecordingTheSameKeywordsAtOnceKeepTheHistoryOnAndEveryRecordArrivesOnce) {
    {
        history::Store made(team);
        ASSERT_TRUE(succeeded(made.open()));
    }
    Server colleague = team;
    colleague.user_name = QStringLiteral("李四");
    colleague.queue_path = data_folder.filePath(QStringLiteral("colleague-queue.sqlite"));
    constexpr int rounds = 10;
    constexpr int keywords = 1000;
    const QDateTime at(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
    RecordWriter mine(team, told.events());
    RecordWriter theirs(colleague, told.events());
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        for (int i = 0; i < keywords; ++i) {
            const auto numbered = [](int n) { return QStringLiteral("关键字%1").arg(n, 4, 10, QLatin1Char('0')); };
            mine.add(found(numbered(i), QStringLiteral("100"), QStringLiteral("50"), search::verdict_text(true)),
                     at.addSecs(round));
            theirs.add(found(numbered(keywords - 1 - i), QStringLiteral("90"), QStringLiteral("40"),
                             search::verdict_text(true)),
                       at.addSecs(round));
        }
        mine.wake();
        theirs.wake();
        // In the queue files first: an empty queue means sent only once nothing waits to go into it.
        ASSERT_TRUE(succeeded(mine.wait_until_queued()));
        ASSERT_TRUE(succeeded(theirs.wait_until_queued()));
        ASSERT_TRUE(
            wait_for([&] { return !told.all().empty() || (queued() == 0 && queued(colleague.queue_path) == 0); }));
        ASSERT_TRUE(told.all().empty()) << told.all().front().message().toStdString();
    }
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT count(*), count(DISTINCT record_id) FROM searches")),
              QStringList{QStringLiteral("%1|%1").arg(2 * rounds * keywords)});
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT count(*), sum(records) FROM keywords")),
              QStringList{QStringLiteral("%1|%2").arg(keywords).arg(2 * rounds * keywords)});
}

// A statement the server cancels, here at a timeout of half a second while another session holds the table its
// trigger writes, is tried again as for a server away: the history stays on, and the records arrive once the table
// is free.
TEST_F(ServerQueueTest, AStatementTheServerCancelsIsTriedAgainAsForAServerAway) {
    {
        history::Store made(team);
        ASSERT_TRUE(succeeded(made.open()));
    }
    const QString conninfo = team.conninfo;
    for (const char* timeout : {"statement_timeout", "lock_timeout"}) {
        SCOPED_TRACE(timeout);
        team.conninfo = conninfo + QStringLiteral(" options='-c %1=500'").arg(QString::fromLatin1(timeout));
        const QString holder_name = QStringLiteral("lock-holder");
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), holder_name);
            holder.setConnectOptions(conninfo);
            ASSERT_TRUE(holder.open()) << holder.lastError().text().toStdString();
            QSqlQuery hold(holder);
            ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN")) &&
                        hold.exec(QStringLiteral("LOCK TABLE keywords IN EXCLUSIVE MODE")))
                << hold.lastError().text().toStdString();
            {
                RecordWriter writer(team, told.events());
                searches.add_to(writer, 3);
                ASSERT_TRUE(succeeded(writer.wait_until_written()));
                const RecordWriter::ServerWait waiting = writer.server_wait();
                EXPECT_EQ(waiting.records, 3);
                ASSERT_TRUE(waiting.away.has_value());
                EXPECT_EQ(waiting.away->kind, Failure::Kind::server_away);
                ASSERT_TRUE(hold.exec(QStringLiteral("COMMIT")));
                EXPECT_TRUE(wait_for([&] { return queued() == 0; }));
            }
            EXPECT_EQ(arrived(), searches.keywords());
            EXPECT_TRUE(told.all().empty()) << told.all().front().message().toStdString();
        }
        QSqlDatabase::removeDatabase(holder_name);
    }
}

// A record the server cannot take would fail every batch it is in, in every run of every program sharing the
// queue: it is set aside in the queue file, told once, and the records around it arrive.
TEST_F(ServerQueueTest, ARecordTheServerCannotTakeIsSetAsideAndToldOnceAndTheOthersArrive) {
    const struct {
        const char* what;
        const char* encoding;
        QString unfit;
    } cases[] = {
        {"a keyword of 3,000 bytes, too long for an index", "UTF8", incompressible_keyword(1000)},
        {"a character the database's encoding lacks", "LATIN1", QStringLiteral("创业")},
    };
    for (const auto& unfit : cases) {
        SCOPED_TRACE(unfit.what);
        database = QStringLiteral("unfit_%1").arg(QString::fromLatin1(unfit.encoding).toLower());
        server.sql(QStringLiteral("postgres"),
                   QStringLiteral("CREATE DATABASE %1 OWNER scout ENCODING '%2' LC_COLLATE 'C' LC_CTYPE 'C'"
                                  " TEMPLATE template0")
                       .arg(database, QString::fromLatin1(unfit.encoding)));
        team.conninfo = server.conninfo(database);
        team.queue_path = data_folder.filePath(database + QStringLiteral(".sqlite"));
        team.user_name = QStringLiteral("wang"); // a name every encoding holds
        queue_path = team.queue_path;
        told.set_aside.clear();
        const QDateTime at(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC);
        {
            RecordWriter writer(team, told.events());
            const QStringList keywords{QStringLiteral("shop"), unfit.unfit, QStringLiteral("store")};
            for (int i = 0; i < keywords.size(); ++i) {
                // Nothing but the keyword beyond what every encoding holds.
                search::Findings plain;
                plain.keyword = keywords[i];
                plain.total = QStringLiteral("100");
                plain.verdict = QStringLiteral("yes");
                writer.add(plain, at.addSecs(i));
            }
            ASSERT_TRUE(succeeded(writer.wait_until_written()));
            EXPECT_EQ(writer.server_wait().records, 0);
            EXPECT_EQ(writer.server_wait().set_aside, 1);
        }
        EXPECT_EQ(server.sql(database, QStringLiteral("SELECT keyword FROM searches ORDER BY keyword")),
                  (QStringList{QStringLiteral("shop"), QStringLiteral("store")}));
        ASSERT_EQ(told.all_set_aside().size(), 1u);
        EXPECT_EQ(told.all_set_aside()[0].keyword, unfit.unfit);
        EXPECT_TRUE(told.all_set_aside()[0].reason.contains(QStringLiteral("无法接收")))
            << told.all_set_aside()[0].reason.toStdString();
        const QString message = history::set_aside_message(told.all_set_aside());
        EXPECT_TRUE(message.contains(unfit.unfit.left(20))) << message.toStdString();
        EXPECT_TRUE(told.all().empty());
        EXPECT_EQ(queued(), 0);
        EXPECT_EQ(run_sql(queue_path, {QStringLiteral("SELECT keyword FROM set_aside")}), QStringList{unfit.unfit});

        // The next start has nothing to tell.
        RecordWriter next_start(team, told.events());
        ASSERT_TRUE(succeeded(next_start.wait_until_written()));
        EXPECT_EQ(told.all_set_aside().size(), 1u);
        EXPECT_EQ(next_start.server_wait().set_aside, 1);
    }
}

// The queue of an older program, before its format was numbered: its records wait on, and the older program, which
// shares the file, goes on writing and sending it as it did.
TEST_F(ServerQueueTest, AQueueOfAnOlderProgramKeepsItsRecordsAndStaysUsableByIt) {
    const QString old_columns = QStringLiteral(
        "id, user_name, machine_name, searched_at, keyword, total, biz, verdict, opportunity, total_count, biz_count,"
        " similar, exact, regions, volumes");
    const QString old_insert =
        QStringLiteral("INSERT INTO queued (") + old_columns +
        QStringLiteral(") VALUES ('%1', '王小明', 'office-pc', 1772355600000, '%2', '100', '50', '蕴含商机', 1, 100,"
                       " 50, '[]', '[]', '[]', '[]') ON CONFLICT (id) DO NOTHING");
    run_sql(queue_path, {QStringLiteral("CREATE TABLE IF NOT EXISTS queued (position INTEGER PRIMARY KEY AUTOINCREMENT,"
                                        " id TEXT NOT NULL UNIQUE, user_name TEXT NOT NULL,"
                                        " machine_name TEXT NOT NULL, searched_at INTEGER NOT NULL,"
                                        " keyword TEXT NOT NULL, total TEXT NOT NULL, biz TEXT NOT NULL,"
                                        " verdict TEXT NOT NULL, opportunity INTEGER NOT NULL,"
                                        " total_count INTEGER NOT NULL, biz_count INTEGER NOT NULL,"
                                        " similar TEXT NOT NULL, exact TEXT NOT NULL, regions TEXT NOT NULL,"
                                        " volumes TEXT NOT NULL)"),
                         old_insert.arg(QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral("创业"))});
    {
        history::ServerQueue queue(queue_path);
        ASSERT_TRUE(succeeded(queue.open()));
        EXPECT_EQ(queue.size().rows(), 1);
        EXPECT_EQ(queue.set_aside_count().rows(), 0);
    }
    EXPECT_EQ(run_sql(queue_path, {QStringLiteral("PRAGMA user_version")}), QStringList{QStringLiteral("2")});
    // What the older program does with the file: it makes its table if missing, adds, reads and removes.
    run_sql(queue_path, {old_insert.arg(QUuid::createUuid().toString(QUuid::WithoutBraces), QStringLiteral("加盟"))});
    EXPECT_EQ(run_sql(queue_path, {QStringLiteral("SELECT position, ") + old_columns +
                                   QStringLiteral(" FROM queued ORDER BY position LIMIT 1000")})
                  .size(),
              2);
    RecordWriter writer(team, told.events());
    ASSERT_TRUE(succeeded(writer.wait_until_written()));
    EXPECT_EQ(arrived(), (QStringList{QStringLiteral("创业"), QStringLiteral("加盟")}));
    EXPECT_EQ(queued(), 0);
}

// A statement the server takes too long over is cancelled there, but for a migration, which takes what it takes.
TEST_F(ServerQueueTest, EveryConnectionToTheServerHasAStatementTimeoutButItsMigration) {
    history::PostgresBackend backend(team);
    {
        QSqlDatabase connection = backend.add_connection(QStringLiteral("statement-timeout"));
        ASSERT_TRUE(connection.open()) << connection.lastError().text().toStdString();
        QSqlQuery query(connection);
        const auto timeout = [&query] {
            return query.exec(QStringLiteral("SHOW statement_timeout")) && query.next() ? query.value(0).toString()
                                                                                        : query.lastError().text();
        };
        EXPECT_EQ(timeout(), QStringLiteral("1min"));
        int version = 0;
        ASSERT_EQ(backend.migrate(connection, version), std::nullopt);
        EXPECT_EQ(timeout(), QStringLiteral("1min"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("statement-timeout"));
}

} // namespace
