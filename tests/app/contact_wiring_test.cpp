/*
 * Checks what clicks on three picture buttons of the main window lead to. The fixture installs an
 * address handler that stores each address it is given, and the QQ test compares the stored
 * addresses with the expected ones. The contact test looks at the modal window from a timer
 * callback that runs while the click is still being handled.
 */
#include "widgets/address_opener.h"
#include "widgets/picture_button.h"
#include "window_fixture.h"

#include <QApplication>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace {

// The main window's QQ and contact buttons, whose clicks the window wires to QqContact and AboutWindow.
class ContactWiringTest : public WindowTest {
protected:
    ContactWiringTest() {
        widgets::set_address_handler([this](const QUrl& url) { opened.push_back(url); });
    }
    // The recording handler captures this, so it is replaced here before the vector is destroyed.
    ~ContactWiringTest() override {
        widgets::set_address_handler([](const QUrl&) {});
    }

    const QString qq_service = QStringLiteral("http://127.0.0.1:1");
    std::vector<QUrl> opened;
};

TEST_F(ContactWiringTest, QqButtonsOpenAChatWithTheirSupportNumbers) {
    QTest::mouseClick(control<widgets::PictureButton>("超级按钮_客服QQ1"), Qt::LeftButton);
    QTest::mouseClick(control<widgets::PictureButton>("超级按钮_客服QQ2"), Qt::LeftButton);
    const QString service = qq_service;
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], QUrl(service + "/msgrd?v=3&uin=111"));
    EXPECT_EQ(opened[1], QUrl(service + "/msgrd?v=3&uin=222"));
}

TEST_F(ContactWiringTest, ContactButtonOpensAModalAboutWindowAnewEachTime) {
    int openings = 0;
    for (int click = 0; click < 2; ++click) {
        // The click returns only once the modal window has closed, so the check is queued
        // beforehand and runs inside that window's event loop.
        QTimer::singleShot(0, [&openings] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            EXPECT_EQ(modal->objectName(), QStringLiteral("AboutWindow"));
            const QWidgetList windows = QApplication::topLevelWidgets();
            EXPECT_EQ(std::count_if(windows.begin(), windows.end(),
                                    [](QWidget* w) { return w->objectName() == "AboutWindow" && w->isVisible(); }),
                      1);
            ++openings;
            modal->close();
        });
        QTest::mouseClick(control<widgets::PictureButton>("超级按钮_联系我们"), Qt::LeftButton);
    }
    // A failed ASSERT leaves just the callback, so this count shows that both callbacks got past
    // theirs.
    EXPECT_EQ(openings, 2);
}

} // namespace
