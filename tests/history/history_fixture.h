#pragma once

#include "collect_fixture.h"
#include "history/history_dialog.h"
#include "history/search_history.h"
#include "store_fixture.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

// The search window after a search for 创业 that holds an opportunity, shown, with its history in history_path
// (a file in a temporary folder until a test points it elsewhere before the first search), the history's
// entries on the results view's menu, and the history finished when the window closes.
class HistoryTest : public CollectTest {
protected:
    HistoryTest();

    // Right-clicks the results view on `row` (or below the rows when -1) and chooses `action`; the menu's texts.
    QStringList use_results_menu(int row, const QString& action);
    // The results view's context menu with the enabled state of each entry, "+" or "-" before its text.
    QStringList results_menu_states(int row);
    // Waits until the results view's menu on `row` holds `entry` enabled (the watch entry follows the watch list,
    // read off the window's thread), then chooses it.
    void use_results_menu_once_enabled(int row, const QString& entry);
    history::HistoryDialog* dialog() const { return history->dialog(); }

    // Searches `keyword` with 按钮1 and waits for its row.
    void search(const QString& keyword);
    // Runs `meanwhile` while another program holds the history file in an exclusive transaction.
    void while_another_program_holds_the_file(const std::function<void()>& meanwhile);

    std::function<void()> after_message; // what showing a message does besides noting it: nothing by default
    QStringList questions;
    bool confirm_answer = true;
    QTemporaryDir data_folder;
    QString history_path = data_folder.filePath(QStringLiteral("history.sqlite"));
    std::optional<history::Server> team_server; // in place of the file when set before the first search
    std::unique_ptr<history::SearchHistory> history;
};
