#include "app/command_history.h"
#include "postgres_server.h"
#include "store_fixture.h"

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

// A search the team's server cannot take is set aside and named at the end, and the run fails as one whose history
// lacks searches; the others arrive.
TEST(CommandHistoryTest, ASearchTheServerCannotTakeIsNamedAtTheEnd) {
    PostgresServer& server = test_server();
    const QString database = server.new_database();
    const QTemporaryDir folder;
    app::CommandHistory history(history::Server{server.conninfo(database), QStringLiteral("王小明"),
                                                QStringLiteral("office-pc"),
                                                folder.filePath(QStringLiteral("queue.sqlite"))});
    const QString too_long = incompressible_keyword(1000);
    for (const QString& keyword : {QStringLiteral("创业"), too_long, QStringLiteral("加盟")})
        history.record(counted(keyword), QDateTime::currentDateTimeUtc());
    const std::optional<QString> said = history.finish_recording();
    ASSERT_TRUE(said.has_value());
    EXPECT_TRUE(said->contains(QStringLiteral("无法接收")) && said->contains(too_long.left(20))) << said->toStdString();
    EXPECT_TRUE(history.recording_failed());
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT keyword FROM searches ORDER BY keyword")),
              (QStringList{QStringLiteral("创业"), QStringLiteral("加盟")}));
}

} // namespace
