#include "app/chinese_translations.h"
#include "app/choose_export_file.h"
#include "app/show_message.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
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
    app::show_message(text);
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

// The save dialog of an export says what is saved, by the proposed file's suffix: a picture is not offered as a CSV.
TEST(ChooseExportFile, TheSaveDialogNamesTheKindOfFileProposed) {
    const struct {
        const char* proposed;
        const char* title;
        const char* filter;
    } cases[] = {
        {"/tmp/创业.csv", "导出为CSV文件", "CSV 文件 (*.csv)"},
        {"/tmp/创业.xlsx", "导出为Excel文件", "Excel 工作簿 (*.xlsx)"},
        {"/tmp/创业_报告.html", "导出报告", "网页文件 (*.html)"},
        {"/tmp/需求地图.png", "导出为PNG图片", "PNG 图片 (*.png)"},
        {"/tmp/趋势对比.SVG", "导出为SVG图片", "SVG 图片 (*.svg)"},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.proposed);
        QString title;
        QStringList filters;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            poll.stop();
            title = dialog->windowTitle();
            filters = dialog->nameFilters();
            dialog->reject();
        });
        poll.start(10);
        EXPECT_EQ(app::choose_export_file(QString::fromUtf8(one.proposed)), QString());
        EXPECT_EQ(title, QString::fromUtf8(one.title));
        EXPECT_EQ(filters, QStringList{QString::fromUtf8(one.filter)});
    }
}

// Qt's own dialogs and context menus take their texts from these translations.
TEST(ChineseTranslations, TurnQtsStandardTextsChinese) {
    ASSERT_TRUE(app::install_chinese_translations(*QCoreApplication::instance()));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
    EXPECT_EQ(QCoreApplication::translate("QLineEdit", "Select All"), QStringLiteral("全选"));
    // Leave the other tests of this program with Qt's own texts.
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>())
        delete translator;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
}

} // namespace
