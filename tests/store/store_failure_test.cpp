/*
 * Exercises the history store where its file is damaged, incomplete, old or in use. One fixture
 * starts from a good file with a single record, then drops its tables, closes the store or points
 * it at other files. The other starts from a file of garbage and checks when it may be moved
 * aside, which depends on the marks that instances hold on the path. Reads are driven through one
 * table of named callables, so the same expectations run over each of them.
 */
#include "store_fixture.h"

#include "store/corrupt_file.h"
#include "store/history_store.h"
#include "store/history_use_lock.h"
#include "store/schema.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace {

using history::Failure;
using history::Store;

class StoreFailureTest : public testing::Test {
protected:
    // The member initializers below have already run here, so the path is set and its folder
    // exists.
    StoreFailureTest() {
        store_searches(path, {{QDateTime(QDate(2026, 5, 1), QTime(9, 0)),
                               found(QStringLiteral("创业"), QStringLiteral("100"), QStringLiteral("10"),
                                     QStringLiteral("蕴含商机"))}});
    }

    // Declared before the path because members are initialized in order and the path is built from
    // the folder.
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("history.sqlite"));
};

// Whether a read gave rows, and its failure when it did not.
struct Read {
    const char* name;
    // Gives nullopt when the read succeeded. Reducing the outcome to its failure lets reads with
    // different row types share one table.
    std::function<std::optional<Failure>(Store&)> run;
};

template <typename Rows> std::optional<Failure> failure_of(const history::ReadResult<Rows>& outcome) {
    return outcome.ok() ? std::nullopt : std::optional(outcome.failure());
}

const Read reads[] = {
    {"keywords", [](Store& store) { return failure_of(store.keywords()); }},
    {"records", [](Store& store) { return failure_of(store.records()); }},
    {"records of a keyword", [](Store& store) { return failure_of(store.records(QStringLiteral("创业"))); }},
    {"newest records", [](Store& store) { return failure_of(store.newest_records(QStringLiteral("创业"), 0, 20)); }},
    {"record count", [](Store& store) { return failure_of(store.record_count(QStringLiteral("创业"))); }},
    {"trend", [](Store& store) { return failure_of(store.trend(QStringLiteral("创业"))); }},
    {"is watched", [](Store& store) { return failure_of(store.is_watched(QStringLiteral("创业"))); }},
    {"watched keywords", [](Store& store) { return failure_of(store.watched_keywords()); }},
    {"watched not searched on a day",
     [](Store& store) { return failure_of(store.watched_not_searched_on(QDate(2026, 5, 2))); }},
    {"unfinished mining", [](Store& store) { return failure_of(store.unfinished_mining()); }},
};

TEST_F(StoreFailureTest, EveryReadGivesItsRowsOrAFailureNeverASilentEmpty) {
    Store store(path);
    ASSERT_TRUE(succeeded(store.open()));
    // Nothing is watched in this file, so several reads find no rows. They must still count as
    // successes, since an empty result is not a failure.
    for (const Read& read : reads)
        EXPECT_EQ(read.run(store), std::nullopt) << read.name;

    // Tables gone behind the store's back, as another program might leave them: each read says so.
    run_sql(path, {QStringLiteral("DROP TABLE keywords"), QStringLiteral("DROP TABLE days"),
                   QStringLiteral("DROP TABLE searches"), QStringLiteral("DROP TABLE watched"),
                   QStringLiteral("DROP TABLE mining_keywords"), QStringLiteral("DROP TABLE mining_runs")});
    // A new store is opened for each read because a failed read closes its store. With a shared
    // one, the reads after the first would fail for being closed and prove nothing about their own
    // queries. Opening still succeeds here, so the missing tables first show in the read.
    for (const Read& read : reads) {
        Store reader(path);
        ASSERT_TRUE(succeeded(reader.open()));
        const std::optional<Failure> failure = read.run(reader);
        ASSERT_TRUE(failure.has_value()) << read.name;
        EXPECT_EQ(failure->kind, Failure::Kind::cannot_open) << read.name;
        EXPECT_TRUE(failure->message().contains(QDir::toNativeSeparators(path))) << read.name;
        // The failed store is closed: what follows fails too instead of reading half a state.
        EXPECT_TRUE(read.run(reader).has_value()) << read.name;
    }
}

TEST_F(StoreFailureTest, AClosedStoreReadsAndWritesNothing) {
    Store store(path);
    ASSERT_TRUE(succeeded(store.open()));
    store.close();
    for (const Read& read : reads)
        EXPECT_TRUE(read.run(store).has_value()) << read.name;
    EXPECT_FALSE(store.append(
        found(QStringLiteral("网店"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("没有商机")),
        QDateTime::currentDateTimeUtc()));
    // Counted through a connection of its own: the one record is the constructor's, so the refused
    // append left no trace.
    EXPECT_EQ(stored_records(path).size(), 1u);
}

TEST_F(StoreFailureTest, ACorruptFileIsNamedAsSuchAndLeftWhereItIsByTheStore) {
    // Seven characters of three UTF-8 bytes each, 700 times, make 14700 bytes. The content
    // matters: SQLite takes an empty file for a new database and would open it without complaint.
    const QByteArray garbage = QByteArray("这不是数据库。").repeated(700);
    const QString corrupt = folder.filePath(QStringLiteral("corrupt.sqlite"));
    QFile file(corrupt);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(garbage);
    // Closing flushes the buffered bytes, so the store sees the whole file when it opens it.
    file.close();
    Store store(corrupt);
    const history::WriteResult open = store.open();
    ASSERT_FALSE(open);
    EXPECT_EQ(open.failure().kind, Failure::Kind::corrupt);
    EXPECT_TRUE(open.failure().message().contains(QStringLiteral("已损坏"))) << open.failure().message().toStdString();
    // Opening must report the damage without writing to the file. Moving it away is a separate
    // step, done by set_aside_corrupt.
    EXPECT_EQ(file_bytes(corrupt), garbage);
}

TEST_F(StoreFailureTest, AFileOfTheSecondVersionIsMigratedWithFlagsAndCountsFromItsTexts) {
    const QString second = folder.filePath(QStringLiteral("v2.sqlite"));
    // Builds the old file by hand: one ordinary row, one whose numbers are hard to read, and one
    // with neither counts nor verdict. This layout has no columns for the flag or the numeric
    // counts, so the migration has to derive them from the texts.
    run_sql(
        second,
        {QStringLiteral("CREATE TABLE searches (id INTEGER PRIMARY KEY, searched_at INTEGER NOT NULL,"
                        " keyword TEXT NOT NULL, total TEXT NOT NULL, biz TEXT NOT NULL, verdict TEXT NOT NULL,"
                        " similar TEXT NOT NULL, exact TEXT NOT NULL, regions TEXT NOT NULL,"
                        " volumes TEXT NOT NULL, count_day TEXT NOT NULL DEFAULT '')"),
         QStringLiteral("CREATE INDEX searches_by_keyword ON searches (keyword, searched_at)"),
         QStringLiteral("INSERT INTO searches VALUES (1, 1000, '创业', '1200', '100', '蕴含商机', '[\"创业项目\"]',"
                        " '[]', '[]', '[]', '2026-04-01')"),
         QStringLiteral("INSERT INTO searches VALUES (2, 2000, '创业', '99999999999', ' 7x', '没有商机', '[]', '[]',"
                        " '[]', '[]', '2026-04-02')"),
         QStringLiteral("INSERT INTO searches VALUES (3, 3000, '网店', '', '', '', '[]', '[]', '[]', '[]',"
                        " '2026-04-02')"),
         QStringLiteral("PRAGMA user_version = 2")});
    Store store(second);
    ASSERT_TRUE(succeeded(store.open()));
    EXPECT_EQ(run_sql(second, {QStringLiteral("PRAGMA user_version")}),
              QStringList{QString::number(history::schema_version)});

    const std::vector<history::SearchRecord> records = store.records().rows();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_TRUE(records[0].found.opportunity);
    EXPECT_EQ(records[0].found.total_count, 1200);
    EXPECT_EQ(records[0].found.similar, QStringList{QStringLiteral("创业项目")});
    // Read as atoi reads them, within 32 bits.
    EXPECT_FALSE(records[1].found.opportunity);
    // 99999999999 is larger than an int can hold, so it stops at the largest value, 2147483647,
    // instead of wrapping round.
    EXPECT_EQ(records[1].found.total_count, 2147483647);
    // The text is ' 7x': the leading space is skipped and reading stops at the x, which leaves 7.
    EXPECT_EQ(records[1].found.biz_count, 7);
    // Empty texts survive the migration as a record without a result row; they are not turned into
    // a result with zero counts.
    EXPECT_FALSE(records[2].found.has_row());

    const std::vector<history::TrendPoint> days = store.trend(QStringLiteral("创业")).rows();
    // The two records of 创业 have the count days 2026-04-01 and 2026-04-02, so each gives a point
    // of its own.
    ASSERT_EQ(days.size(), 2u);
    EXPECT_TRUE(days[0].opportunity);
    EXPECT_EQ(days[0].total, 1200);
    EXPECT_FALSE(days[1].opportunity);
    const std::vector<history::KeywordSummary> keywords = store.keywords().rows();
    // 网店 is listed too, although its one record has no counts.
    ASSERT_EQ(keywords.size(), 2u);
    EXPECT_EQ(keywords[0].records, 2);

    // A record written now keeps its flag and numbers as given.
    search::Findings now =
        found(QStringLiteral("创业"), QStringLiteral("1,500"), QStringLiteral("9"), QStringLiteral("蕴含商机"));
    // The helper computes 0 here, because toInt rejects the comma in "1,500". Setting 1 by hand
    // makes number and text differ, so the checks below show that the store keeps the number it is
    // given.
    now.total_count = 1;
    ASSERT_TRUE(succeeded(store.append(now, QDateTime(QDate(2026, 4, 10), QTime(12, 0)))));
    // The migrated rows are dated 1000 and 2000 milliseconds after the epoch, so the record just
    // written is the newest.
    const std::vector<history::SearchRecord> newest = store.newest_records(QStringLiteral("创业"), 0, 1).rows();
    ASSERT_EQ(newest.size(), 1u);
    EXPECT_EQ(newest[0].found.total, QStringLiteral("1,500"));
    EXPECT_EQ(newest[0].found.total_count, 1);
    EXPECT_TRUE(newest[0].found.opportunity);
}

class CorruptFileTest : public testing::Test {
protected:
    // EXPECT is used because ASSERT returns from the function, which a constructor does not allow.
    // The file is closed, and so flushed, when the local QFile goes out of scope.
    CorruptFileTest() {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }

    // Gives bare file names, not paths, so callers join them to the folder before reading the
    // file.
    QStringList aside() const { return QDir(folder.path()).entryList({QStringLiteral("history.sqlite.corrupt-*")}); }

    const QByteArray garbage = QByteArray("坏").repeated(5000);
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("history.sqlite"));
};

TEST_F(CorruptFileTest, NoInstanceHoldingItTheFileIsMovedAsideWhole) {
    // Holding and releasing first shows that a mark which was let go does not block the move,
    // whatever it leaves behind.
    history::HistoryUseLock ours(path);
    ASSERT_TRUE(ours.hold());
    ours.release();
    const QString where = history::set_aside_corrupt(path);
    ASSERT_EQ(aside().size(), 1) << where.toStdString();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(file_bytes(folder.filePath(aside()[0])), garbage);
    EXPECT_TRUE(where.contains(QDir::toNativeSeparators(folder.filePath(aside()[0])))) << where.toStdString();
}

TEST_F(CorruptFileTest, AnotherInstanceHoldingItTheFileStaysAsItIs) {
    // Another instance, as far as the lock is concerned: a mark of its own, held.
    history::HistoryUseLock other(path);
    ASSERT_TRUE(other.hold());
    // The refusal is told in the returned text, which names the other running instance as the
    // reason.
    const QString where = history::set_aside_corrupt(path);
    EXPECT_TRUE(where.contains(QStringLiteral("另一个正在运行的本程序"))) << where.toStdString();
    EXPECT_TRUE(aside().isEmpty());
    EXPECT_EQ(file_bytes(path), garbage);

    // Once it has let go, the file can be put aside.
    other.release();
    history::set_aside_corrupt(path);
    EXPECT_EQ(aside().size(), 1);
}

TEST_F(CorruptFileTest, AMarkIsHeldUntilReleasedAndAgainAfterwards) {
    history::HistoryUseLock first(path);
    history::HistoryUseLock second(path);
    ASSERT_TRUE(first.hold());
    // Marks are shared: a second one on the same path is granted while the first is held.
    ASSERT_TRUE(second.hold());
    int runs = 0;
    // With a mark held the callable is not run and the result is false. The counter reaches 1 only
    // at the third call, after both marks are released.
    EXPECT_FALSE(history::while_no_instance_uses(path, [&runs] { ++runs; }));
    first.release();
    EXPECT_FALSE(history::while_no_instance_uses(path, [&runs] { ++runs; }));
    second.release();
    EXPECT_TRUE(history::while_no_instance_uses(path, [&runs] { ++runs; }));
    EXPECT_EQ(runs, 1);
    // A mark can be taken again once the check has ended.
    EXPECT_TRUE(first.hold());
    EXPECT_FALSE(history::while_no_instance_uses(path, [&runs] { ++runs; }));
}

// Another instance checking for marks holds the mark's file for a moment: a mark asked for then waits it out.
TEST_F(CorruptFileTest, AMarkAskedForWhileAnotherInstanceChecksIsTakenWhenTheCheckEnds) {
    std::mutex mutex;
    std::condition_variable changed;
    // Both flags are guarded by the mutex. The first says the check has begun, the second lets it
    // end.
    bool checking = false, asking = false;
    std::thread other([&] {
        history::while_no_instance_uses(path, [&] {
            std::unique_lock lock(mutex);
            checking = true;
            changed.notify_all();
            // Waiting gives up the mutex, so the main thread can set its flag while the check
            // stays open. The predicate covers a notification sent before the wait begins.
            changed.wait(lock, [&] { return asking; });
        });
    });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return checking; });
        // Set before the mark is asked for, not after: the check ends only once this flag is set,
        // and the mark waits for the check, so the reverse order would leave each waiting for the
        // other.
        asking = true;
        changed.notify_all();
    }
    history::HistoryUseLock ours(path);
    EXPECT_TRUE(ours.hold());
    // The thread uses the mutex, condition and flags by reference, so it has to finish before they
    // go out of scope.
    other.join();
    // The mark is still held, so a further check is refused. This shows that the earlier success
    // really took the mark.
    EXPECT_FALSE(history::while_no_instance_uses(path, [] {}));
}

} // namespace
