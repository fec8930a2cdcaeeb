#pragma once

#include "file_bytes.h"
#include "keyword_service_stub.h"
#include "search_window.h"
#include "window_reading.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Runs the event loop until `condition` holds; false if it did not within the time limit. Qt's QTRY macros
// report to QTest, not to GoogleTest: a time-out there would end the test silently, as a pass.
bool wait_for(const std::function<bool()>& condition);

// Opens the context menu of `widget` as a right click at `position` would (for an item view, `widget` is its
// viewport), triggers the action with the text `action_text`, and returns the texts of the menu's actions,
// separators as empty texts.
QStringList use_context_menu(QWidget* widget, QPoint position, const QString& action_text);

QByteArray fixture_bytes(const char* name);

// A search window whose keyword service is a loopback stub, whose messages are recorded, not shown, whose file
// chooser answers chosen_export_path and whose completed searches go to `completed`.
class SearchWindowTest : public testing::Test {
protected:
    SearchWindowTest();

    template <typename Control> Control* control(const char* name) const {
        return find_control<Control>(window.get(), name);
    }
    QStringList entries(const char* list_name) const { return list_entries(window.get(), list_name); }
    QStringList row(int index) const { return results_row(window.get(), index); }
    int row_count() const { return control<QTableWidget>("超级列表框1")->rowCount(); }
    void type_keyword(const QString& keyword) { control<QLineEdit>("编辑框1")->setText(keyword); }
    void click(const char* button_name) { QTest::mouseClick(control<QPushButton>(button_name), Qt::LeftButton); }

    KeywordServiceStub service;
    QStringList messages;
    QStringList proposed_export_paths;
    QString chosen_export_path;  // empty: the user cancels the file chooser
    QString chosen_keyword_file; // likewise
    std::vector<search::Findings> completed;
    search::SearchCompleted also_completed; // hears each completed search after `completed`
    std::function<void()> closing;          // what the window does on closing, after stopping a batch
    std::unique_ptr<SearchWindow> window;
};

// The window after a search for 创业 that holds an opportunity: one row and all four lists filled.
class CollectTest : public SearchWindowTest {
protected:
    CollectTest();

    QByteArray clipboard_bytes() const;
};
