/*
 * Gives tests a main window wired to a local keyword service, with helpers that act on its
 * controls and read them back by object name. A test types a keyword, clicks a button, then looks
 * at rows, list entries or the messages recorded through the window's hook.
 */
#pragma once

#include "keyword_service_stub.h"
#include "main_window.h"
#include "qq_contact.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A main window whose keyword service is a loopback stub and whose messages are recorded, not shown.
class WindowTest : public testing::Test {
protected:
    // The members below are already constructed when this body runs, so the stub's host is known
    // before the window is made.
    WindowTest() {
        AppSettings settings;
        settings.product_title = QStringLiteral("测试标题");
        settings.keyword_service_host = service.host();
        settings.publisher.support_qq_caption = "12345";
        MainWindow::Hooks hooks;
        hooks.show_message = [this](const QString& text) { messages.push_back(text); };
        window = std::make_unique<MainWindow>(settings, qq_contact, std::move(hooks));
    }

    // Both the type and the name must match. A miss records a failure and returns null, which the
    // helpers below use unchecked, so pass them only names that exist.
    template <typename Control> Control* control(const char* name) const {
        auto* found = window->findChild<Control*>(QString::fromUtf8(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    QStringList entries(const char* list_name) const {
        QStringList texts;
        const QListWidget* list = control<QListWidget>(list_name);
        for (int i = 0; i < list->count(); ++i)
            texts << list->item(i)->text();
        return texts;
    }

    QStringList row(int index) const {
        QStringList texts;
        const QTableWidget* results = control<QTableWidget>("超级列表框1");
        for (int column = 0; column < results->columnCount(); ++column) {
            // A cell without an item gives an empty string, so the result has one entry per column
            // and positions stay aligned.
            const QTableWidgetItem* item = results->item(index, column);
            texts << (item ? item->text() : QString());
        }
        return texts;
    }

    int row_count() const { return control<QTableWidget>("超级列表框1")->rowCount(); }

    void type_keyword(const QString& keyword) { control<QLineEdit>("编辑框1")->setText(keyword); }

    void click(const char* button_name) { QTest::mouseClick(control<QPushButton>(button_name), Qt::LeftButton); }

    KeywordServiceStub service;
    publisher::QqContact qq_contact{"http://127.0.0.1:1"};
    QStringList messages;
    // Declared last so that it is destroyed first, while the service, the contact and the message
    // list its hook writes to still exist.
    std::unique_ptr<MainWindow> window;
};
