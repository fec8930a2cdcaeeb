/*
 * Tests the addresses built for a QQ contact, and the about window's places, texts and links. The
 * window tests take their settings from HeaderTest, whose address handler notes a clicked address
 * in `opened` instead of launching it.
 */
#include "header_fixture.h"
#include "publisher/about_window.h"
#include "widgets/shape_box.h"

#include <QLabel>

namespace {

TEST(QqContact, BuildsTheStatusPictureAndChatAddresses) {
    const publisher::QqContact contact("http://qq.example");
    // The number stands in the middle of the `p` value, which is the key HeaderTest stores its
    // status pictures under.
    EXPECT_EQ(contact.status_picture_address("12345"), "http://qq.example/pa?p=2:12345:51");
    EXPECT_EQ(contact.chat_address("12345"), "http://qq.example/msgrd?v=3&uin=12345");
}

TEST_F(HeaderTest, AboutWindowHasItsControlsPlacesAndTexts) {
    const publisher::AboutWindow about(settings);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("关于Varnholt软件工作室"));
    EXPECT_EQ(about.pos(), QPoint(50, 50));
    EXPECT_TRUE(about.isModal());
    // Places are relative to each control's parent. 标签1 lies inside 外形框1, so its (45, 16) counts
    // from that box's corner.
    const struct {
        const char* name;
        QRect geometry;
        const char* text;
    } controls[] = {
        {"外形框1", {0, 0, 434, 56}, ""},
        {"标签1",
         {45, 16, 344, 32},
         "法律声明：请在尊重版权和法律允许的范围内使用，对于用户因使用本软件造成的任何版权和法律纠纷，"
         "软件开发商概不负责。"},
        {"标签2", {8, 64, 56, 20}, "客服 QQ ："},
        {"超级链接框_qq", {65, 64, 56, 20}, "111"},
        {"标签3", {122, 64, 56, 20}, "客服邮箱："},
        {"超级链接框2", {179, 64, 96, 20}, "help@example.com"},
        {"标签4", {276, 64, 56, 20}, "官方网站："},
        {"超级链接框_网站", {336, 64, 88, 20}, "http://example.com/"},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        const QWidget* widget = about.findChild<QWidget*>(QString::fromUtf8(c.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), c.geometry);
        // Texts are compared only for widgets that are labels; for others the name and the place
        // are checked.
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            EXPECT_EQ(label->text(), QString::fromUtf8(c.text));
        }
    }
    EXPECT_EQ(about.findChild<QLabel*>("标签1")->parentWidget()->objectName(), QStringLiteral("外形框1"));
}

TEST_F(HeaderTest, AboutWindowLinksOpenTheirAddressesAndTheMailLinkWritesAMail) {
    const publisher::AboutWindow about(settings);
    for (const char* name : {"超级链接框_qq", "超级链接框2", "超级链接框_网站"})
        QTest::mouseClick(about.findChild<widgets::HyperlinkBox*>(QString::fromUtf8(name)), Qt::LeftButton);
    // The addresses come in the order of the clicks and differ from the captions: the link showing
    // 111 opens the QQ address, and the mail link gains the mailto: scheme.
    const std::vector<QUrl> expected = {QUrl("http://example.com/qq"), QUrl("mailto:help@example.com"),
                                        QUrl("http://example.com/")};
    EXPECT_EQ(opened, expected);
}

} // namespace
