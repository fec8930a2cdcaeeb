/*
 * Imports a real SQLite history into a real PostgreSQL database and compares the two through the
 * same Store class. A test builds the file with make_history, imports it, and checks the counts,
 * the server's rows and, on failure, which side is blamed. The import works in chunks of 1000
 * records: progress is told between chunks, cancelling takes effect there, and what was written
 * stays, so that a later run adds just the rest. Each test has a new database, but the server is
 * not the fixture's own: a test that stops it must leave it running for the next.
 */
#include "patience.h"
#include "postgres_server.h"
#include "store_fixture.h"

#include "store/history_import.h"
#include "store/history_store.h"
#include "store/team_server.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

using history::ImportResult;

// A person's history file and the team's server it is imported into.
class HistoryImportTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.running()) << server.error().toStdString(); }
    // The fixture holds only a reference to the server. Should an assertion end a test while the
    // server is stopped, it is started again here, or the tests after it would fail in SetUp.
    void TearDown() override {
        if (!server.running())
            server.start();
    }

    // `count` records of a few keywords, a minute apart from 2025-06-01 on, written in one transaction; every
    // fifth has its findings changed so that no two records are alike.
    void make_history(int count) {
        history::Store store(file);
        ASSERT_TRUE(succeeded(store.open()));
        std::vector<history::ServerRecord> records;
        for (int i = 0; i < count; ++i) {
            // Keywords repeat every 7 records, totals every 5 and verdicts every 2. For i = 8 that
            // is 关键字1 with total 103 and the verdict for true.
            search::Findings searched = found(QStringLiteral("关键字%1").arg(i % 7), QString::number(100 + i % 5),
                                              QStringLiteral("50"), search::verdict_text(i % 2 == 0));
            records.push_back({{}, first_search.addSecs(60 * i), {}, searched});
        }
        ASSERT_TRUE(succeeded(store.append_all(records)));
        // 关键字1 is both searched and watched. 只关注 has no record, so it can reach the server only
        // through the watch list.
        ASSERT_TRUE(succeeded(store.watch(QStringLiteral("关键字1"), first_search.addDays(-3))));
        ASSERT_TRUE(succeeded(store.watch(QStringLiteral("只关注"), first_search.addDays(-1))));
    }

    // The flag is atomic and handed over by reference, so a progress callback can set it while the
    // import runs. It stays set afterwards: a test that imports again must clear it first.
    ImportResult import(const std::function<void(const history::ImportProgress&)>& progressed = {}) {
        return history::import_history(file, team, progressed, cancelled);
    }

    // A record as a line: its time, day, keyword and findings.
    static QString line(const history::SearchRecord& record) {
        const search::Findings& found = record.found;
        // Milliseconds are included so that a time rounded on its way to the server shows as a
        // difference.
        return QStringList{record.searched_at.toString(Qt::ISODateWithMs),
                           record.count_day.toString(Qt::ISODate),
                           found.keyword,
                           found.total,
                           found.biz,
                           found.verdict,
                           QString::number(found.opportunity),
                           found.similar.join(u'/'),
                           found.exact.join(u'/'),
                           found.regions.join(u'/'),
                           found.volumes.join(u'/')}
            .join(u'|');
    }

    // Opens the store itself. File and server are read by the same code, so equal lists mean the
    // same records in the same order.
    QStringList lines_of(history::Store& store) {
        EXPECT_TRUE(succeeded(store.open()));
        QStringList lines;
        const history::ReadResult<std::vector<history::SearchRecord>> records = store.records();
        EXPECT_TRUE(records.ok());
        if (records.ok())
            for (const history::SearchRecord& record : records.rows())
                lines.append(line(record));
        return lines;
    }

    QStringList file_lines() {
        history::Store store(file);
        return lines_of(store);
    }
    QStringList server_lines() {
        history::Store store(team);
        return lines_of(store);
    }

    // The order of these members matters, as each is initialised from those above it: database
    // from server, file from folder, team from server and database.
    PostgresServer& server = test_server();
    QString database = server.new_database();
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("history.sqlite"));
    history::Server team{server.conninfo(database), QStringLiteral("王小明"), QStringLiteral("office-pc"), QString()};
    QDateTime first_search = QDateTime(QDate(2025, 6, 1), QTime(9, 30), Qt::UTC);
    std::atomic<bool> cancelled = false;
};

TEST_F(HistoryImportTest, ASecondImportAddsNothingAndRecordsKeepTheirTimesAndTheWatchList) {
    make_history(2500);
    // Someone watched a keyword on the server after the person did: the earlier watch is kept.
    {
        history::Store store(team);
        ASSERT_TRUE(succeeded(store.open()));
        ASSERT_TRUE(succeeded(store.watch(QStringLiteral("早已关注"), first_search.addDays(-10))));
        ASSERT_TRUE(succeeded(store.watch(QStringLiteral("关键字1"), first_search)));
    }
    std::vector<history::ImportProgress> progress;
    const ImportResult first = import([&progress](const history::ImportProgress& now) { progress.push_back(now); });
    ASSERT_EQ(first.end, ImportResult::End::done) << first.failure.toStdString();
    EXPECT_EQ(first.read, 2500);
    EXPECT_EQ(first.added, 2500);
    // Both watches in the file count, though 关键字1 was on the server's list already.
    EXPECT_EQ(first.watched, 2);
    ASSERT_FALSE(progress.empty());
    // The first report comes before a record is written. With chunks of 1000 the reports go 0,
    // 1000, 2000, 2500.
    EXPECT_EQ(progress.front().done, 0);
    EXPECT_EQ(progress.back().done, 2500);
    EXPECT_EQ(progress.back().total, 2500);
    // Read in chunks, not whole.
    EXPECT_GE(progress.size(), 3u);

    const ImportResult second = import();
    ASSERT_EQ(second.end, ImportResult::End::done) << second.failure.toStdString();
    // The file is read through again in full; the records already there are recognised on the way,
    // not skipped by a remembered position.
    EXPECT_EQ(second.read, 2500);
    EXPECT_EQ(second.added, 0);

    EXPECT_EQ(server_lines(), file_lines());
    // As many distinct ids as records means that no two share one; equal minimum and maximum mean
    // that all carry the same user name.
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT count(DISTINCT record_id), min(user_name), max(user_name)"
                                                  " FROM searches")),
              QStringList{QStringLiteral("2500|王小明|王小明")});
    history::Store store(team);
    ASSERT_TRUE(succeeded(store.open()));
    // The oldest watch comes first: 10, 3 and 1 days before the first search.
    EXPECT_EQ(store.watched_keywords().rows(),
              (QStringList{QStringLiteral("早已关注"), QStringLiteral("关键字1"), QStringLiteral("只关注")}));
    const std::vector<history::WatchedKeyword> watched = store.watch_list().rows();
    ASSERT_EQ(watched.size(), 3u);
    EXPECT_EQ(watched[1].since, first_search.addDays(-3));
    // The keywords' summaries and trends follow from the records as they do for searches made on the server.
    EXPECT_EQ(store.record_count(QStringLiteral("关键字0")).rows(), 358);
}

// An import cancelled, or cut off by the server going away, keeps what it wrote; the next completes it, each record
// once.
TEST_F(HistoryImportTest, AnInterruptedImportIsCompletedByTheNextWithEachRecordOnce) {
    make_history(3500);
    // The report of 1000 follows the writing of that chunk, and the flag is seen before the next
    // one, so exactly 1000 are read and stored.
    const ImportResult cancelled_early = import([this](const history::ImportProgress& progress) {
        if (progress.done >= 1000)
            cancelled = true;
    });
    EXPECT_EQ(cancelled_early.end, ImportResult::End::cancelled);
    EXPECT_EQ(cancelled_early.read, 1000);
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT count(*) FROM searches")),
              QStringList{QStringLiteral("1000")});

    cancelled = false;
    // This run starts from the beginning of the file, whose first 1000 records the server has. The
    // report of 2000 comes when those are stored too, and the chunk after it meets a stopped
    // server.
    const ImportResult cut_off = import([this](const history::ImportProgress& progress) {
        if (progress.done >= 2000)
            server.stop();
    });
    ASSERT_EQ(cut_off.end, ImportResult::End::failed);
    EXPECT_FALSE(cut_off.file_failed);
    EXPECT_TRUE(cut_off.failure.contains(QStringLiteral("团队服务器"))) << cut_off.failure.toStdString();
    EXPECT_TRUE(cut_off.failure.contains(QStringLiteral("无法连接"))) << cut_off.failure.toStdString();
    ASSERT_TRUE(server.start()) << server.error().toStdString();

    const ImportResult completed = import();
    ASSERT_EQ(completed.end, ImportResult::End::done) << completed.failure.toStdString();
    // The first run left 1000 records and the second 1000 more, so 1500 remain.
    EXPECT_EQ(completed.added, 3500 - 2000);
    EXPECT_EQ(server_lines(), file_lines());
}

// The file is only read: it keeps its version and its journal, and gets no -wal beside it. An older one is read from
// a copy brought to this version; a newer one is refused with a message, and the server gets nothing.
TEST_F(HistoryImportTest, TheFileImportedIsLeftAsItWas) {
    const auto bytes = [this] {
        QFile read(file);
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    };
    // made_so is run on top of make_history's file, or builds the file from nothing where
    // made_by_this_version is false. refused is null where the import must succeed.
    const struct {
        const char* what;
        bool made_by_this_version;
        QStringList made_so;
        qint64 records;
        const char* refused;
    } cases[] = {
        {"this version, with a rollback journal", true, {QStringLiteral("PRAGMA journal_mode=DELETE")}, 3, nullptr},
        {"the first version",
         false,
         {QStringLiteral("CREATE TABLE searches (id INTEGER PRIMARY KEY, searched_at INTEGER NOT NULL,"
                         " keyword TEXT NOT NULL, total TEXT NOT NULL, biz TEXT NOT NULL, verdict TEXT NOT NULL,"
                         " similar TEXT NOT NULL, exact TEXT NOT NULL, regions TEXT NOT NULL,"
                         " volumes TEXT NOT NULL)"),
          QStringLiteral("INSERT INTO searches VALUES (1, 1748770200000, '创业', '100', '50', '蕴含商机',"
                         " '[\"创业项目\"]', '[]', '[\"北京\"]', '[\"812\"]')"),
          QStringLiteral("PRAGMA user_version = 1")},
         1,
         nullptr},
        {"a newer version",
         true,
         {QStringLiteral("PRAGMA journal_mode=DELETE"), QStringLiteral("PRAGMA user_version = 99")},
         0,
         "由较新版本的本程序写入（格式版本 99）"},
    };
    for (const auto& imported : cases) {
        SCOPED_TRACE(imported.what);
        QFile::remove(file);
        // A new database for each case, so that the count of server records at the end is this
        // file's alone.
        team.conninfo = server.conninfo(server.new_database());
        if (imported.made_by_this_version)
            make_history(3);
        // SQLite remembers write-ahead logging in the file itself. Switching to DELETE folds the
        // log in and removes it, which the check for a -wal below relies on.
        run_sql(file, imported.made_so);
        const QStringList version = run_sql(file, {QStringLiteral("PRAGMA user_version")});
        // Taken after the last change the test makes, so that a difference later can come only
        // from the import.
        const QByteArray before = bytes();
        ASSERT_FALSE(QFile::exists(file + QStringLiteral("-wal")));

        const ImportResult result = import();
        EXPECT_EQ(bytes(), before);
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
        EXPECT_EQ(run_sql(file, {QStringLiteral("PRAGMA journal_mode")}), QStringList{QStringLiteral("delete")});
        EXPECT_EQ(run_sql(file, {QStringLiteral("PRAGMA user_version")}), version);
        if (imported.refused) {
            ASSERT_EQ(result.end, ImportResult::End::failed);
            EXPECT_TRUE(result.file_failed);
            EXPECT_TRUE(result.failure.contains(QString::fromUtf8(imported.refused))) << result.failure.toStdString();
            EXPECT_TRUE(result.failure.contains(file)) << result.failure.toStdString();
            // A refused file has no records to count.
            continue;
        }
        ASSERT_EQ(result.end, ImportResult::End::done) << result.failure.toStdString();
        EXPECT_EQ(result.read, imported.records);
        EXPECT_EQ(server_lines().size(), imported.records);
    }
}

TEST_F(HistoryImportTest, WhatFailedIsNamed) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool file_failed;
        QString said;
    };
    const Case cases[] = {
        {"no file", [] {}, true, QStringLiteral("文件不存在")},
        {"not a history file",
         [this] {
             // A SQLite database starts with a fixed header, which 4096 letters x do not have.
             QFile text(file);
             ASSERT_TRUE(text.open(QIODevice::WriteOnly));
             text.write(QByteArray(4096, 'x'));
         },
         true, QStringLiteral("已损坏")},
        {"a server that refuses",
         [this] {
             // The file has to be a good one here, or the import would fail on it before the
             // server is tried.
             make_history(10);
             team.conninfo = server.conninfo(QStringLiteral("no_such_database"));
         },
         false, QStringLiteral("上没有这个数据库")},
        {"a server away",
         [this] {
             // Normally nothing listens on port 1, so the connection is refused; connect_timeout
             // bounds the wait where it is not.
             make_history(10);
             team.conninfo = QStringLiteral("host=127.0.0.1 port=1 dbname=x user=scout connect_timeout=2");
         },
         false, QStringLiteral("无法连接")},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.what);
        QFile::remove(file);
        // The cases before may have pointed the team at another server or database.
        team.conninfo = server.conninfo(database);
        tried.arrange();
        const ImportResult result = import();
        ASSERT_EQ(result.end, ImportResult::End::failed);
        EXPECT_EQ(result.file_failed, tried.file_failed);
        EXPECT_TRUE(result.failure.contains(tried.said)) << result.failure.toStdString();
        EXPECT_TRUE(result.failure.contains(QStringLiteral("导入"))) << result.failure.toStdString();
    }
}

// 设置 closed while the server holds the import's chunk (another member's lock on the records; a stalled server
// would hold it for minutes): the import is destroyed without waiting for the chunk, which ends on its own, untold,
// and importing again completes the file.
TEST_F(HistoryImportTest, DestroyingAnImportWaitsForNoChunkUnderWay) {
    make_history(1500);
    {
        // Opening the store creates the tables in the new database; the lock below names one of
        // them and would fail without it.
        history::Store store(team);
        ASSERT_TRUE(succeeded(store.open()));
    }
    const auto server_records = [this] {
        return server.sql(database, QStringLiteral("SELECT count(*) FROM searches")).value(0).toInt();
    };
    {
        // This connection and its query live in a block of their own, because both must be gone
        // before removeDatabase is called for the name.
        QSqlDatabase locker = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("locker"));
        locker.setConnectOptions(team.conninfo);
        ASSERT_TRUE(locker.open());
        QSqlQuery lock(locker);
        // Should the import wait for its chunk after all, the server lets go of the lock a while later.
        ASSERT_TRUE(lock.exec(QStringLiteral("SET idle_in_transaction_session_timeout = '10s'")));
        ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN")));
        // This mode blocks writers but lets plain reads through, so the import's chunk has to wait
        // while server_records can still count.
        ASSERT_TRUE(lock.exec(QStringLiteral("LOCK TABLE searches IN EXCLUSIVE MODE")));

        // Counts events of both kinds, progress and result, so that one arriving after the
        // destruction would be noticed.
        std::atomic<int> told = 0;
        std::promise<void> begun;
        // Within this block the name hides the fixture's import(), which is called again only
        // after the block.
        auto import = std::make_unique<history::HistoryImport>(
            file, team,
            history::HistoryImport::Events{[&](const history::ImportProgress& progress) {
                                               // A promise can be set only once; a second set_value
                                               // would throw, hence the test for the first event.
                                               if (told++ == 0 && progress.done == 0)
                                                   begun.set_value();
                                           },
                                           [&told](const ImportResult&) { ++told; }});
        ASSERT_EQ(begun.get_future().wait_for(std::chrono::milliseconds(patience_ms)), std::future_status::ready);
        // The chunk has reached the server and waits there for the lock (on a busy machine the import may still be
        // making it when it says it has begun).
        const auto chunk_waiting = [this] {
            // A row that is not granted is a session waiting for the table, here the import's.
            return server
                       .sql(database, QStringLiteral("SELECT count(*) FROM pg_locks "
                                                     "WHERE NOT granted AND relation = 'searches'::regclass"))
                       .value(0)
                       .toInt() > 0;
        };
        for (int waited = 0; !chunk_waiting() && waited < patience_ms; waited += 50)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(chunk_waiting()) << "the import's chunk never reached the server";
        import.reset();
        // The lock is still held at this point. Had the destruction waited for the chunk, the
        // server would have ended the idle transaction after 10 seconds and 1000 records would be
        // here.
        EXPECT_EQ(server_records(), 0) << "the import was destroyed before its chunk was written";
        // Read before the lock is released, as the chunk can end at any moment after that.
        const int told_before = told;

        ASSERT_TRUE(lock.exec(QStringLiteral("COMMIT")));
        lock.finish();
        // The chunk now finishes with no import object left to report it, so the table itself is
        // polled.
        for (int waited = 0; server_records() < 1000 && waited < patience_ms; waited += 50)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        EXPECT_EQ(server_records(), 1000) << "the chunk under way, and no more: the import was cancelled";
        EXPECT_EQ(told, told_before);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("locker"));
    const ImportResult again = import();
    ASSERT_EQ(again.end, ImportResult::End::done) << again.failure.toStdString();
    // The file holds 1500 records and the chunk left to itself wrote 1000, so 500 are new.
    EXPECT_EQ(again.added, 500);
}

} // namespace
