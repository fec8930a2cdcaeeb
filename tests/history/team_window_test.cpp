#include "history_fixture.h"

#include "collect/batch_dialog.h"
#include "patience.h"
#include "postgres_server.h"
#include "raw_server.h"
#include "store/history_store.h"
#include "store/server_queue.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>

namespace {

// The window recording to a team's server that goes away: the window's thread never waits for it, and every search
// arrives once, in order, when it is back.
class TeamWindowTest : public HistoryTest {
protected:
    history::Server recorder(const QString& conninfo) const {
        return {conninfo,
                QStringLiteral("王小明"),
                QStringLiteral("office-pc"),
                data_folder.filePath(QStringLiteral("queue.sqlite")),
                {}};
    }

    // Runs the event loop until `condition` holds, noting the longest stretch the window's thread did not get to
    // its events.
    bool wait_watching_the_loop(const std::function<bool()>& condition) {
        QElapsedTimer since_tick;
        since_tick.start();
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout,
                         [&] { longest_stretch_ms = std::max(longest_stretch_ms, since_tick.restart()); });
        ticker.start(5);
        return QTest::qWaitFor(condition, patience_ms);
    }

    void record(const QString& keyword) {
        QElapsedTimer taken;
        taken.start();
        history->record(found(keyword, QStringLiteral("120"), QStringLiteral("30"), QStringLiteral("蕴含商机")));
        longest_stretch_ms = std::max(longest_stretch_ms, taken.elapsed());
    }

    bool waiting_while_away(int records) {
        const std::optional<history::RecordWriter::ServerWait> waiting = history->server_wait();
        return waiting && waiting->away && waiting->records == records;
    }

    // A connection to the server that was away would hold the window for its connect timeout (2 s here, and at
    // least one refused connection's worth): this much is a busy machine, not a wait for the server.
    static constexpr qint64 busy_machine_ms = 1000;
    qint64 longest_stretch_ms = 0;
};

TEST_F(TeamWindowTest, TheServerStoppedForTheMiddleThirdOfABatchGetsEverySearchOnceInOrder) {
    PostgresServer& server = test_server();
    const QString database = server.new_database();
    team_server = recorder(server.conninfo(database));
    {
        history::Store made(*team_server);
        ASSERT_TRUE(made.open());
    }
    QStringList keywords;
    for (int index = 1; index <= 9; ++index)
        keywords.append(QStringLiteral("关键字%1").arg(index));
    const auto on_server = [&] {
        return server.sql(database, QStringLiteral("SELECT keyword FROM searches ORDER BY id"));
    };

    for (int index = 0; index < 3; ++index)
        record(keywords[index]);
    ASSERT_TRUE(wait_watching_the_loop([&] { return on_server().size() == 3; }));
    server.stop();
    for (int index = 3; index < 6; ++index)
        record(keywords[index]);
    ASSERT_TRUE(wait_watching_the_loop([&] { return waiting_while_away(3); }));
    EXPECT_TRUE(results_menu_states(-1).contains(QStringLiteral("-3 次搜索等待团队服务器：它暂时无法连接")));
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    for (int index = 6; index < 9; ++index)
        record(keywords[index]);
    ASSERT_TRUE(wait_watching_the_loop([&] { return on_server().size() == 9; }));

    EXPECT_EQ(on_server(), keywords);
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT count(DISTINCT record_id) FROM searches")),
              QStringList{QStringLiteral("9")});
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_LT(longest_stretch_ms, busy_machine_ms);
}

TEST_F(TeamWindowTest, AServerThatNeverAnswersNeverHoldsTheWindowAndIsToldWhenAskedOf) {
    // Takes connections and says nothing: each try waits out the connect timeout.
    RawServer silent([](const RawServer::Request&) { return RawServer::Answer{}; });
    team_server = recorder(
        QStringLiteral("host=127.0.0.1 port=%1 dbname=keywords user=wang connect_timeout=2").arg(silent.port()));

    for (const QString& keyword : {QStringLiteral("创业"), QStringLiteral("网上开店"), QStringLiteral("加盟")})
        record(keyword);
    results_menu_states(0);
    history->set_watched(QStringLiteral("创业"), true);
    history->collect_watched();
    ASSERT_TRUE(wait_watching_the_loop([&] { return messages.size() == 2; }));

    for (const QString& message : messages)
        EXPECT_TRUE(message.contains(QStringLiteral("无法连接")) && message.contains(QStringLiteral("请稍后再试")))
            << message.toStdString();
    EXPECT_FALSE(history->is_off());
    ASSERT_TRUE(wait_watching_the_loop([&] { return waiting_while_away(3); }));
    EXPECT_LT(longest_stretch_ms, busy_machine_ms);
}

// The watch list is the team's: a keyword someone else collected today is not collected again.
TEST_F(TeamWindowTest, CollectingTheWatchedKeywordsLeavesThoseAnyoneInTheTeamSearchedToday) {
    PostgresServer& server = test_server();
    const QString database = server.new_database();
    team_server = recorder(server.conninfo(database));
    history::Server colleague = recorder(server.conninfo(database));
    colleague.user_name = QStringLiteral("李四");
    {
        history::Store theirs(colleague);
        ASSERT_TRUE(theirs.open());
        for (const QString& keyword : {QStringLiteral("网上开店"), QStringLiteral("加盟")})
            ASSERT_TRUE(theirs.watch(keyword, QDateTime::currentDateTimeUtc()));
        ASSERT_TRUE(theirs.append(
            found(QStringLiteral("加盟"), QStringLiteral("80"), QStringLiteral("8"), QStringLiteral("蕴含商机")),
            QDateTime::currentDateTimeUtc()));
    }

    history->collect_watched();
    const auto batch_dialog = [this] { return window->findChild<collect::BatchDialog*>(); };
    ASSERT_TRUE(wait_for([&] { return batch_dialog() != nullptr; })) << messages.join(u'\n').toStdString();
    EXPECT_EQ(batch_dialog()->findChild<QPlainTextEdit*>(QStringLiteral("keyword_lines"))->toPlainText(),
              QStringLiteral("网上开店"));
}

// A server that refuses for good turns the history off with one message, and what it refused waits in the queue
// for a program that may write there.
TEST_F(TeamWindowTest, ASchemaTooNewTurnsTheHistoryOffOnceAndKeepsTheSearchesQueued) {
    PostgresServer& server = test_server();
    const QString database = server.new_database();
    team_server = recorder(server.conninfo(database));
    {
        history::Store made(*team_server);
        ASSERT_TRUE(made.open());
    }
    server.sql(database, QStringLiteral("UPDATE schema_version SET version = 99"));

    record(QStringLiteral("创业"));
    record(QStringLiteral("加盟"));
    ASSERT_TRUE(wait_watching_the_loop([&] { return history->is_off(); }));
    ASSERT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("较新版本"))) << messages[0].toStdString();

    history::ServerQueue queue(team_server->queue_path);
    ASSERT_TRUE(queue.open());
    const history::ReadResult<int> waiting = queue.size();
    ASSERT_TRUE(waiting.ok());
    EXPECT_EQ(waiting.rows(), 2);
}

// The member of a record is the role the server let in, whatever name the settings give: one member cannot record
// as another. The name stays as the one the record is shown by.
TEST_F(TeamWindowTest, ASearchRecordedUnderAnotherMembersNameIsItsMakers) {
    PostgresServer& server = test_server();
    const PostgresServer::Team team = server.new_team();
    {
        history::Store made(recorder(server.conninfo(team.database, team.lead)));
        ASSERT_TRUE(made.open());
    }
    team_server = recorder(server.conninfo(team.database, team.zhao));
    team_server->user_name = team.qian;

    record(QStringLiteral("创业"));
    const auto on_server = [&] {
        return server.sql(team.database, QStringLiteral("SELECT keyword, member, user_name FROM searches"));
    };
    ASSERT_TRUE(wait_watching_the_loop([&] { return !on_server().isEmpty(); }));
    EXPECT_EQ(on_server(), QStringList{QStringLiteral("创业|") + team.zhao + u'|' + team.qian});
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

} // namespace

namespace {

// The window, as it starts with the server chosen, sends what an earlier program left for it in a queue of the old
// name, before any search, and the history says what waits for another server (设置… shows it).
TEST_F(TeamWindowTest, TheStartSendsTheOldQueueOfTheServerAndCountsThoseOfOthers) {
    PostgresServer& server = test_server();
    const QString database = server.new_database();
    team_server = recorder(server.conninfo(database));
    const auto queue_searches = [this](const QString& path, const QStringList& keywords,
                                       const std::optional<history::QueueMark>& mark) {
        history::ServerQueue queue(path);
        ASSERT_TRUE(queue.open());
        if (mark) {
            ASSERT_TRUE(queue.mark(*mark));
        }
        for (const QString& keyword : keywords)
            ASSERT_TRUE(
                queue.add({0,
                           {QUuid::createUuid(), team_server->user_name, team_server->machine_name},
                           QDateTime::currentDateTimeUtc(),
                           found(keyword, QStringLiteral("120"), QStringLiteral("30"), QStringLiteral("蕴含商机"))}));
    };
    queue_searches(history::queue_path_by_text(data_folder.path(), team_server->conninfo), {QStringLiteral("旧队列")},
                   std::nullopt);
    queue_searches(data_folder.filePath(QStringLiteral("server-queue-0123456789abcdef.sqlite")),
                   {QStringLiteral("别处一"), QStringLiteral("别处二")},
                   history::QueueMark{QStringLiteral("host=elsewhere\nport=5432\ndbname=other\nuser=li"),
                                      QStringLiteral("host=elsewhere dbname=other user=li")});

    history->send_waiting();
    ASSERT_TRUE(wait_watching_the_loop([&] {
        const std::optional<history::RecordWriter::ServerWait> waiting = history->server_wait();
        return waiting && waiting->records == 0 && waiting->elsewhere.records == 2;
    }));
    EXPECT_EQ(history->server_wait()->elsewhere.servers,
              QStringList{QStringLiteral("host=elsewhere dbname=other user=li")});
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT keyword FROM searches ORDER BY id")),
              QStringList{QStringLiteral("旧队列")});
    record(QStringLiteral("创业"));
    ASSERT_TRUE(wait_watching_the_loop([&] {
        return server.sql(database, QStringLiteral("SELECT keyword FROM searches ORDER BY id")) ==
               QStringList({QStringLiteral("旧队列"), QStringLiteral("创业")});
    }));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

} // namespace
