/*
 * Checks the main window as a screen reader and a keyboard user meet it. Names are read through
 * Qt's accessibility interface rather than from widget properties, and key presses are sent to
 * whichever widget has focus. The table tab_order serves two tests: one walks it in both
 * directions, the other makes sure that each of its controls had its name checked. Links report to
 * a recording handler, so no browser starts.
 */
#include "widgets/address_opener.h"
#include "widgets/hyperlink_box.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QUrl>

#include <algorithm>

namespace {

// Gives an empty name when Qt has no accessible interface for the widget, which then fails the
// comparisons below.
QString accessible_name(QWidget* widget) {
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(widget);
    return interface ? interface->text(QAccessible::Name) : QString();
}

// One character from U+4E00 to U+9FFF is enough, so a mixed name such as QQ客服一 passes.
bool is_chinese(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF; });
}

// The reading order that Tab follows, and wraps around.
const char* const tab_order[] = {
    "编辑框1",
    "按钮1",
    "按钮2",
    "超级列表框1",
    "列表框2",
    "列表框1",
    "列表框3",
    "列表框4",
    "超级链接框_网站",
    "超级链接框_广告1",
    "超级链接框_广告2",
    "超级链接框_广告3",
    "超级链接框_广告4",
    "超级按钮_客服QQ1",
    "超级按钮_客服QQ2",
    "超级按钮_联系我们",
};

// Records the addresses that links open instead of starting a browser.
struct RecordedAddresses {
    // The handler captures this object, so the object has to stay in place until its destructor
    // replaces the handler.
    RecordedAddresses() {
        widgets::set_address_handler([this](const QUrl& url) { opened.push_back(url); });
    }
    ~RecordedAddresses() {
        // An empty handler takes over, as the recording one would write into a destroyed list.
        widgets::set_address_handler([](const QUrl&) {});
    }
    std::vector<QUrl> opened;
};

class AccessibilityTest : public WindowTest {
protected:
    // Focus is tracked per application and needs an active window, so the keyboard tests wait for
    // activation before sending keys.
    void show_active() {
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // Empty when nothing has focus, so a lost focus shows up as a failed comparison instead of a
    // null access.
    static QString focused() {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
    }
};

TEST_F(AccessibilityTest, EveryVisibleControlHasAChineseAccessibleName) {
    window->show();
    QStringList checked;
    // Searches all descendants, not just direct children, so controls inside frames are covered
    // too.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        // Qt's own parts of a control (scroll bars, viewports, headers) are spoken as parts of it.
        if (!widget->isVisible() || name.isEmpty() || name.startsWith(QStringLiteral("qt_")))
            continue;
        // Names the control in the failure message, since the check runs in a loop.
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(is_chinese(accessible_name(widget))) << accessible_name(widget).toStdString();
        checked << name;
    }
    // The loop above skips hidden controls silently; this catches a tab stop that was skipped or
    // is missing.
    for (const char* name : tab_order)
        EXPECT_TRUE(checked.contains(QString::fromUtf8(name))) << name;
}

TEST_F(AccessibilityTest, ControlsAreNamedByTheirCaptionOrElseByTheirRole) {
    const std::pair<const char*, const char*> names[] = {
        {"编辑框1", "关键字输入框"},
        {"按钮1", "搜索采集"},
        {"按钮2", "清空数据"},
        {"超级列表框1", "查询结果"},
        {"列表框2", "精确关键字列表"},
        {"列表框1", "类似关键字列表"},
        {"列表框3", "需求地区列表"},
        {"列表框4", "需求量列表"},
        {"超级按钮_客服QQ1", "QQ客服一"},
        {"超级按钮_客服QQ2", "QQ客服二"},
        {"超级按钮_联系我们", "有问题请联系我们"},
        {"超级链接框_网站", "《Varnholt软件论坛》 QQ：12345"},
        {"超级链接框_广告4", "[更多]"},
        {"分组框4", "网民搜索的精确关键字"},
        {"分组框_头部", "页头"},
        {"外形框_分割线", "页脚"},
    };
    for (const auto& [control_name, accessible] : names)
        EXPECT_EQ(accessible_name(control<QWidget>(control_name)), QString::fromUtf8(accessible)) << control_name;
}

// The caption changes after the window is built, so a name fixed at construction would fail here.
TEST_F(AccessibilityTest, ALinkIsNamedByTheCaptionItShowsNow) {
    control<widgets::HyperlinkBox>("超级链接框_广告1")->set_caption(QStringLiteral("关键字挖掘机2.0"));
    EXPECT_EQ(accessible_name(control<QWidget>("超级链接框_广告1")), QStringLiteral("关键字挖掘机2.0"));
}

TEST_F(AccessibilityTest, TabFollowsTheReadingOrderBothWaysFromTheKeywordBox) {
    show_active();
    EXPECT_EQ(focused(), QStringLiteral("编辑框1"));
    const int count = std::size(tab_order);
    // With 16 stops, step 16 gives index 0: the last Tab must wrap round to 编辑框1.
    for (int step = 1; step <= count; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(focused(), QString::fromUtf8(tab_order[step % count])) << "after Tab number " << step;
    }
    // Starts at 编辑框1 again, so step 1 expects index 15, the last stop, and step 16 expects index
    // 0.
    for (int step = 1; step <= count; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        EXPECT_EQ(focused(), QString::fromUtf8(tab_order[(count - step) % count])) << "after Shift+Tab number " << step;
    }
}

TEST_F(AccessibilityTest, SpaceOpensTheFocusedLinkAndEnterDoesNothing) {
    RecordedAddresses addresses;
    auto* link = control<widgets::HyperlinkBox>("超级链接框_广告2");
    link->set_address(QStringLiteral("http://127.0.0.1:1/soft2.html"));
    show_active();
    link->setFocus(Qt::TabFocusReason);
    // The main Enter key and the one on the keypad have different key codes, so both are tried.
    QTest::keyClick(link, Qt::Key_Return);
    QTest::keyClick(link, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(addresses.opened.empty());
    QTest::keyClick(link, Qt::Key_Space);
    // Stops the test here on a wrong count, as the next line reads the first element.
    ASSERT_EQ(addresses.opened.size(), 1u);
    EXPECT_EQ(addresses.opened[0], QUrl(QStringLiteral("http://127.0.0.1:1/soft2.html")));
}

} // namespace
