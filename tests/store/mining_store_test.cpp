#include "store_fixture.h"

#include "store/history_store.h"
#include "store/mining_records.h"
#include "store/queued_mining_journal.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

collect::QueuedKeyword queued(const char* keyword, int level, const char* source) {
    return {QString::fromUtf8(keyword), level, QString::fromUtf8(source)};
}

// What a journal tells its instance: the failures' messages and how often its run was replaced.
struct Heard {
    QStringList failures;
    int replaced = 0;

    history::MiningRecords::Events events() {
        return {[this](const history::Failure& failure) { failures.append(failure.message()); },
                [this] { ++replaced; }};
    }
};

collect::MinedKeyword mined(const char* keyword, int level, const char* source) {
    return {found(QString::fromUtf8(keyword), QStringLiteral("30"), QStringLiteral("3"), QStringLiteral("没有商机")),
            level, QString::fromUtf8(source)};
}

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
        ASSERT_TRUE(records.record(
            {found(QStringLiteral("创业"), QStringLiteral("100"), QStringLiteral("50"), QStringLiteral("蕴含商机")), 0,
             QString()},
            {queued("创业项目", 1, "创业"), queued("创业加盟", 1, "创业")}));
        // A keyword the service knew nothing of: no counts, no verdict.
        search::Findings unknown;
        unknown.keyword = QStringLiteral("加盟");
        ASSERT_TRUE(records.record({unknown, 0, QString()}, {}));
    }

    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("history.sqlite"));
    Heard heard;
    QStringList& failures = heard.failures;
    history::MiningRecords records{path, heard.events()};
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

// The history learns of a mined keyword from the journal alone, as it would of any search that added a row: its
// record, the keyword's count and last search, and the chart's day.
TEST_F(MiningStoreTest, EachKeywordSearchedIsRecordedInTheHistoryWithItsEntryInTheRun) {
    const QDateTime before = QDateTime::currentDateTimeUtc();
    keep_a_run();
    const std::vector<history::SearchRecord> records = stored_records(path);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].found.keyword, QStringLiteral("创业"));
    EXPECT_EQ(records[0].found.exact, QStringList{QStringLiteral("创业加盟")});
    EXPECT_GE(records[0].searched_at, before);
    EXPECT_EQ(records[0].count_day, records[0].searched_at.toLocalTime().date().addDays(-1));
    history::Store store(path);
    ASSERT_TRUE(succeeded(store.open()));
    const std::vector<history::KeywordSummary> keywords = store.keywords().rows();
    ASSERT_EQ(keywords.size(), 1u);
    EXPECT_EQ(keywords[0].records, 1);
    EXPECT_EQ(keywords[0].last_search, records[0].searched_at);
    const std::vector<history::TrendPoint> days = store.trend(QStringLiteral("创业")).rows();
    ASSERT_EQ(days.size(), 1u);
    EXPECT_EQ(days[0], (history::TrendPoint{records[0].count_day, 100, 50, true}));
}

TEST_F(MiningStoreTest, AFinishedRunIsNotOfferedAndANewRunReplacesTheOld) {
    keep_a_run();
    ASSERT_TRUE(records.finish());
    EXPECT_FALSE(records.unfinished_run());

    collect::MiningState next{{{QStringLiteral("开店")}, 1, 10, 0}, {}, {queued("开店", 0, "")}};
    ASSERT_TRUE(records.begin(next));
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
    history::MiningRecords unusable(folder.filePath(QStringLiteral("blocker/history.sqlite")), heard.events());
    EXPECT_FALSE(unusable.begin({{{QStringLiteral("创业")}, 1, 10, 0}, {}, {queued("创业", 0, "")}}));
    EXPECT_FALSE(unusable.record({}, {}));
    EXPECT_FALSE(unusable.unfinished_run());
    EXPECT_EQ(failures.size(), 1);
}

// Another instance begins a run while this one mines: the other's run is kept as it goes, this one's keywords
// land in no run, and neither instance's history is turned off.
TEST_F(MiningStoreTest, ARunReplacedByAnotherInstancesRunGoesOnUnkeptAndLeavesTheOtherAlone) {
    keep_a_run();
    Heard other_heard;
    history::MiningRecords other(path, other_heard.events());
    ASSERT_TRUE(other.begin({{{QStringLiteral("开店")}, 2, 10, 0}, {}, {queued("开店", 0, "")}}));

    EXPECT_TRUE(records.record(mined("创业项目", 1, "创业"), {queued("创业项目加盟", 2, "创业项目")}));
    EXPECT_EQ(heard.replaced, 1);
    EXPECT_TRUE(records.record(mined("创业加盟", 1, "创业"), {queued("创业加盟店", 2, "创业加盟")}));
    EXPECT_TRUE(records.finish());
    EXPECT_EQ(heard.replaced, 1);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
    // Its searches are recorded all the same.
    QStringList recorded;
    for (const history::SearchRecord& record : stored_records(path))
        recorded.append(record.found.keyword);
    EXPECT_EQ(recorded, (QStringList{QStringLiteral("创业"), QStringLiteral("创业项目"), QStringLiteral("创业加盟")}));

    std::optional<collect::MiningState> run = history::MiningRecords(path, {}).unfinished_run();
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->mined.empty());
    EXPECT_EQ(keywords_of(run->queue), QStringList{QStringLiteral("开店/0/")});

    ASSERT_TRUE(other.record(mined("开店", 0, ""), {queued("开店项目", 1, "开店")}));
    run = history::MiningRecords(path, {}).unfinished_run();
    ASSERT_TRUE(run);
    ASSERT_EQ(run->mined.size(), 1u);
    EXPECT_EQ(keywords_of(run->queue), QStringList{QStringLiteral("开店项目/1/开店")});
    EXPECT_EQ(other_heard.replaced, 0);
    EXPECT_TRUE(other_heard.failures.isEmpty());
}

// Two instances go on with the same kept run and search its next keyword: the first to record it keeps the run,
// and the other's record neither doubles the keyword's queue nor breaks the run.
TEST_F(MiningStoreTest, OfTwoInstancesGoingOnWithOneRunTheFirstToRecordKeepsIt) {
    keep_a_run();
    Heard first_heard, second_heard;
    history::MiningRecords first(path, first_heard.events());
    history::MiningRecords second(path, second_heard.events());
    ASSERT_TRUE(first.unfinished_run());
    ASSERT_TRUE(second.unfinished_run());

    const std::vector<collect::QueuedKeyword> next{queued("创业项目加盟", 2, "创业项目")};
    EXPECT_TRUE(first.record(mined("创业项目", 1, "创业"), next));
    EXPECT_TRUE(second.record(mined("创业项目", 1, "创业"), next));
    EXPECT_EQ(first_heard.replaced, 0);
    EXPECT_EQ(second_heard.replaced, 1);
    EXPECT_TRUE(first_heard.failures.isEmpty()) << first_heard.failures.join(u'\n').toStdString();
    EXPECT_TRUE(second_heard.failures.isEmpty()) << second_heard.failures.join(u'\n').toStdString();
    // The second's finish ends nothing: the run stays the first's, to be resumed.
    EXPECT_TRUE(second.finish());

    const std::optional<collect::MiningState> run = history::MiningRecords(path, {}).unfinished_run();
    ASSERT_TRUE(run);
    EXPECT_EQ(run->mined.size(), 3u);
    EXPECT_EQ(keywords_of(run->queue),
              (QStringList{QStringLiteral("创业加盟/1/创业"), QStringLiteral("创业项目加盟/2/创业项目")}));
    EXPECT_TRUE(first.finish());
    EXPECT_FALSE(history::MiningRecords(path, {}).unfinished_run());
}

// Another program holds the file as a run goes on: the window's journal returns at once from each call, and what
// it was given is written, in order, once the file is free.
TEST_F(MiningStoreTest, AQueuedJournalNeitherWaitsForABusyFileNorLosesWhatItWasGiven) {
    ASSERT_TRUE(succeeded(history::Store(path).open()));
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
        holder.setDatabaseName(path);
        ASSERT_TRUE(holder.open());
        QSqlQuery hold(holder);
        ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN EXCLUSIVE")));

        history::QueuedMiningJournal journal(path, heard.events(), {});
        EXPECT_TRUE(journal.begin({{{QStringLiteral("创业")}, 2, 50, 0}, {}, {queued("创业", 0, "")}}));
        EXPECT_TRUE(journal.record(mined("创业", 0, ""), {queued("创业项目", 1, "创业")}));
        ASSERT_TRUE(hold.exec(QStringLiteral("COMMIT")));
        hold.finish();

        const std::optional<collect::MiningState> kept = journal.unfinished_run();
        ASSERT_TRUE(kept) << failures.join(u'\n').toStdString();
        ASSERT_EQ(kept->mined.size(), 1u);
        EXPECT_EQ(keywords_of(kept->queue), QStringList{QStringLiteral("创业项目/1/创业")});
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    EXPECT_EQ(stored_records(path).size(), 1u);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}

} // namespace
