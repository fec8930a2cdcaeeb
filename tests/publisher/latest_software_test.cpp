/*
 * Tests the task that fills the header: it loads the publisher's page and the QQ status pictures,
 * then sets the links, addresses, pictures and layout. A test first decides what the loopback site
 * serves, or stops it, then calls run_task and reads the controls afterwards. run_task opens a
 * window when there is none, so a test needs to open one itself only to choose its size or to see
 * the controls before the task.
 */
#include "header_fixture.h"
#include "widgets/picture_box.h"
#include "widgets/shape_box.h"

#include <QGroupBox>

namespace {

// The caption the three links have before the task; finding it afterwards means the link was left
// alone.
const QString loading = QStringLiteral("最新软件.加载中..");

std::string entry(const std::string& link, const std::string& title) {
    return R"(<h3><a target="_blank" href=")" + link + R"("">)" + title + "</a></h3>\n";
}

std::string page(const std::vector<std::string>& entries) {
    // This entry stands before the start of the list, so every page holds one entry that must be
    // neither shown nor counted.
    std::string text = "<html>" + entry("http://site/news", "公告") + "<!--列开始-->\n";
    for (const std::string& e : entries)
        text += e;
    return text + "</html>";
}

std::string five_entries() {
    return page({entry("http://site/1", "关键字工具"), entry("http://site/2", "ABCDEFGHIJ"),
                 entry("http://site/3", "网店助手 1.3"), entry("http://site/4", "第四"),
                 entry("http://site/5", "第五")});
}

TEST_F(HeaderTest, FiveEntriesShowTheFirstThreeWithTheirAddressesAndWidths) {
    serve_page(five_entries());
    run_task();
    // The widths are 6 pixels for each GBK byte: 网店助手 1.3 has 8 bytes of Chinese and 4 of ASCII,
    // so 12 times 6 gives 72.
    const struct {
        const char* caption;
        const char* address;
        int width;
    } expected[] = {{"关键字工具", "http://site/1", 60},
                    {"ABCDEFGHIJ", "http://site/2", 60},
                    {"网店助手 1.3", "http://site/3", 72}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(link(i + 1)->caption(), QString::fromUtf8(expected[i].caption));
        EXPECT_EQ(link(i + 1)->address(), QString::fromUtf8(expected[i].address));
        EXPECT_EQ(link(i + 1)->width(), expected[i].width);
    }
    // The fourth link does not come from the page's entries; its address is built from the site's
    // own.
    EXPECT_EQ(link(4)->caption(), QStringLiteral("[更多]"));
    EXPECT_EQ(link(4)->address(),
              QString::fromStdString(settings.publisher_site_url) + QStringLiteral("/plugin.php?id=productrelease"));
}

TEST_F(HeaderTest, ExactlyThreeEntriesShowNone) {
    // With the news entry the page holds four, so this also shows that only those after the marker
    // count towards the limit.
    serve_page(page({entry("http://site/1", "一"), entry("http://site/2", "二"), entry("http://site/3", "三")}));
    run_task();
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(link(i)->caption(), loading);
        EXPECT_EQ(link(i)->address(), QString());
        EXPECT_EQ(link(i)->width(), 108);
    }
}

TEST_F(HeaderTest, EntryWithoutTitleLeavesItsLinkAsItWas) {
    // Four entries are needed for links to be shown at all. The one without a title keeps its
    // place, so the third entry still goes to link 3 and does not move up.
    serve_page(page({entry("http://site/1", "一"), entry("http://site/2", ""), entry("http://site/3", "三"),
                     entry("http://site/4", "四")}));
    run_task();
    EXPECT_EQ(link(1)->caption(), QStringLiteral("一"));
    EXPECT_EQ(link(2)->caption(), loading);
    EXPECT_EQ(link(2)->address(), QString());
    EXPECT_EQ(link(3)->caption(), QStringLiteral("三"));
}

TEST_F(HeaderTest, WithoutNetworkTheLinksKeepLoadingButAddressesAndLayoutAreSet) {
    // Stopping the site makes the page and both status pictures fail, so what is set below cannot
    // depend on an answer.
    site.stop();
    open_window();
    run_task();
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(link(i)->caption(), loading);
    const QString site_url = QString::fromStdString(settings.publisher_site_url);
    EXPECT_EQ(control<widgets::HyperlinkBox>("超级链接框_网站")->address(), site_url + "/forum.php");
    EXPECT_EQ(link(4)->address(), site_url + "/plugin.php?id=productrelease");
    EXPECT_EQ(control<QGroupBox>("分组框_头部")->width(), window->width() - 2);
}

TEST_F(HeaderTest, LayoutFitsTheHeaderAndFooterAndChainsTheLinks) {
    serve_page(five_entries());
    run_task();
    // Read after the task, because it may resize the window.
    const int cw = window->width();
    const int ch = window->height();
    EXPECT_EQ(control<QGroupBox>("分组框_头部")->width(), cw - 2);
    // Each button takes 79 pixels and a gap of 10, counted from the right edge: at a width of 959
    // they start at 781 and 870.
    EXPECT_EQ(control<widgets::PictureButton>("超级按钮_客服QQ1")->x(), cw - 2 * (79 + 10));
    EXPECT_EQ(control<widgets::PictureButton>("超级按钮_客服QQ2")->x(), cw - (79 + 10));
    EXPECT_EQ(control<widgets::ShapeBox>("外形框_分割线")->geometry(), QRect(0, ch - 30, cw + 1, 30));
    EXPECT_EQ(control<widgets::ShapeBox>("外形框_广告底")->width(), cw - 2 - 3);
    // Bullet 1 stays at 10 (11 wide); each link follows its bullet by 5, each bullet its link by 10.
    const int expected_lefts[] = {26, 86 + 10, 96 + 11 + 5, 112 + 60 + 10, 182 + 11 + 5, 198 + 72 + 10, 280 + 11 + 5};
    // Links and bullets alternate from left to right. Link 1 starts at 26 and is 60 wide, so it
    // ends at 86; bullet 2 is then at 96 and link 2 at 112.
    const QWidget* row[] = {
        link(1), control<widgets::PictureBox>("图片框2"), link(2), control<widgets::PictureBox>("图片框3"),
        link(3), control<widgets::PictureBox>("图片框4"), link(4)};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(row[i]->x(), expected_lefts[i]) << row[i]->objectName().toStdString();
    EXPECT_EQ(control<widgets::PictureBox>("图片框1")->x(), 10);
}

TEST_F(HeaderTest, NarrowWindowIsWidenedAndItsQqButtonsKeepTheirPlaces) {
    open_window({400, 500});
    run_task();
    const int site_link_end = 10 + 233;
    // The least width is 243 + 79 + 79 + 47 = 448, more than the 400 the window was opened with.
    EXPECT_EQ(window->frameGeometry().width(), site_link_end + 79 + 79 + 47);
    // The places still follow from the old width of 400, giving 222 and 311, and so does the
    // header's width below.
    EXPECT_EQ(control<widgets::PictureButton>("超级按钮_客服QQ1")->x(), 400 - 2 * (79 + 10));
    EXPECT_EQ(control<widgets::PictureButton>("超级按钮_客服QQ2")->x(), 400 - (79 + 10));
    EXPECT_EQ(control<QGroupBox>("分组框_头部")->width(), 398);
}

TEST_F(HeaderTest, ShortWindowIsMade300HighAndATallOneKeepsItsHeight) {
    open_window({959, 200});
    run_task();
    EXPECT_EQ(window->frameGeometry().height(), 300);

    // Replaces the first window and its controls, so the second run starts from the design again.
    open_window({959, 593});
    // The height is taken from the frame before the task, as the frame may be higher than the 593
    // asked for.
    const int tall = window->frameGeometry().height();
    run_task();
    EXPECT_EQ(window->frameGeometry().height(), tall);
}

TEST_F(HeaderTest, OneStatusPictureFailingLeavesItsDesignPictureWhileTheOtherArrives) {
    // Only the second number gets a picture; for 111 the site answers 404.
    serve_picture("222", png(Qt::green));
    open_window();
    // Copied before the task runs, as there is nothing to compare with afterwards.
    const QImage design = control<widgets::PictureButton>("超级按钮_客服QQ1")->picture().toImage();
    run_task();
    EXPECT_EQ(control<widgets::PictureButton>("超级按钮_客服QQ1")->picture().toImage(), design);
    const QImage second = control<widgets::PictureButton>("超级按钮_客服QQ2")->picture().toImage();
    EXPECT_EQ(second.pixelColor(40, 12), QColor(Qt::green));
}

TEST_F(HeaderTest, StatusBytesThatAreNoPictureLeaveTheDesignPicture) {
    // The site still answers 200 with an image type, so only reading the bytes as a picture can
    // fail.
    serve_picture("111", "<html>not a picture</html>");
    open_window();
    const QImage design = control<widgets::PictureButton>("超级按钮_客服QQ1")->picture().toImage();
    run_task();
    EXPECT_EQ(control<widgets::PictureButton>("超级按钮_客服QQ1")->picture().toImage(), design);
}

TEST_F(HeaderTest, OnlyWebAddressesFromThePageAreOpened) {
    // The first two entries have other schemes. Their titles are still shown, and it is the click
    // that must open nothing.
    serve_page(page({entry("javascript:alert(1)", "脚本"), entry("file:///etc/passwd", "文件"),
                     entry("http://site/ok", "好"), entry("http://site/4", "四")}));
    run_task();
    EXPECT_EQ(link(1)->caption(), QStringLiteral("脚本"));
    for (int i = 1; i <= 3; ++i)
        QTest::mouseClick(link(i), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl("http://site/ok"));
}

TEST_F(HeaderTest, EntryWithAnEmptyLinkShowsItsTitleAndOpensNothing) {
    // The marker's own quote is followed at once by the separator, so the address is empty while
    // the title is not.
    serve_page(page({R"(<h3><a target="_blank" href=""">只有标题</a></h3>)", entry("http://site/2", "二"),
                     entry("http://site/3", "三"), entry("http://site/4", "四")}));
    run_task();
    EXPECT_EQ(link(1)->text(), QStringLiteral("只有标题"));
    QTest::mouseClick(link(1), Qt::LeftButton);
    EXPECT_TRUE(opened.empty());
}

TEST_F(HeaderTest, SiteLinkOpensTheForumAfterTheTask) {
    // The forum address has to be set even when no page can be loaded.
    site.stop();
    run_task();
    QTest::mouseClick(control<widgets::HyperlinkBox>("超级链接框_网站"), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].path(), QStringLiteral("/forum.php"));
}

} // namespace
