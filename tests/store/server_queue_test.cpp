#include "postgres_server.h"
#include "store_fixture.h"

#include "patience.h"

#include "store/history_store.h"
#include "store/record_writer.h"
#include "store/server_queue.h"
#include "store/server_schema.h"
#include "store/team_server.h"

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

// Failures a writer told, as its events tell them.
struct Told {
    std::mutex mutex;
    std::vector<Failure> failures;

    RecordWriter::Events events() {
        return {[] {},
                [this](const Failure& failure) {
                    const std::lock_guard lock(mutex);
                    failures.push_back(failure);
                }};
    }
    std::vector<Failure> all() {
        const std::lock_guard lock(mutex);
        return failures;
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

    int queued() {
        history::ServerQueue queue(queue_path);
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

} // namespace
