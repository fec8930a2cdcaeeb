#pragma once

#include "collect/export_file.h"
#include "collect/mining_journal.h"
#include "history/store_failure.h"
#include "roots/word_book.h"
#include "search/findings.h"
#include "search/search_context.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QMenu;
class QWidget;

namespace history {

class HistoryDialog;
class InstanceMark;
class MiningRecords;
class RecordWriter;
class Store;

struct HistoryHooks {
    std::function<QString()> database_path;
    search::ShowMessage show_message;
    std::function<bool(const QString& question)> confirm;
    collect::ChooseExportFile choose_export_file;
    // Runs the keywords as a batch in the window (采集关注的关键字).
    std::function<void(const QStringList& keywords)> collect_keywords;
};

// The window's history: records every search (one that found no data only as a watched keyword's collection of
// the day) and opens 历史与趋势. Records are written on a
// thread of their own (RecordWriter); the dialog reads through a connection of its own on a thread of its own. Any
// failure of either turns the history off for the rest of the run with one message, and the searches go on.
class SearchHistory {
public:
    SearchHistory(HistoryHooks hooks, QWidget* window);
    ~SearchHistory();

    void record(const search::Findings& found);
    // Adds 历史与趋势… and, for a row's keyword, 查看「关键字」的趋势 and 关注「关键字」 (取消关注「关键字」 when it is
    // watched) to the results view's context menu, then 采集关注的关键字.
    void add_menu_actions(QMenu& menu, const QString& row_keyword);
    void set_watched(const QString& keyword, bool watched);
    // Hands the watched keywords without a search of today to collect_keywords; says so when there are none.
    void collect_watched();
    void open_dialog(const QString& keyword);
    // Returns once every search so far is written; a failure is reported now rather than when the window next
    // handles its events.
    void finish_recording();

    // Where long-tail mining keeps its runs, in the same file; nullptr once the history is off.
    collect::MiningJournal* mining_journal();

    // Where the word lists are kept: the same file, through connections of the book's thread. A list that cannot
    // be kept still holds for this run.
    roots::WordBook::Keeping word_list_keeping();
    // The word lists and segmenter of the dialog's 词根 tab.
    void use_word_book(roots::WordBook& book) { word_book_ = &book; }

    bool is_off() const { return off_; }
    HistoryDialog* dialog() const;

private:
    RecordWriter& writer();
    void on_written();
    // Posts `news` to the window's thread unless news under the same flag is still on its way.
    void post_once(std::atomic<bool>& posted, std::function<void()> news);
    // Tells other instances that this one uses the file, before its first connection.
    void mark_in_use();
    std::shared_ptr<Store> reader();
    // The rows of a read through the reader, or nothing when the history is off or the read failed.
    template <typename Rows> std::optional<Rows> read(const std::function<Outcome<Rows>(Store&)>& reading);
    void add_watch_action(QMenu& menu, const QString& row_keyword);
    void show_dialog(const QString& keyword);
    // Closes every connection of ours, then moves a corrupt file aside when no other instance uses it.
    void turn_off(Failure failure);

    HistoryHooks hooks_;
    QWidget* window_;
    bool off_ = false;
    std::atomic<bool> wake_posted_{false};
    std::atomic<bool> reload_posted_{false};
    // Where the writer's news is handled on the window's thread; destroyed after the writer has stopped, it takes
    // news still on its way with it.
    QObject on_window_thread_;
    std::unique_ptr<InstanceMark> mark_;
    std::unique_ptr<RecordWriter> writer_;
    std::shared_ptr<Store> reader_;
    std::unique_ptr<MiningRecords> mining_;
    QPointer<HistoryDialog> dialog_;
    roots::WordBook* word_book_ = nullptr;
};

} // namespace history
