#pragma once

#include "collect_fixture.h"
#include "history/history_dialog.h"
#include "history/search_history.h"
#include "history/search_record.h"

#include <QDateTime>

#include <utility>
#include <vector>

collect::KeywordRecord found(const QString& keyword, const QString& total, const QString& biz, const QString& verdict);

// Writes the records as searches made at the given times, through a connection of its own.
void store_searches(const QString& path, const std::vector<std::pair<QDateTime, collect::KeywordRecord>>& searches);

// Reads the history file through a connection of its own; every keyword's records when `keyword` is empty.
std::vector<history::SearchRecord> stored_records(const QString& path, const QString& keyword = {});

// The window after a search for 创业 that holds an opportunity, shown, with its history in history_path.
class HistoryTest : public CollectTest {
protected:
    HistoryTest() { window->show(); }

    // Right-clicks the results view on `row` (or below the rows when -1) and chooses `action`; the menu's texts.
    QStringList use_results_menu(int row, const QString& action);
    history::HistoryDialog* dialog() const;

    // Searches `keyword` with 按钮1 and waits for its row.
    void search(const QString& keyword);
};
