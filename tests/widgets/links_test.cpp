/*
 * Checks which addresses the link helpers pass on and how a hyperlink box looks and reacts to
 * clicks. The fixture replaces the process-wide address handler with one that appends to a list,
 * so the tests compare that list with the addresses they expect, in order. The box tests send
 * synthetic mouse clicks, and what those open arrives in the same list.
 */
#include "widgets/address_opener.h"
#include "widgets/hyperlink_box.h"

#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Records what would be opened instead of starting a browser or mail program.
class LinksTest : public testing::Test {
protected:
    LinksTest() {
        // The lambda holds a pointer to this fixture, so it must be replaced before the fixture
        // dies.
        widgets::set_address_handler([this](const QUrl& url) { opened.push_back(url); });
    }
    ~LinksTest() override {
        // Drops the handler that points at this object; an address opened later would otherwise
        // write into a destroyed vector.
        widgets::set_address_handler([](const QUrl&) {});
    }

    std::vector<QUrl> opened;
};

TEST_F(LinksTest, OnlyWebAddressesOpenFromAWebLinkAndMailtoOnlyFromAnEmailLink) {
    widgets::open_address(QStringLiteral("mailto:someone@example.com"), widgets::AddressKind::web);
    widgets::open_address(QStringLiteral("file:///bin/sh"), widgets::AddressKind::web);
    widgets::open_address(QStringLiteral("/usr/bin/xterm"), widgets::AddressKind::web);
    widgets::open_address(QStringLiteral("javascript:alert(1)"), widgets::AddressKind::web);
    widgets::open_address(QString(), widgets::AddressKind::web);
    widgets::open_address(QStringLiteral("HTTPS://example.com/a"), widgets::AddressKind::web);
    widgets::open_address(QStringLiteral("someone@example.com"), widgets::AddressKind::email);
    // The first five calls leave no entry. The upper-case scheme is still accepted as a web
    // address, and the bare mail address gains its mailto: prefix.
    const std::vector<QUrl> expected = {QUrl(QStringLiteral("HTTPS://example.com/a")),
                                        QUrl(QStringLiteral("mailto:someone@example.com"))};
    EXPECT_EQ(opened, expected);
}

TEST_F(LinksTest, HyperlinkBoxShowsItsCaptionOrElseItsAddress) {
    widgets::HyperlinkBox link;
    link.set_address(QStringLiteral("http://example.com/"));
    EXPECT_EQ(link.text(), QStringLiteral("http://example.com/"));
    link.set_caption(QStringLiteral("示例"));
    EXPECT_EQ(link.text(), QStringLiteral("示例"));
    // A new address must not displace a caption that was set earlier.
    link.set_address(QStringLiteral("http://example.com/b"));
    EXPECT_EQ(link.text(), QStringLiteral("示例"));
    EXPECT_TRUE(link.font().underline());
    EXPECT_EQ(link.palette().color(QPalette::WindowText), QColor(0, 0, 255));
}

TEST_F(LinksTest, HyperlinkBoxOpensItsAddressOnALeftClickInsideIt) {
    widgets::HyperlinkBox web;
    web.resize(100, 20);
    web.set_address(QStringLiteral("http://example.com/"));
    widgets::HyperlinkBox mail(widgets::AddressKind::email, nullptr);
    mail.resize(100, 20);
    mail.set_address(QStringLiteral("help@example.com"));

    QTest::mouseClick(&web, Qt::RightButton);
    // x = 150 lies beyond the width of 100 set above, so the resize matters to this check.
    QTest::mouseClick(&web, Qt::LeftButton, {}, QPoint(150, 10)); // released outside the box
    EXPECT_TRUE(opened.empty());

    // Without a position QTest clicks the middle of the widget.
    QTest::mouseClick(&web, Qt::LeftButton);
    QTest::mouseClick(&mail, Qt::LeftButton);
    const std::vector<QUrl> expected = {QUrl(QStringLiteral("http://example.com/")),
                                        QUrl(QStringLiteral("mailto:help@example.com"))};
    EXPECT_EQ(opened, expected);
}

} // namespace
