#include "app/command_history.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

search::Findings counted(const QString& keyword) {
    search::Findings found;
    found.keyword = keyword;
    found.total = found.biz = QStringLiteral("1");
    found.total_count = found.biz_count = 1;
    found.verdict = QStringLiteral("没有商机");
    return found;
}

// A collection whose searches could not all be recorded hears of it at the end, with the file, the reason and the
// searches lost, so that the run can end as a failure of the history.
TEST(CommandHistoryTest, SearchesThatCouldNotBeRecordedAreReportedAtTheEndWithTheirNumber) {
    const QTemporaryDir folder;
    QFile blocker(folder.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString path = folder.filePath(QStringLiteral("blocker/history.sqlite"));
    app::CommandHistory history(path);
    for (const char* keyword : {"创业", "加盟", "开店"})
        history.record(counted(QString::fromUtf8(keyword)), QDateTime::currentDateTimeUtc());
    const std::optional<QString> failure = history.finish_recording();
    ASSERT_TRUE(failure.has_value());
    EXPECT_TRUE(failure->contains(QDir::toNativeSeparators(path))) << failure->toStdString();
    EXPECT_TRUE(failure->contains(QStringLiteral("3 次搜索没有写入历史记录"))) << failure->toStdString();
}

TEST(CommandHistoryTest, SearchesAllRecordedEndWithoutAMessage) {
    const QTemporaryDir folder;
    app::CommandHistory history(folder.filePath(QStringLiteral("history.sqlite")));
    history.record(counted(QStringLiteral("创业")), QDateTime::currentDateTimeUtc());
    EXPECT_EQ(history.finish_recording(), std::nullopt);
}

} // namespace
