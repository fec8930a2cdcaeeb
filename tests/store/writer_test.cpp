/*
 * Checks history::RecordWriter from the outside, once on a path it can write and once on a path
 * that cannot be opened. Both tests hand the writer the callbacks of a Heard, whose counters and
 * message show what was reported. The first test then reads the stored records back, the second
 * asks the writer itself.
 */
#include "store_fixture.h"

#include "store/record_writer.h"

#include <QFile>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// The number goes into the total, so a record read back shows its place in the order given.
search::Findings numbered(int n) {
    return found(QStringLiteral("创业"), QString::number(n), QStringLiteral("0"), QStringLiteral("没有商机"));
}

// The writer's events as they arrive on its thread.
struct Heard {
    std::atomic<int> written{0};
    std::atomic<int> failed{0};
    QString message; // written before `failed` is counted

    // Both callbacks hold `this`, so a Heard must outlive the writer; each test declares it first.
    history::RecordWriter::Events events() {
        return {[this] { ++written; },
                [this](const history::Failure& failure) {
                    message = failure.message();
                    ++failed;
                }};
    }
};

TEST(WriterTest, RecordsGivenJustBeforeTheEndAreWrittenInOrder) {
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("history.sqlite"));
    constexpr int given = 50;
    Heard heard;
    {
        // The end of this block destroys the writer, so the checks below run only once its
        // destructor has returned.
        history::RecordWriter writer(path, heard.events());
        for (int n = 0; n < given; ++n)
            writer.add(numbered(n), QDateTime::currentDateTimeUtc());
    }
    EXPECT_EQ(heard.written, given);
    EXPECT_EQ(heard.failed, 0);
    const std::vector<history::SearchRecord> records = stored_records(path);
    ASSERT_EQ(records.size(), size_t(given));
    for (int n = 0; n < given; ++n)
        EXPECT_EQ(records[size_t(n)].found.total, QString::number(n));
}

TEST(WriterTest, TheFirstFailureIsReportedOnceAndLaterRecordsAreDropped) {
    const QTemporaryDir folder;
    // A plain file used as a folder fails to open whatever rights the user has, root included.
    const QString not_a_folder = folder.filePath(QStringLiteral("plain-file"));
    QFile file(not_a_folder);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    Heard heard;
    history::RecordWriter writer(not_a_folder + QStringLiteral("/history.sqlite"), heard.events());
    writer.add(numbered(1), QDateTime::currentDateTimeUtc());
    const history::WriteResult written = writer.wait_until_written();
    ASSERT_FALSE(written);
    const history::Failure& failure = written.failure();
    EXPECT_EQ(failure.kind, history::Failure::Kind::cannot_open);
    EXPECT_TRUE(failure.message().contains(QStringLiteral("无法打开"))) << failure.message().toStdString();
    writer.add(numbered(2), QDateTime::currentDateTimeUtc());
    const history::WriteResult again = writer.wait_until_written();
    ASSERT_FALSE(again);
    EXPECT_EQ(again.failure().message(), failure.message());
    EXPECT_EQ(heard.failed, 1);
    EXPECT_EQ(heard.message, failure.message());
    EXPECT_EQ(heard.written, 0);
    // Both count: the record that met the failure and the one added after it.
    EXPECT_EQ(writer.unwritten(), 2);
}

} // namespace
