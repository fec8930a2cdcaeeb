/*
 * Drives the application's window through watching keywords: from the history dialog's button,
 * from the result row's menu, and by collecting the watched ones as a batch. Each test starts with
 * one keyword searched in the window and another placed in its history. Actions go through the
 * real controls, and their effect is checked both on screen and in the history file, read through
 * a separate Store. The window catches up with a delay, so the tests wait for a visible change
 * before they go on to check the rest.
 */
#include "history_fixture.h"

#include "collect/batch_dialog.h"
#include "store/history_store.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>

namespace {

// The window after a search for 创业 today, with 网上开店 searched on an earlier day in its history.
class WatchTest : public HistoryTest {
protected:
    WatchTest() {
        // Written straight into the history file, so 网上开店 is in the history but not in the result
        // list, where row 0 is 创业.
        store_searches(history_path, {{QDateTime(QDate(2026, 12, 2), QTime(9, 5)),
                                       found(QStringLiteral("网上开店"), QStringLiteral("40"), QStringLiteral("41"),
                                             QStringLiteral("没有商机"))}});
        search(QStringLiteral("创业"));
    }

    // Reads the file through a connection of its own, so it sees what was really stored and not
    // what the dialog remembers. A failed open or read returns false but also fails the test, so
    // an expected false cannot pass by accident.
    bool watched(const QString& keyword) {
        history::Store store(history_path);
        EXPECT_TRUE(succeeded(store.open()));
        const history::ReadResult<bool> outcome = store.is_watched(keyword);
        EXPECT_TRUE(outcome.ok());
        return outcome.ok() && outcome.rows();
    }

    QTableView* keyword_list() const { return find_control<QTableView>(dialog(), "关键字列表"); }
    // The tests use this same lookup after the button's text has turned to 取消关注, so it must still
    // find the button then.
    QPushButton* watch_button() const { return find_control<QPushButton>(dialog(), "关注"); }
    QCheckBox* watched_only() const { return find_control<QCheckBox>(dialog(), "只看关注"); }

    // Reads the first column from top to bottom, as the list stands after filtering, so the order
    // counts in comparisons.
    QStringList shown_keywords() const {
        QStringList keywords;
        for (int row = 0; row < keyword_list()->model()->rowCount(); ++row)
            keywords.append(keyword_list()->model()->index(row, 0).data().toString());
        return keywords;
    }

    // Also false for a keyword that is not listed, so expecting false says something only while
    // the keyword is known to be in the list.
    bool shown_bold(const QString& keyword) const {
        const QAbstractItemModel* model = keyword_list()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (model->index(row, 0).data().toString() == keyword)
                return model->index(row, 0).data(Qt::FontRole).value<QFont>().bold();
        return false;
    }

    // Null until the window has made a batch dialog, which the tests use to tell that no batch was
    // begun.
    collect::BatchDialog* batch_dialog() const { return window->findChild<collect::BatchDialog*>(); }
};

TEST_F(WatchTest, TheDialogsButtonWatchesAndUnwatchesTheSelectedKeywordAndTheCheckboxShowsOnlyWatchedOnes) {
    use_results_menu(0, QStringLiteral("历史与趋势…"));
    ASSERT_NE(dialog(), nullptr);
    ASSERT_TRUE(wait_for([this] { return shown_keywords().size() == 2; }));
    EXPECT_FALSE(watch_button()->isEnabled()); // nothing selected
    dialog()->select_keyword(QStringLiteral("网上开店"));
    ASSERT_TRUE(wait_for([this] { return watch_button()->isEnabled(); }));
    EXPECT_EQ(watch_button()->text(), QStringLiteral("关注"));

    QTest::mouseClick(watch_button(), Qt::LeftButton);
    ASSERT_TRUE(wait_for([this] { return watch_button()->text() == QStringLiteral("取消关注"); }));
    EXPECT_TRUE(watched(QStringLiteral("网上开店")));
    EXPECT_TRUE(shown_bold(QStringLiteral("网上开店")));
    EXPECT_FALSE(shown_bold(QStringLiteral("创业")));
    // The button follows the selection: 创业 is not watched, so it must offer 关注 again although 网上开店
    // has just been watched.
    dialog()->select_keyword(QStringLiteral("创业"));
    ASSERT_TRUE(wait_for([this] { return dialog()->selected_keyword() == QStringLiteral("创业"); }));
    EXPECT_EQ(watch_button()->text(), QStringLiteral("关注"));

    watched_only()->setChecked(true);
    ASSERT_TRUE(wait_for([this] { return shown_keywords() == QStringList{QStringLiteral("网上开店")}; }));
    // The filter has hidden 创业, which was selected, so the one remaining row is selected before
    // the button is clicked.
    keyword_list()->selectRow(0);
    EXPECT_EQ(dialog()->selected_keyword(), QStringLiteral("网上开店"));
    QTest::mouseClick(watch_button(), Qt::LeftButton);
    // With the filter on, unwatching takes the keyword out of the list at once, which leaves the
    // button nothing to act on.
    ASSERT_TRUE(wait_for([this] { return shown_keywords().isEmpty(); }));
    EXPECT_FALSE(watched(QStringLiteral("网上开店")));
    EXPECT_FALSE(watch_button()->isEnabled());
    watched_only()->setChecked(false);
    ASSERT_TRUE(wait_for([this] {
        return shown_keywords() == QStringList({QStringLiteral("创业"), QStringLiteral("网上开店")});
    }));
}

TEST_F(WatchTest, TheRowsMenuWatchesAndUnwatchesItsKeywordAndTheOpenDialogFollows) {
    use_results_menu(0, QStringLiteral("历史与趋势…"));
    ASSERT_NE(dialog(), nullptr);
    ASSERT_TRUE(wait_for([this] { return shown_keywords().size() == 2; }));
    // The filter goes on while nothing is watched, so the list is empty and 创业 can appear in it
    // only because of the row's menu.
    watched_only()->setChecked(true);
    ASSERT_TRUE(wait_for([this] { return shown_keywords().isEmpty(); }));

    use_results_menu_once_enabled(0, QStringLiteral("关注「创业」"));
    ASSERT_TRUE(wait_for([&] { return shown_keywords() == QStringList{QStringLiteral("创业")}; }));
    EXPECT_TRUE(watched(QStringLiteral("创业")));
    EXPECT_TRUE(results_menu_states(0).contains(QStringLiteral("+取消关注「创业」")));

    use_results_menu(0, QStringLiteral("取消关注「创业」"));
    ASSERT_TRUE(wait_for([&] { return shown_keywords().isEmpty(); }));
    EXPECT_FALSE(watched(QStringLiteral("创业")));
    EXPECT_TRUE(results_menu_states(0).contains(QStringLiteral("+关注「创业」")));
}

TEST_F(WatchTest, CollectingTheWatchedKeywordsRunsThoseNotSearchedTodayAsABatchOnce) {
    use_results_menu(-1, QStringLiteral("采集关注的关键字"));
    ASSERT_TRUE(wait_for([&] { return messages.size() == 1; }));
    EXPECT_EQ(messages.back(), QStringLiteral("还没有关注的关键字：在历史与趋势中或结果列表的右键菜单中关注。"));
    EXPECT_EQ(batch_dialog(), nullptr);

    {
        // The block closes this connection before the window is asked to collect. Both keywords
        // are watched, but 创业 was already searched today by the constructor, so only 网上开店 is left
        // for the batch.
        history::Store store(history_path);
        ASSERT_TRUE(succeeded(store.open()));
        for (const char* keyword : {"网上开店", "创业"})
            ASSERT_TRUE(succeeded(store.watch(QString::fromUtf8(keyword), QDateTime::currentDateTimeUtc())));
    }
    use_results_menu(0, QStringLiteral("采集关注的关键字"));
    ASSERT_TRUE(wait_for([&] { return batch_dialog() != nullptr; }));
    EXPECT_TRUE(batch_dialog()->isVisible());
    EXPECT_EQ(batch_dialog()->findChild<QPlainTextEdit*>(QStringLiteral("keyword_lines"))->toPlainText(),
              QStringLiteral("网上开店"));
    ASSERT_TRUE(wait_for([&] { return !batch_dialog()->batch().running(); }));
    EXPECT_EQ(batch_dialog()->batch().keywords(), QStringList{QStringLiteral("网上开店")});
    EXPECT_EQ(batch_dialog()->batch().findings().size(), 1u);
    EXPECT_EQ(row_count(), 1); // the batch's rows are the dialog's

    // The batch has now searched 网上开店 today as well, so asking again gives a message instead of a
    // run. Its two records are the one the constructor stored and the batch's; a repeated run
    // would have made three.
    use_results_menu(0, QStringLiteral("采集关注的关键字"));
    ASSERT_TRUE(wait_for([&] { return messages.size() == 2; }));
    EXPECT_EQ(messages.back(), QStringLiteral("关注的关键字今天都已采集。"));
    EXPECT_EQ(stored_records(history_path, QStringLiteral("网上开店")).size(), 2u);
}

} // namespace
