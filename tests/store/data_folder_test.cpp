/*
 * Checks that move_history_once brings the history and the server queue files from one folder to
 * another and returns the folder to use from then on. The tests fill folders below a temporary
 * profile through the real Store and ServerQueue, call the move, and compare file names and
 * keywords on both sides. The helpers' stores are local to them and so are gone before a move;
 * where a leftover log or a file in use is wanted, the test arranges it by hand.
 */
#include "store_fixture.h"

#include "store/data_folder.h"
#include "store/history_store.h"
#include "store/history_use_lock.h"
#include "store/server_queue.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The roaming folder an earlier version kept its files in, and the local one this version keeps them in.
class DataFolderTest : public testing::Test {
protected:
    // Only the roaming folder is made. The local one stays absent, so that a test can see whether
    // a move created it.
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(roaming)); }

    // A history with a record of `keyword`, in `folder`.
    void make_history(const QString& folder, const QString& keyword) {
        history::Store store(QDir(folder).filePath(QStringLiteral("history.sqlite")));
        ASSERT_TRUE(succeeded(store.open()));
        ASSERT_TRUE(succeeded(
            store.append(found(keyword, QStringLiteral("10"), QStringLiteral("5"), search::verdict_text(true)),
                         QDateTime::currentDateTimeUtc())));
    }
    void make_queue(const QString& folder) {
        history::ServerQueue queue(QDir(folder).filePath(QStringLiteral("server-queue-0123456789abcdef.sqlite")));
        ASSERT_TRUE(succeeded(queue.open()));
    }
    QStringList keywords_in(const QString& folder) {
        history::Store store(QDir(folder).filePath(QStringLiteral("history.sqlite")));
        // EXPECT and not ASSERT, which compiles only in functions returning void. A failed read
        // leaves the list empty, and the caller's comparison then reports it.
        EXPECT_TRUE(succeeded(store.open()));
        QStringList keywords;
        const history::ReadResult<std::vector<history::SearchRecord>> records = store.records();
        if (records.ok())
            for (const history::SearchRecord& record : records.rows())
                keywords.append(record.found.keyword);
        return keywords;
    }
    // Sorted by name so that two folders compare as lists. Logs are listed too, so a stray one
    // shows as a difference; a folder that does not exist gives an empty list.
    static QStringList files_in(const QString& folder) {
        return QDir(folder).entryList({QStringLiteral("*.sqlite"), QStringLiteral("*.sqlite-wal")}, QDir::Files,
                                      QDir::Name);
    }

    // Declared before the two paths, because members are initialised in this order and both are
    // made from it.
    QTemporaryDir profile;
    QString roaming = profile.filePath(QStringLiteral("Roaming/keyword_scout"));
    QString local = profile.filePath(QStringLiteral("Local/keyword_scout"));
};

TEST_F(DataFolderTest, TheHistoryAndTheServersFilesMoveToTheLocalFolderOnce) {
    make_history(roaming, QStringLiteral("创业"));
    make_queue(roaming);
    const QStringList kept = files_in(roaming);
    // One history and one queue file; a third name would mean that a store left its log behind on
    // closing.
    ASSERT_EQ(kept.size(), 2);

    EXPECT_EQ(history::move_history_once(roaming, local), local);
    EXPECT_EQ(files_in(local), kept);
    EXPECT_EQ(files_in(roaming), QStringList());
    EXPECT_EQ(keywords_in(local), QStringList{QStringLiteral("创业")});

    // Once there, the local history is the one used: a roaming one made since by an earlier version stays put.
    make_history(roaming, QStringLiteral("加盟"));
    EXPECT_EQ(history::move_history_once(roaming, local), local);
    EXPECT_EQ(keywords_in(local), QStringList{QStringLiteral("创业")});
    EXPECT_EQ(keywords_in(roaming), QStringList{QStringLiteral("加盟")});
}

// A write-ahead log travels with its file: what it holds is not lost.
TEST_F(DataFolderTest, AFileMovesWithItsLog) {
    make_history(roaming, QStringLiteral("创业"));
    {
        // Copied while a connection holds a log of the last write, as a program killed leaves it.
        history::Store open(QDir(roaming).filePath(QStringLiteral("history.sqlite")));
        ASSERT_TRUE(succeeded(open.open()));
        ASSERT_TRUE(succeeded(open.append(
            found(QStringLiteral("加盟"), QStringLiteral("1"), QStringLiteral("1"), search::verdict_text(false)),
            QDateTime::currentDateTimeUtc())));
        // When its last connection closes, SQLite normally folds the log into the database and
        // deletes it. So both files are copied while the store is open and put back after the
        // close.
        QTemporaryDir killed;
        for (const QString& name : {QStringLiteral("history.sqlite"), QStringLiteral("history.sqlite-wal")})
            ASSERT_TRUE(QFile::copy(QDir(roaming).filePath(name), killed.filePath(name)));
        open.close();
        for (const QString& name : {QStringLiteral("history.sqlite"), QStringLiteral("history.sqlite-wal")}) {
            // QFile::copy does not overwrite, so what the close left must go first. The result is
            // not checked, because the log may be gone already.
            QFile::remove(QDir(roaming).filePath(name));
            ASSERT_TRUE(QFile::copy(killed.filePath(name), QDir(roaming).filePath(name)));
        }
    }
    // Without a log here the test would pass without showing that one travels.
    ASSERT_TRUE(QFile::exists(QDir(roaming).filePath(QStringLiteral("history.sqlite-wal"))));
    EXPECT_EQ(history::move_history_once(roaming, local), local);
    EXPECT_EQ(files_in(roaming), QStringList());
    // 加盟 was the last write before the copy; it is the keyword that goes missing if the log stays
    // behind.
    EXPECT_EQ(keywords_in(local), QStringList({QStringLiteral("创业"), QStringLiteral("加盟")}));
}

TEST_F(DataFolderTest, AHistoryInUseByAnotherInstanceStaysWhereItIsAndIsUsedThere) {
    make_history(roaming, QStringLiteral("创业"));
    history::HistoryUseLock other_instance(QDir(roaming).filePath(QStringLiteral("history.sqlite")));
    ASSERT_TRUE(other_instance.hold());
    // The result names the folder the history is really in. While the lock is held that is the
    // roaming one; after the release the same call moves the files.
    EXPECT_EQ(history::move_history_once(roaming, local), roaming);
    EXPECT_EQ(files_in(local), QStringList());
    other_instance.release();
    EXPECT_EQ(history::move_history_once(roaming, local), local);
    EXPECT_EQ(keywords_in(local), QStringList{QStringLiteral("创业")});
}

// Where both folders are one (as on Linux), or nothing was kept, nothing moves.
TEST_F(DataFolderTest, NothingToMoveIsNoMove) {
    EXPECT_EQ(history::move_history_once(roaming, local), local);
    // The local path is returned although the folder does not exist, so a caller cannot take the
    // returned folder as already made.
    EXPECT_FALSE(QDir(local).exists());
    make_history(roaming, QStringLiteral("创业"));
    EXPECT_EQ(history::move_history_once(roaming, roaming), roaming);
    EXPECT_EQ(keywords_in(roaming), QStringList{QStringLiteral("创业")});
    EXPECT_EQ(history::move_history_once(QString(), local), local);
}

} // namespace
