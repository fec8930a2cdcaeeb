#include "chinese_translations.h"
#include "show_message.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

namespace {

struct SeenBox {
    QString caption;
    QString text;
    bool has_icon = true;
    QStringList buttons;
    bool button_icons = true;
};

// Reads the message box once it is up and dismisses it with its button, as a user would.
SeenBox show_and_dismiss(const QString& text) {
    SeenBox seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        seen = {box->windowTitle(), box->text(), !box->iconPixmap().isNull(), {}, false};
        for (QAbstractButton* button : box->buttons()) {
            seen.buttons << button->text();
            seen.button_icons = seen.button_icons || !button->icon().isNull();
        }
        box->buttons().front()->click();
    });
    poll.start(10);
    show_message(text);
    return seen;
}

TEST(ShowMessage, ShowsTheTextUnderItsCaptionWithOneChineseOkButtonAndNoIcon) {
    const SeenBox seen = show_and_dismiss(QStringLiteral("没有找到相关信息"));
    EXPECT_EQ(seen.caption, QStringLiteral("信息："));
    EXPECT_EQ(seen.text, QStringLiteral("没有找到相关信息"));
    EXPECT_FALSE(seen.has_icon);
    EXPECT_EQ(seen.buttons, QStringList{QStringLiteral("确定")});
    EXPECT_FALSE(seen.button_icons);
}

// Qt's own dialogs and context menus take their texts from these translations.
TEST(ChineseTranslations, TurnQtsStandardTextsChinese) {
    ASSERT_TRUE(install_chinese_translations(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "Select All"), QStringLiteral("全选"));
    // Leave the other tests of this program with Qt's own texts.
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>())
        delete translator;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

} // namespace
