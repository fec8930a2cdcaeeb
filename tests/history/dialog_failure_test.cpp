#include "history_fixture.h"

#include "store/history_store.h"

#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>

namespace {

// The history's entries of the results view's menu, from 历史与趋势… on, each marked "+" when enabled and "-" when
// not.
QStringList history_entries(const QStringList& menu_states) {
    for (qsizetype i = 0; i < menu_states.size(); ++i)
        if (menu_states[i].mid(1) == QStringLiteral("历史与趋势…"))
            return menu_states.mid(i);
    return {};
}

QStringList marked(QChar mark, const QStringList& entries) {
    QStringList texts;
    for (const QString& entry : entries)
        texts.append(mark + entry);
    return texts;
}

const QStringList history_menu = {QStringLiteral("历史与趋势…"), QStringLiteral("查看「创业」的趋势"),
                                  QStringLiteral("查看「创业」的需求地图"), QStringLiteral("关注「创业」"),
                                  QStringLiteral("采集关注的关键字")};

class DialogFailureTest : public HistoryTest {
protected:
    DialogFailureTest() {
        store_searches(history_path, {{QDateTime(QDate(2026, 12, 1), QTime(9, 0)),
                                       found(QStringLiteral("创业项目"), QStringLiteral("300"), QStringLiteral("30"),
                                             QStringLiteral("蕴含商机"))}});
        search(QStringLiteral("创业"));
    }

    // The history is off for the run: one message naming the file, the dialog gone, the menu's entries disabled.
    void expect_off_with_one_message() {
        QPointer<history::HistoryDialog> shown = dialog();
        EXPECT_TRUE(wait_for([&shown] { return shown.isNull(); }));
        ASSERT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
        EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(history_path))) << messages[0].toStdString();
        EXPECT_TRUE(history->is_off());
        EXPECT_EQ(history_entries(results_menu_states(0)), marked(u'-', history_menu));
    }
};

TEST_F(DialogFailureTest, AReadThatFailsInTheDialogTurnsTheHistoryOffWithOneMessage) {
    history->open_dialog(QStringLiteral("创业"));
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(wait_for([&] { return history_entries(results_menu_states(0)) == marked(u'+', history_menu); }));

    // Another program damages the file's tables under the open dialog; the next keyword's trend cannot be read.
    run_sql(history_path, {QStringLiteral("DROP TABLE days")});
    dialog()->select_keyword(QStringLiteral("创业项目"));
    expect_off_with_one_message();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("无法打开或写入"))) << messages[0].toStdString();

    // Off for the run: a later search is not recorded, and the dialog does not open again.
    search(QStringLiteral("创业"));
    history->finish_recording();
    history->open_dialog(QString());
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(run_sql(history_path, {QStringLiteral("SELECT count(*) FROM searches")}), QStringList{"2"});
}

// A read of the watch list fails while searches wait for the writer: each of them is either in the file or
// dropped and counted in the one message, never lost without a word.
TEST_F(DialogFailureTest, SearchesWaitingWhenAReadFailsAreWrittenOrCountedInTheMessage) {
    history->finish_recording();
    run_sql(history_path, {QStringLiteral("DROP TABLE watched")});
    for (const char* keyword : {"网店", "开店", "加盟"})
        history->record(
            found(QString::fromUtf8(keyword), QStringLiteral("20"), QStringLiteral("2"), QStringLiteral("没有商机")));
    QMenu menu;
    history->add_menu_actions(menu, QStringLiteral("创业"));
    ASSERT_TRUE(wait_for([&] { return history->is_off(); }));
    ASSERT_EQ(messages.size(), 1) << messages.join(u'\n').toStdString();
    EXPECT_TRUE(messages[0].contains(QDir::toNativeSeparators(history_path))) << messages[0].toStdString();
    const QRegularExpressionMatch counted =
        QRegularExpression(QStringLiteral("最近 (\\d+) 次搜索没有记入历史")).match(messages[0]);
    const int written = run_sql(history_path, {QStringLiteral("SELECT count(*) FROM searches")}).value(0).toInt();
    EXPECT_EQ(written - 2 + (counted.hasMatch() ? counted.captured(1).toInt() : 0), 3) << messages[0].toStdString();
}

// The writer fails while the dialog is open and the news of a record written before is still on its way; the
// message box runs an event loop in which that news arrives. Nothing may read through the closed history then.
TEST_F(DialogFailureTest, TheHistoryTurningOffUnderAnOpenDialogLeavesNothingReadingIt) {
    history->open_dialog(QString());
    ASSERT_NE(dialog(), nullptr);
    const search::Findings record =
        found(QStringLiteral("创业"), QStringLiteral("100"), QStringLiteral("10"), QStringLiteral("蕴含商机"));
    // Handed over and written with no event handled in between: the news of it stays queued.
    history->record(record);
    history->finish_recording();
    after_message = [] { QCoreApplication::processEvents(); };
    // A read through a closed or deleted connection makes Qt SQL complain; nothing may read at all.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings.append(text); });
    // The writer gives up after its busy timeout while the file is held.
    while_another_program_holds_the_file([this, &record] {
        history->record(record);
        history->finish_recording();
    });
    qInstallMessageHandler(previous);
    expect_off_with_one_message();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("被另一个程序占用"))) << messages[0].toStdString();
    EXPECT_TRUE(warnings.filter(QStringLiteral("QSql")).isEmpty()) << warnings.join(u'\n').toStdString();
}

} // namespace
