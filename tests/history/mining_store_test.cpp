/*
 * Writes a keyword mining run through one MiningRecords object and checks what can be read back
 * from its file. The order of calls is begin, then record for each searched keyword, then finish;
 * until finish the run is returned by unfinished_run, to this object or to another one on the same
 * path. Failures arrive through a callback, which the fixture gathers as messages so that a test
 * can count them.
 */
#include "store_fixture.h"

#include "history/history_store.h"
#include "history/mining_records.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

collect::QueuedKeyword queued(const char* keyword, int level, const char* source) {
    return {QString::fromUtf8(keyword), level, QString::fromUtf8(source)};
}

// Flattens the queue to one text per entry, so a single comparison covers keyword, level, source
// and order. 创业项目 at level 1 from 创业 becomes 创业项目/1/创业, and a seed, which has no source, ends in a
// slash: 开店/0/.
QStringList keywords_of(const std::deque<collect::QueuedKeyword>& queue) {
    QStringList keywords;
    for (const collect::QueuedKeyword& keyword : queue)
        keywords.append(keyword.keyword + u'/' + QString::number(keyword.level) + u'/' + keyword.source);
    return keywords;
}

class MiningStoreTest : public testing::Test {
protected:
    // A run from two seeds, both searched: 创业 queued two keywords, 加盟 was unknown to the service.
    void keep_a_run() {
        collect::MiningState run{{{QStringLiteral("创业"), QStringLiteral("加盟")}, 3, 50, 1500}, {}, {}};
        // A seed's source as the runner gives it: a null text.
        run.queue = {{QStringLiteral("创业"), 0, QString()}, queued("加盟", 0, "")};
        ASSERT_TRUE(records.begin(run));
        // Takes 创业 as searched and queues what it led to. With the second call below both seeds
        // have left the queue, and 创业项目 and 创业加盟 remain.
        ASSERT_TRUE(records.record(
            {found(QStringLiteral("创业"), QStringLiteral("100"), QStringLiteral("50"), QStringLiteral("蕴含商机")), 0,
             QString()},
            {queued("创业项目", 1, "创业"), queued("创业加盟", 1, "创业")}));
        // A keyword the service knew nothing of: no counts, no verdict.
        search::Findings unknown;
        unknown.keyword = QStringLiteral("加盟");
        ASSERT_TRUE(records.record({unknown, 0, QString()}, {}));
    }

    // Members are built in this order: path needs folder, and records needs path and may call back
    // into failures, so records has to stay last.
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("history.sqlite"));
    QStringList failures;
    history::MiningRecords records{path,
                                   [this](const history::Failure& failure) { failures.append(failure.message()); }};
};

// What another session reads back: the settings, the keyword searched with all it found, and the queue in order.
TEST_F(MiningStoreTest, AKeptRunReadsBackInAnotherConnectionAsItWasLeft) {
    keep_a_run();
    history::MiningRecords later(path, {});
    const std::optional<collect::MiningState> run = later.unfinished_run();
    ASSERT_TRUE(run);
    EXPECT_EQ(run->settings.seeds, (QStringList{QStringLiteral("创业"), QStringLiteral("加盟")}));
    EXPECT_EQ(run->settings.depth, 3);
    EXPECT_EQ(run->settings.keyword_limit, 50);
    EXPECT_EQ(run->settings.pause_milliseconds, 1500);
    // Must stop the test on a mismatch, as front and back below are undefined on an empty
    // container.
    ASSERT_EQ(run->mined.size(), 2u);
    EXPECT_FALSE(run->mined.back().found.has_row());
    const search::Findings expected =
        found(QStringLiteral("创业"), QStringLiteral("100"), QStringLiteral("50"), QStringLiteral("蕴含商机"));
    const search::Findings& kept = run->mined.front().found;
    EXPECT_EQ(kept.keyword, expected.keyword);
    EXPECT_EQ((QStringList{kept.total, kept.biz, kept.verdict}),
              (QStringList{expected.total, expected.biz, expected.verdict}));
    EXPECT_EQ(kept.opportunity, expected.opportunity);
    EXPECT_EQ(kept.total_count, expected.total_count);
    EXPECT_EQ(kept.similar, expected.similar);
    EXPECT_EQ(kept.exact, expected.exact);
    EXPECT_EQ(kept.regions, expected.regions);
    EXPECT_EQ(kept.volumes, expected.volumes);
    EXPECT_EQ(keywords_of(run->queue),
              (QStringList{QStringLiteral("创业项目/1/创业"), QStringLiteral("创业加盟/1/创业")}));
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(MiningStoreTest, AFinishedRunIsNotOfferedAndANewRunReplacesTheOld) {
    keep_a_run();
    ASSERT_TRUE(records.finish());
    EXPECT_FALSE(records.unfinished_run());

    collect::MiningState next{{{QStringLiteral("开店")}, 1, 10, 0}, {}, {queued("开店", 0, "")}};
    ASSERT_TRUE(records.begin(next));
    // The temporary object is gone after this statement; the run is held by value and outlives it.
    const std::optional<collect::MiningState> run = history::MiningRecords(path, {}).unfinished_run();
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->mined.empty());
    EXPECT_EQ(keywords_of(run->queue), QStringList{QStringLiteral("开店/0/")});
}

TEST_F(MiningStoreTest, AFileThatCannotBeOpenedFailsOnceAndEveryCallAfter) {
    // A file where the history's folder should be.
    QFile blocker(folder.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    history::MiningRecords unusable(folder.filePath(QStringLiteral("blocker/history.sqlite")),
                                    [this](const history::Failure& failure) { failures.append(failure.message()); });
    EXPECT_FALSE(unusable.begin({{{QStringLiteral("创业")}, 1, 10, 0}, {}, {queued("创业", 0, "")}}));
    EXPECT_FALSE(unusable.record({}, {}));
    EXPECT_FALSE(unusable.unfinished_run());
    // Three refused calls, one message: a failure is told once, and later calls just return false
    // or nothing.
    EXPECT_EQ(failures.size(), 1);
}

} // namespace
