/*
 * Runs searches through the window against a service whose reply the fixture sets up before the
 * test body starts. The tests cover clearing the window and searching by selecting a list entry,
 * and judge the outcome by the requests received, the messages shown and the contents of the
 * controls.
 */
#include "patience.h"
#include "window_fixture.h"

#include <QLineEdit>

namespace {

const QString enter_keyword = QStringLiteral("请输入需要查询的关键字");

class SearchTest : public WindowTest {
protected:
    SearchTest() { service.reply_with_an_opportunity(); }
};

TEST_F(SearchTest, ClearEmptiesKeywordRowsAndListsSoTheNextSearchIsRefused) {
    click("按钮1");
    click("按钮2");
    EXPECT_EQ(control<QLineEdit>("编辑框1")->text(), QString());
    EXPECT_EQ(row_count(), 0);
    for (const char* list : {"列表框1", "列表框2", "列表框3", "列表框4"})
        EXPECT_TRUE(entries(list).isEmpty()) << list;
    click("按钮1");
    EXPECT_EQ(messages, QStringList({enter_keyword}));
}

TEST_F(SearchTest, ClearOnAnEmptyWindowShowsNothing) {
    click("按钮2");
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(row_count(), 0);
}

TEST_F(SearchTest, SelectingAKeywordListEntrySearchesIt) {
    for (const char* list_name : {"列表框1", "列表框2"}) {
        SCOPED_TRACE(list_name);
        click("按钮1");
        // Drops the requests of the first search, so that the five waited for below belong to the
        // selection.
        service.forget_requests();
        QListWidget* list = control<QListWidget>(list_name);
        const QString picked = list->item(1)->text();
        list->setCurrentRow(1);
        ASSERT_TRUE(QTest::qWaitFor([&] { return service.requests().size() == 5; }, patience_ms));
        EXPECT_EQ(control<QLineEdit>("编辑框1")->text(), picked);
        // Non-ASCII characters are sent as the percent-encoded bytes of their UTF-8 form, so 创
        // becomes %E5%88%9B.
        const QByteArray encoded = picked.toUtf8().toPercentEncoding("", QByteArray(), '%');
        EXPECT_EQ(service.requests()[0].second, "word=" + encoded.toUpper().toStdString());
        EXPECT_EQ(list->count(), list_name == std::string("列表框1") ? 3 : 2);
    }
}

TEST_F(SearchTest, SelectingARegionOrVolumeSearchesNothing) {
    click("按钮1");
    service.forget_requests();
    control<QListWidget>("列表框3")->setCurrentRow(0);
    control<QListWidget>("列表框4")->setCurrentRow(0);
    // Gives a search queued by the selections the chance to run before its absence is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(service.requests().empty());
}

} // namespace
