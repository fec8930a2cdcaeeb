#pragma once

#include "app/main_window.h"
#include "keyword_service_stub.h"
#include "publisher/qq_contact.h"
#include "recording_hooks.h"
#include "window_reading.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// A main window whose keyword service is a loopback stub, whose messages are recorded, not shown, whose file
// choosers answer chosen_export_path and chosen_keyword_file, whose questions answer confirm_answer and whose
// history database is history_path, a file in a temporary folder until a test points it elsewhere before the
// first search, unless kept_choice names a team's server.
class WindowTest : public testing::Test {
protected:
    WindowTest() {
        app::AppSettings settings;
        settings.product_title = QStringLiteral("测试标题");
        settings.keyword_service_host = service.host();
        settings.publisher.support_qq_caption = "12345";
        settings.publisher.support_qq_1 = "111";
        settings.publisher.support_qq_2 = "222";
        app::MainWindow::Hooks hooks = recording_hooks(messages);
        hooks.choose_export_file = [this](const QString& proposed_path) {
            proposed_export_paths.push_back(proposed_path);
            return chosen_export_path;
        };
        hooks.choose_keyword_file = [this] { return chosen_keyword_file; };
        hooks.confirm = [this](const QString& question) {
            questions.push_back(question);
            return confirm_answer;
        };
        hooks.history_database = [this] { return history_path; };
        hooks.saved_history_choice = [this] { return kept_choice; };
        hooks.keep_history_choice = [this](const app::HistoryChoice& choice) { kept_choice = choice; };
        window = std::make_unique<app::MainWindow>(settings, qq_contact, std::move(hooks));
    }

    template <typename Control> Control* control(const char* name) const {
        return find_control<Control>(window.get(), name);
    }

    QStringList entries(const char* list_name) const { return list_entries(window.get(), list_name); }

    QStringList row(int index) const { return results_row(window.get(), index); }

    int row_count() const { return control<QTableWidget>("超级列表框1")->rowCount(); }

    void type_keyword(const QString& keyword) { control<QLineEdit>("编辑框1")->setText(keyword); }

    void click(const char* button_name) { QTest::mouseClick(control<QPushButton>(button_name), Qt::LeftButton); }

    KeywordServiceStub service;
    publisher::QqContact qq_contact{"http://127.0.0.1:1"};
    QStringList messages;
    QStringList proposed_export_paths;
    QString chosen_export_path;  // empty: the user cancels the file chooser
    QString chosen_keyword_file; // likewise
    QStringList questions;
    bool confirm_answer = true;
    QTemporaryDir data_folder;
    QString history_path = data_folder.filePath(QStringLiteral("history.sqlite"));
    app::HistoryChoice kept_choice; // where the history lives, as the settings keep it
    std::unique_ptr<app::MainWindow> window;
};
