#include "postgres_server.h"
#include "store_fixture.h"

#include "store/history_store.h"
#include "store/mining_records.h"
#include "store/server_queue.h"
#include "store/team_server.h"

#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using history::MiningRecords;

collect::QueuedKeyword queued(const QString& keyword, int level, const QString& source) {
    return {keyword, level, source};
}

collect::MinedKeyword mined(const collect::QueuedKeyword& keyword) {
    return {found(keyword.keyword, QStringLiteral("100"), QStringLiteral("50"), search::verdict_text(true)),
            keyword.level, keyword.source};
}

// A mining run with a team's server, its journal used as the runner uses it: each keyword searched in the order
// of the queue, each queueing two keywords one level deeper.
class ServerMiningTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.running()) << server.error().toStdString(); }
    void TearDown() override {
        if (!server.running())
            server.start();
    }

    MiningRecords::Events events() {
        return {[this](const history::Failure& failure) { failures.append(failure.message()); },
                [this] { ++replaced; }};
    }

    // Searches the first `count` keywords of the run's queue, as a runner would: a keyword searched or queued
    // already is not queued again.
    void search(MiningRecords& journal, collect::MiningState& run, int count) {
        for (int i = 0; i < count; ++i) {
            const collect::QueuedKeyword next = run.queue.front();
            run.queue.pop_front();
            std::vector<collect::QueuedKeyword> deeper;
            for (const QString& ending : {QStringLiteral("加盟"), QStringLiteral("项目")}) {
                const QString keyword = next.keyword + ending;
                const auto is_it = [&keyword](const auto& known) { return known.keyword == keyword; };
                if (std::none_of(run.queue.begin(), run.queue.end(), is_it))
                    deeper.push_back(queued(keyword, next.level + 1, next.keyword));
            }
            run.mined.push_back(mined(next));
            searched.append(next.keyword);
            ASSERT_TRUE(journal.record(run.mined.back(), deeper));
            run.queue.insert(run.queue.end(), deeper.begin(), deeper.end());
        }
    }

    QStringList on_server() { return server.sql(database, QStringLiteral("SELECT keyword FROM searches ORDER BY id")); }

    int queued_records() {
        history::ServerQueue queue(team.queue_path);
        EXPECT_TRUE(succeeded(queue.open()));
        const history::ReadResult<int> size = queue.size();
        return size.ok() ? size.rows() : -1;
    }

    PostgresServer& server = test_server();
    QString database = server.new_database();
    QTemporaryDir data_folder;
    history::Server team{server.conninfo(database), QStringLiteral("王小明"), QStringLiteral("office-pc"),
                         data_folder.filePath(QStringLiteral("server-queue-0123456789abcdef.sqlite"))};
    collect::MiningState run{{{QStringLiteral("创业")}, 3, 50, 0}, {}, {queued(QStringLiteral("创业"), 0, {})}};
    QStringList searched;
    QStringList failures;
    int replaced = 0;
};

TEST_F(ServerMiningTest, ARunIsKeptBesideTheQueueAndResumedByTheNextProgramItsSearchesOnTheServerOnce) {
    {
        MiningRecords journal(team, events());
        EXPECT_FALSE(journal.unfinished_run());
        ASSERT_TRUE(journal.begin(run));
        search(journal, run, 3);
        ASSERT_TRUE(succeeded(journal.wait_until_sent()));
    }
    const QString run_file = history::mining_run_path(team);
    EXPECT_EQ(QFileInfo(run_file).absolutePath(), QFileInfo(team.queue_path).absolutePath());
    EXPECT_TRUE(QFileInfo(run_file).fileName().startsWith(QStringLiteral("server-mining-")));
    EXPECT_TRUE(QFileInfo::exists(run_file));
    // The run's file keeps the run, not the searches: those are the server's.
    EXPECT_EQ(run_sql(run_file, {QStringLiteral("SELECT COUNT(*) FROM searches")}), QStringList{QStringLiteral("0")});
    EXPECT_EQ(on_server(), searched);

    MiningRecords next_program(team, events());
    std::optional<collect::MiningState> kept = next_program.unfinished_run();
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->mined.size(), 3u);
    EXPECT_EQ(kept->mined.back().found.keyword, searched.back());
    EXPECT_EQ(kept->queue.size(), run.queue.size());
    EXPECT_EQ(kept->queue.front().keyword, run.queue.front().keyword);
    search(next_program, *kept, 2);
    ASSERT_TRUE(next_program.finish());
    ASSERT_TRUE(succeeded(next_program.wait_until_sent()));
    EXPECT_FALSE(MiningRecords(team, {}).unfinished_run());
    EXPECT_EQ(on_server(), searched);
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT DISTINCT user_name, machine_name FROM searches")),
              QStringList{QStringLiteral("王小明|office-pc")});
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

// The server restarts in the middle of a run: the run goes on, its searches wait in the queue, and arrive once when
// the server is back; the run stays resumable throughout.
TEST_F(ServerMiningTest, AServerStoppedMidRunLosesNothingAndTheRunStaysResumable) {
    MiningRecords journal(team, events());
    ASSERT_TRUE(journal.begin(run));
    search(journal, run, 2);
    ASSERT_TRUE(succeeded(journal.wait_until_sent()));

    server.stop();
    search(journal, run, 3);
    ASSERT_TRUE(succeeded(journal.wait_until_sent()));
    const history::RecordWriter::ServerWait waiting = journal.server_wait();
    EXPECT_EQ(waiting.records, 3);
    ASSERT_TRUE(waiting.away.has_value());
    EXPECT_EQ(waiting.away->kind, history::Failure::Kind::server_away);
    const std::optional<collect::MiningState> kept = MiningRecords(team, {}).unfinished_run();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->mined.size(), 5u);

    ASSERT_TRUE(server.start()) << server.error().toStdString();
    search(journal, run, 1);
    ASSERT_TRUE(succeeded(journal.wait_until_sent()));
    EXPECT_EQ(journal.server_wait().records, 0);
    EXPECT_EQ(queued_records(), 0);
    // What waited went as one batch, in keyword order: every search once.
    QStringList arrived = on_server();
    arrived.sort();
    searched.sort();
    EXPECT_EQ(arrived, searched);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

// A program ended after queueing a search and before noting it in the run: resumed, the run searches the keyword
// again, and the server keeps the keyword's search once.
TEST_F(ServerMiningTest, AKeywordSearchedAgainAfterAProgramEndedBetweenQueueAndRunIsKeptOnce) {
    for (const bool sent_before_the_end : {false, true}) {
        SCOPED_TRACE(sent_before_the_end ? "sent before the end" : "still queued");
        database = server.new_database();
        team.conninfo = server.conninfo(database);
        searched.clear();
        run = {{{QStringLiteral("创业")}, 3, 50, 0}, {}, {queued(QStringLiteral("创业"), 0, {})}};
        {
            if (!sent_before_the_end)
                server.stop();
            MiningRecords journal(team, events());
            ASSERT_TRUE(journal.begin(run));
            search(journal, run, 2);
            journal.wait_until_sent();
        }
        // The second keyword's entry in the run undone: as the run was when the program ended.
        run_sql(history::mining_run_path(team),
                {QStringLiteral("UPDATE mining_keywords SET searched = 0 WHERE keyword = '%1'").arg(searched.last())});
        ASSERT_TRUE(server.running() || server.start()) << server.error().toStdString();

        MiningRecords resumed(team, events());
        std::optional<collect::MiningState> kept = resumed.unfinished_run();
        ASSERT_TRUE(kept);
        ASSERT_EQ(kept->mined.size(), 1u);
        // Back in its place in the queue, first now.
        ASSERT_EQ(kept->queue.front().keyword, searched.last());
        searched.removeLast();
        search(resumed, *kept, 2);
        ASSERT_TRUE(succeeded(resumed.wait_until_sent()));
        EXPECT_EQ(on_server(), searched);
        EXPECT_EQ(queued_records(), 0);
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

} // namespace
