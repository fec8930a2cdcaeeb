#include "patience.h"
#include "runners/mining_runner.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <map>
#include <mutex>

namespace {

using collect::MiningRunner;
using collect::MiningState;

// A keyword graph for the fake service: each keyword's similar and exact keywords; a keyword not in it is one the
// service knows nothing of.
struct Node {
    QStringList similar;
    QStringList exact;
};

// A → B C (similar), D (exact); B → A (a cycle) and E; C → F (exact); E → G; F → A; D is unknown.
const std::map<QString, Node> graph = {
    {"A", {{"B", "C"}, {"D"}}}, {"B", {{"A", "E"}, {}}}, {"C", {{}, {"F"}}},
    {"E", {{"G"}, {}}},         {"F", {{"A"}, {}}},      {"G", {{}, {}}},
};

// The service on the runner's thread: answers from the graph, fails a keyword as many times as it is told to,
// and counts the searches of each keyword.
class FakeService {
public:
    search::SearchOutcome search(const QString& keyword) {
        const std::lock_guard lock(mutex_);
        ++searches_[keyword];
        search::SearchOutcome outcome;
        outcome.findings.keyword = keyword;
        if (int& failures = failures_[keyword]; failures > 0) {
            --failures;
            outcome.failure = search::SearchFailure{QStringLiteral("关键字统计"), QStringLiteral("HTTP 503")};
            return outcome;
        }
        const auto node = graph.find(keyword);
        if (node == graph.end())
            return outcome;
        outcome.findings.total = outcome.findings.biz = QStringLiteral("1");
        outcome.findings.verdict = search::verdict_text(true);
        outcome.findings.opportunity = true;
        outcome.findings.similar = node->second.similar;
        outcome.findings.exact = node->second.exact;
        return outcome;
    }

    void fail(const QString& keyword, int times) {
        const std::lock_guard lock(mutex_);
        failures_[keyword] = times;
    }
    int searches(const QString& keyword) {
        const std::lock_guard lock(mutex_);
        return searches_[keyword];
    }

    search::SearchThread::Search function() {
        return [this](const QString& keyword, const std::stop_token&) { return search(keyword); };
    }

private:
    std::mutex mutex_;
    std::map<QString, int> failures_;
    std::map<QString, int> searches_;
};

// Keeps a run as the history's journal does, and can fail from a given write on.
class FakeJournal : public collect::MiningJournal {
public:
    std::optional<MiningState> unfinished_run() override { return finished_ ? std::nullopt : std::optional(state_); }
    bool begin(const MiningState& run) override {
        state_ = run;
        finished_ = false;
        return write();
    }
    bool record(const collect::MinedKeyword& searched, const std::vector<collect::QueuedKeyword>& queued) override {
        if (!write())
            return false;
        std::erase_if(state_.queue,
                      [&](const collect::QueuedKeyword& q) { return q.keyword == searched.found.keyword; });
        state_.mined.push_back(searched);
        state_.queue.insert(state_.queue.end(), queued.begin(), queued.end());
        return true;
    }
    bool finish() override {
        finished_ = write();
        return finished_;
    }

    int writes_before_failing = 1000;
    bool finished_ = false;
    MiningState state_;

private:
    bool write() { return writes_before_failing-- > 0; }
};

QStringList mined_order(const MiningState& run) {
    QStringList order;
    for (const collect::MinedKeyword& mined : run.mined)
        order.append(mined.found.keyword + u':' + QString::number(mined.level) + u':' + mined.source);
    return order;
}

bool run_to_the_end(MiningRunner& runner) {
    QElapsedTimer waited;
    waited.start();
    while (runner.running() && waited.elapsed() < patience_ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return !runner.running();
}

collect::MiningSettings settings(const QStringList& seeds, int depth, int limit = 300) {
    return {seeds, depth, limit, 0};
}

// Each graph's order written out by hand: keyword, level, the keyword whose search listed it.
TEST(MiningRunnerTest, SearchesBreadthFirstEachKeywordOnceWithinTheLimits) {
    const struct {
        const char* name;
        collect::MiningSettings settings;
        QStringList order;
    } cases[] = {
        {"depth 1", settings({"A"}, 1), {"A:0:", "B:1:A", "C:1:A", "D:1:A"}},
        {"depth 2: the cycle back to A ends",
         settings({"A"}, 2),
         {"A:0:", "B:1:A", "C:1:A", "D:1:A", "E:2:B", "F:2:C"}},
        {"depth 3", settings({"A"}, 3), {"A:0:", "B:1:A", "C:1:A", "D:1:A", "E:2:B", "F:2:C", "G:3:E"}},
        {"keyword limit 3", settings({"A"}, 5, 3), {"A:0:", "B:1:A", "C:1:A"}},
        {"padded, blank and repeated seeds",
         settings({"  A ", "", " ", "A", " C"}, 1),
         {"A:0:", "C:0:", "B:1:A", "D:1:A", "F:1:C"}},
        {"an unknown seed expands nothing", settings({"D"}, 3), {"D:0:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeService service;
        MiningRunner runner(service.function());
        ASSERT_TRUE(runner.start(c.settings));
        ASSERT_TRUE(run_to_the_end(runner));
        EXPECT_EQ(mined_order(runner.run()), c.order);
        EXPECT_TRUE(runner.run().queue.empty() || c.settings.keyword_limit == 3);
    }
    FakeService service;
    MiningRunner runner(service.function());
    EXPECT_FALSE(runner.start(settings({" ", ""}, 2)));
    EXPECT_FALSE(runner.running());
}

// A journal that fails mid-run is called no more and said so once; the run goes on and finds the same keywords.
TEST(MiningRunnerTest, AJournalThatFailsMidRunLeavesTheRunGoingOn) {
    FakeService service;
    FakeJournal journal;
    journal.writes_before_failing = 3; // begin, A, B
    MiningRunner runner(service.function());
    runner.set_journal(&journal);
    int journal_failures = 0;
    QObject::connect(&runner, &MiningRunner::journal_failed, [&journal_failures] { ++journal_failures; });
    ASSERT_TRUE(runner.start(settings({"A"}, 2)));
    ASSERT_TRUE(run_to_the_end(runner));
    EXPECT_EQ(mined_order(runner.run()), QStringList({"A:0:", "B:1:A", "C:1:A", "D:1:A", "E:2:B", "F:2:C"}));
    EXPECT_EQ(journal_failures, 1);
    EXPECT_EQ(mined_order(journal.state_), QStringList({"A:0:", "B:1:A"}));
    EXPECT_FALSE(journal.finished_);
}

// Stopped after three keywords, the run resumes from the journal where it stopped: nothing is searched twice.
TEST(MiningRunnerTest, AStoppedRunResumesFromTheJournalWithoutSearchingAgain) {
    FakeService service;
    FakeJournal journal;
    {
        MiningRunner runner(service.function());
        runner.set_journal(&journal);
        QObject::connect(&runner, &MiningRunner::keyword_done, [&runner] {
            if (runner.run().mined.size() == 3)
                runner.stop();
        });
        ASSERT_TRUE(runner.start(settings({"A"}, 2)));
        ASSERT_TRUE(run_to_the_end(runner));
    }
    std::optional<MiningState> kept = journal.unfinished_run();
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(mined_order(*kept), QStringList({"A:0:", "B:1:A", "C:1:A"}));

    MiningRunner resumed(service.function());
    resumed.set_journal(&journal);
    resumed.resume(std::move(*kept));
    ASSERT_TRUE(run_to_the_end(resumed));
    EXPECT_EQ(mined_order(resumed.run()), QStringList({"A:0:", "B:1:A", "C:1:A", "D:1:A", "E:2:B", "F:2:C"}));
    for (const char* keyword : {"A", "B", "C", "D", "E", "F"})
        EXPECT_EQ(service.searches(QString::fromUtf8(keyword)), 1) << keyword;
    EXPECT_TRUE(journal.finished_);
}

// A keyword whose search fails is tried again and its subtree found; one that fails every try is listed as
// failed, expands nothing, and keeps the run resumable, so that resuming tries it again.
TEST(MiningRunnerTest, AFailedSearchIsRetriedAndAKeywordThatKeepsFailingIsTriedAgainOnResume) {
    FakeService service;
    service.fail("C", 1);
    FakeJournal journal;
    MiningRunner runner(service.function());
    runner.set_journal(&journal);
    runner.set_first_retry_pause(1);
    std::vector<bool> retrying;
    QObject::connect(&runner, &MiningRunner::keyword_failed,
                     [&retrying](const collect::QueuedKeyword&, const search::SearchFailure&, bool again) {
                         retrying.push_back(again);
                     });
    ASSERT_TRUE(runner.start(settings({"A"}, 2)));
    ASSERT_TRUE(run_to_the_end(runner));
    EXPECT_EQ(mined_order(runner.run()), QStringList({"A:0:", "B:1:A", "C:1:A", "D:1:A", "E:2:B", "F:2:C"}));
    EXPECT_EQ(retrying, std::vector<bool>{true});
    EXPECT_EQ(service.searches("C"), 2);
    EXPECT_TRUE(runner.failed().empty());
    EXPECT_TRUE(journal.finished_);

    service.fail("C", MiningRunner::tries_per_keyword);
    retrying.clear();
    ASSERT_TRUE(runner.start(settings({"A"}, 2)));
    ASSERT_TRUE(run_to_the_end(runner));
    EXPECT_EQ(mined_order(runner.run()), QStringList({"A:0:", "B:1:A", "D:1:A", "E:2:B"}));
    EXPECT_EQ(retrying, std::vector<bool>({true, true, false}));
    ASSERT_EQ(runner.failed().size(), 1u);
    EXPECT_EQ(runner.failed()[0].keyword.keyword, QStringLiteral("C"));
    EXPECT_EQ(runner.failed()[0].failure.text(), QStringLiteral("关键字统计请求失败：HTTP 503"));

    std::optional<MiningState> kept = journal.unfinished_run();
    ASSERT_TRUE(kept.has_value());
    MiningRunner resumed(service.function());
    resumed.set_journal(&journal);
    resumed.resume(std::move(*kept));
    ASSERT_TRUE(run_to_the_end(resumed));
    EXPECT_EQ(mined_order(resumed.run()), QStringList({"A:0:", "B:1:A", "D:1:A", "E:2:B", "C:1:A", "F:2:C"}));
    EXPECT_TRUE(journal.finished_);
}

// A keyword holding a negative word is neither searched nor expanded, and counted once however often it is listed:
// F is reached only through the excluded C, and B's cycle back to A is no second cut.
TEST(MiningRunnerTest, AKeywordHoldingAnExcludedWordIsCutWithItsSubtree) {
    FakeService service;
    MiningRunner runner(service.function());
    runner.set_excluded_words({"C", "G"});
    ASSERT_TRUE(runner.start(settings({"A", "C"}, 3)));
    ASSERT_TRUE(run_to_the_end(runner));
    EXPECT_EQ(mined_order(runner.run()), QStringList({"A:0:", "B:1:A", "D:1:A", "E:2:B"}));
    EXPECT_EQ(runner.excluded(), 2);
    EXPECT_EQ(service.searches("C"), 0);
    EXPECT_EQ(service.searches("F"), 0);
}

} // namespace
