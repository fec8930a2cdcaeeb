#include "history_fixture.h"

#include "history/search_history.h"
#include "store/history_store.h"
#include "store/history_use_lock.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <unistd.h>

namespace {

bool write_file(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

class FailureTest : public HistoryTest {
protected:
    // Two searches, each adding its row; the history's one message.
    void search_twice_and_expect_one_message(const QString& reason) {
        search(QStringLiteral("创业"));
        search(QStringLiteral("创业"));
        EXPECT_EQ(row(1), row(0));
        // The records are written on the writer's thread; its failure reaches the window as its next event.
        ASSERT_TRUE(wait_for([this] { return !messages.isEmpty(); }));
        history->finish_recording();
        QCoreApplication::processEvents();
        ASSERT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
        EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(history_path))) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(reason)) << messages[0].toStdString();
        EXPECT_TRUE(history->is_off());
        const QStringList menu = use_results_menu(0, QString());
        EXPECT_TRUE(menu.contains(QStringLiteral("历史与趋势…")));
    }
};

// The first search's mark was refused while another instance checked for marks: the next search takes it, so that
// no instance takes the file for unused while this one runs.
TEST_F(FailureTest, AMarkRefusedWhileAnotherInstanceCheckedIsTakenAtTheNextSearch) {
    ASSERT_TRUE(history::while_no_instance_uses(history_path, [this] { search(QStringLiteral("创业")); }));
    search(QStringLiteral("加盟"));
    EXPECT_FALSE(history::while_no_instance_uses(history_path, [] {}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
}

TEST_F(FailureTest, ACorruptFileIsMovedAsideUnderATimeStampAndKeptWhole) {
    const QByteArray garbage = QByteArray("这不是数据库。").repeated(700);
    ASSERT_TRUE(write_file(history_path, garbage));
    search_twice_and_expect_one_message(QStringLiteral("已损坏"));

    EXPECT_FALSE(QFileInfo::exists(history_path));
    const QStringList aside = QDir(data_folder.path()).entryList({QStringLiteral("history.sqlite.corrupt-*")});
    ASSERT_EQ(aside.size(), 1) << aside.join(u' ').toStdString();
    EXPECT_TRUE(aside[0].contains(QRegularExpression(QStringLiteral(R"(^history\.sqlite\.corrupt-\d{8}-\d{6}$)"))));
    EXPECT_EQ(file_bytes(data_folder.filePath(aside[0])), garbage);
    EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(data_folder.filePath(aside[0]))));
}

TEST_F(FailureTest, AFileThatCannotBeOpenedLeavesTheSearchWorking) {
    // A regular file where the folder should be stops every user, root included.
    const QString not_a_folder = data_folder.filePath(QStringLiteral("plain-file"));
    ASSERT_TRUE(write_file(not_a_folder, "x"));
    history_path = not_a_folder + QStringLiteral("/history.sqlite");
    search_twice_and_expect_one_message(QStringLiteral("无法打开"));
    EXPECT_EQ(file_bytes(not_a_folder), "x");
}

TEST_F(FailureTest, AFolderWithoutWritePermissionLeavesTheSearchWorking) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes into any folder; the regular-file parent covers this as root";
    const QString locked_folder = data_folder.filePath(QStringLiteral("read-only"));
    ASSERT_TRUE(QDir().mkdir(locked_folder));
    ASSERT_TRUE(QFile::setPermissions(locked_folder, QFile::ReadOwner | QFile::ExeOwner));
    history_path = locked_folder + QStringLiteral("/history.sqlite");
    search_twice_and_expect_one_message(QStringLiteral("无法打开"));
    QFile::setPermissions(locked_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST_F(FailureTest, AFileLockedPastTheBusyTimeoutTurnsTheHistoryOffForTheRun) {
    store_searches(history_path,
                   {{QDateTime::currentDateTime(), found(QStringLiteral("旧"), QStringLiteral("1"), QStringLiteral("1"),
                                                         QStringLiteral("没有商机"))}});
    // The writer gives up after its busy timeout while the file is held.
    while_another_program_holds_the_file([this] {
        search(QStringLiteral("创业"));
        history->finish_recording();
    });
    search(QStringLiteral("创业"));
    history->finish_recording();
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("被另一个程序占用"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(history_path)));
    // Off for the run: the search after the lock was released is not recorded either.
    EXPECT_EQ(stored_records(history_path).size(), 1u);
}

} // namespace
