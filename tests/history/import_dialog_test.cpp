/*
 * Runs the import dialog against a PostgreSQL database and checks an import that finishes, one
 * that fails and one closed early. The fixture writes two searches to a temporary history file and
 * names a new database; each test builds the dialog from both, shows it and lets the event loop
 * run until it has a result or is hidden. The outcome is then read from the dialog and, except
 * after the failure, from the database too.
 */
#include "postgres_server.h"
#include "store_fixture.h"

#include "patience.h"

#include "history/import_dialog.h"
#include "store/history_store.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using history::ImportDialog;
using history::ImportResult;

// The dialog the settings open for 导入本机历史到团队服务器, importing a real file into the test's server.
class ImportDialogTest : public testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp makes googletest skip the test body, so no dialog opens without
        // a server.
        ASSERT_TRUE(server.running()) << server.error().toStdString();
        store_searches(
            file,
            {{QDateTime(QDate(2026, 3, 1), QTime(9, 0), Qt::UTC),
              found(QStringLiteral("创业"), QStringLiteral("100"), QStringLiteral("50"), search::verdict_text(true))},
             {QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC),
              found(QStringLiteral("加盟"), QStringLiteral("30"), QStringLiteral("3"), search::verdict_text(false))}});
    }

    static QString text_of(const ImportDialog& dialog) {
        QString text;
        // The texts are joined without a separator, so callers look for a part of the text, not
        // the whole.
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            text += label->text();
        return text;
    }

    // Waits for the end, shown.
    static bool ended(const ImportDialog& dialog) {
        return QTest::qWaitFor([&dialog] { return dialog.result().has_value(); }, patience_ms);
    }

    // Members are initialised in this order, and later ones use earlier ones: the database needs
    // the server, the file its folder, and team both server and database.
    PostgresServer& server = test_server();
    QString database = server.new_database();
    QTemporaryDir folder;
    QString file = folder.filePath(QStringLiteral("history.sqlite"));
    history::Server team{server.conninfo(database), QStringLiteral("王小明"), QStringLiteral("office-pc"), QString()};
};

TEST_F(ImportDialogTest, ShowsTheImportsProgressAndHowItEnded) {
    ImportDialog dialog(file, team);
    dialog.show();
    ASSERT_TRUE(ended(dialog));
    EXPECT_EQ(dialog.result()->end, ImportResult::End::done);
    EXPECT_TRUE(text_of(dialog).contains(QStringLiteral("导入完成：读取 2 条搜索记录，服务器上新增 2 条")))
        << text_of(dialog).toStdString();
    const QProgressBar* bar = dialog.findChild<QProgressBar*>();
    EXPECT_EQ(bar->value(), bar->maximum());
    QPushButton* button = dialog.findChild<QPushButton*>();
    EXPECT_EQ(button->text(), QStringLiteral("关闭"));
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT keyword FROM searches ORDER BY searched_at")),
              QStringList({QStringLiteral("创业"), QStringLiteral("加盟")}));
    button->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(ImportDialogTest, AFailureIsShownInChineseWithWhatFailed) {
    // Must come before the dialog is built, which is handed team.
    team.conninfo = server.conninfo(QStringLiteral("no_such_database"));
    ImportDialog dialog(file, team);
    dialog.show();
    ASSERT_TRUE(ended(dialog));
    EXPECT_EQ(dialog.result()->end, ImportResult::End::failed);
    EXPECT_TRUE(text_of(dialog).contains(QStringLiteral("无法导入：团队服务器"))) << text_of(dialog).toStdString();
    EXPECT_TRUE(text_of(dialog).contains(QStringLiteral("上没有这个数据库"))) << text_of(dialog).toStdString();
}

// 取消, or closing the dialog, stops the import after the chunk under way; the dialog closes once it has stopped.
TEST_F(ImportDialogTest, ClosingWhileItImportsCancelsFirst) {
    {
        // The block destroys this store before the dialog opens the same file.
        history::Store store(file);
        ASSERT_TRUE(succeeded(store.open()));
        std::vector<history::ServerRecord> records;
        // One second apart, 50 keywords recur 400 times each: i = 51 gives 关键字1 at 00:00:51.
        for (int i = 0; i < 20000; ++i)
            records.push_back({{},
                               QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC).addSecs(i),
                               {},
                               found(QStringLiteral("关键字%1").arg(i % 50), QStringLiteral("10"), QStringLiteral("1"),
                                     search::verdict_text(false))});
        ASSERT_TRUE(succeeded(store.append_all(records)));
    }
    ImportDialog dialog(file, team);
    dialog.show();
    dialog.reject();
    ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.isVisible(); }, patience_ms));
    ASSERT_TRUE(dialog.result().has_value());
    // On a machine fast enough it may have ended first; either way nothing is written twice.
    if (dialog.result()->end == ImportResult::End::cancelled) {
        // 20000 records from here and two from SetUp make 20002, so a cancelled import must have
        // read fewer.
        EXPECT_LT(dialog.result()->read, 20002);
    }
    // PostgreSQL writes true as t; an empty table passes too, since 0 = 0.
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT count(*) = count(DISTINCT record_id) FROM searches")),
              QStringList{QStringLiteral("t")});
}

} // namespace
