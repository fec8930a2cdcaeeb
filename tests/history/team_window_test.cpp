#include "history_fixture.h"

#include "collect/batch_dialog.h"
#include "patience.h"
#include "postgres_server.h"
#include "raw_server.h"
#include "store/history_store.h"
#include "store/server_queue.h"
#include "store_fixture.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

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

// A search the server cannot take (a keyword longer than its index holds: the keyword box takes any length) is told
// once, in the way the history's messages are, and the searches around it arrive; the history stays on.
TEST_F(TeamWindowTest, ASearchTheServerCannotTakeIsToldOnceAndTheOthersArrive) {
    PostgresServer& server = test_server();
    const QString database = server.new_database();
    team_server = recorder(server.conninfo(database));
    {
        history::Store made(*team_server);
        ASSERT_TRUE(made.open());
    }
    const QString too_long = incompressible_keyword(1000);
    const auto on_server = [&] {
        return server.sql(database, QStringLiteral("SELECT keyword FROM searches ORDER BY keyword"));
    };

    record(QStringLiteral("创业"));
    record(too_long);
    record(QStringLiteral("加盟"));
    ASSERT_TRUE(wait_watching_the_loop([&] { return on_server().size() == 2 && messages.size() == 1; }))
        << messages.join(u'\n').toStdString();
    EXPECT_EQ(on_server(), (QStringList{QStringLiteral("创业"), QStringLiteral("加盟")}));
    EXPECT_TRUE(messages[0].contains(QStringLiteral("无法接收")) && messages[0].contains(too_long.left(20)))
        << messages[0].toStdString();
    EXPECT_FALSE(history->is_off());
    ASSERT_TRUE(history->server_wait());
    EXPECT_EQ(history->server_wait()->set_aside, 1);

    record(QStringLiteral("网上开店"));
    ASSERT_TRUE(wait_watching_the_loop([&] { return on_server().size() == 3; }));
    EXPECT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
    EXPECT_LT(longest_stretch_ms, busy_machine_ms);
}

// The window is closed while a send is under way, to a server that has stopped answering: closing waits for the
// local queue file alone, which then holds every search the server has not, and the next start sends them all.
class ClosedMidSendTest : public TeamWindowTest {
protected:
    void SetUp() override {
        TeamWindowTest::SetUp();
        {
            history::Store made(recorder(server.conninfo(database)));
            ASSERT_TRUE(made.open());
        }
        for (int index = 1; index <= 9; ++index)
            keywords.append(QStringLiteral("关键字%1").arg(index));
    }

    // A test that failed part way leaves the server as the next test needs it.
    void TearDown() override {
        server.thaw();
        if (!server.running())
            server.start();
        TeamWindowTest::TearDown();
    }

    int queued() {
        history::ServerQueue queue(team_server->queue_path);
        EXPECT_TRUE(queue.open());
        const history::ReadResult<int> size = queue.size();
        return size.ok() ? size.rows() : -1;
    }

    // Records one search, waits for it to be queued (its send begins at once and does not end), records five more
    // and closes: every search not on the server is in the queue once the close returns.
    void close_in_the_middle_of_a_send(int on_server_before) {
        record(keywords[on_server_before]);
        ASSERT_TRUE(wait_watching_the_loop([&] { return queued() == 1; }));
        for (int index = on_server_before + 1; index < on_server_before + 6; ++index)
            record(keywords[index]);
        history->finish_recording();
        EXPECT_EQ(queued(), 6);
        EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    }

    // The next start, with the server answering again, sends what the queue holds.
    void expect_the_next_start_sends_every_search(int searches) {
        history::RecordWriter next_start(recorder(server.conninfo(database)), {[] {}, [](const history::Failure&) {}});
        ASSERT_TRUE(wait_watching_the_loop([&] { return queued() == 0; }));
        QStringList arrived = server.sql(database, QStringLiteral("SELECT keyword FROM searches"));
        arrived.sort();
        EXPECT_EQ(arrived, keywords.mid(0, searches));
        EXPECT_EQ(server.sql(database, QStringLiteral("SELECT count(DISTINCT record_id) FROM searches")),
                  QStringList{QString::number(searches)});
    }

    PostgresServer& server = test_server();
    const QString database = server.new_database();
    QStringList keywords;
};

// Frozen (SIGSTOP), the server holds the connection of a send under way without a word, for as long as it stays so.
TEST_F(ClosedMidSendTest, AFrozenServerHoldsUpNeitherTheQueueNorTheClose) {
    team_server = recorder(server.conninfo(database));
    for (int index = 0; index < 3; ++index)
        record(keywords[index]);
    ASSERT_TRUE(wait_watching_the_loop(
        [&] { return server.sql(database, QStringLiteral("SELECT keyword FROM searches")).size() == 3; }));

    // Should the close wait for the server, it would wait for this.
    std::atomic<bool> thawed_by_the_watch = false;
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    server.freeze();
    std::thread watch([&] {
        std::unique_lock lock(mutex);
        if (!done.wait_for(lock, std::chrono::milliseconds(patience_ms), [&] { return finished; })) {
            thawed_by_the_watch = true;
            server.thaw();
        }
    });
    close_in_the_middle_of_a_send(3);
    {
        const std::lock_guard lock(mutex);
        finished = true;
    }
    done.notify_all();
    watch.join();
    EXPECT_FALSE(thawed_by_the_watch);
    server.thaw();
    // The send that was under way, once the server answers it, is undone rather than committed after the close:
    // its searches wait in the queue with the others.
    ASSERT_TRUE(wait_watching_the_loop([&] {
        return server.sql(database, QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname ="
                                                   " current_database() AND application_name = 'keyword_scout'")) ==
               QStringList{QStringLiteral("0")};
    }));
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT count(*) FROM searches")), QStringList{QStringLiteral("3")});
    EXPECT_EQ(queued(), 6);
    expect_the_next_start_sends_every_search(9);
}

// Stopped, the server refuses connections at once: sending is tried again after a pause.
TEST_F(ClosedMidSendTest, AStoppedServerHoldsUpNeitherTheQueueNorTheClose) {
    team_server = recorder(server.conninfo(database));
    for (int index = 0; index < 3; ++index)
        record(keywords[index]);
    ASSERT_TRUE(wait_watching_the_loop(
        [&] { return server.sql(database, QStringLiteral("SELECT keyword FROM searches")).size() == 3; }));
    server.stop();
    close_in_the_middle_of_a_send(3);
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    expect_the_next_start_sends_every_search(9);
}

// Away, here a listener that takes connections and says nothing, each try waits out the connect timeout.
TEST_F(ClosedMidSendTest, AServerAwayHoldsUpNeitherTheQueueNorTheClose) {
    RawServer silent([](const RawServer::Request&) { return RawServer::Answer{}; });
    team_server = recorder(
        QStringLiteral("host=127.0.0.1 port=%1 dbname=keywords user=wang connect_timeout=5").arg(silent.port()));
    close_in_the_middle_of_a_send(0);
    expect_the_next_start_sends_every_search(6);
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
