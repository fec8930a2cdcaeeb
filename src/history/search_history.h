#pragma once

#include "collect/export_file.h"
#include "history/history_jobs.h"
#include "store/record_writer.h"
#include "store/store_failure.h"
#include "store/team_server.h"
#include "values/findings.h"
#include "values/mining_journal.h"
#include "window_search/search_context.h"
#include "word_book/word_book.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QWidget;

namespace history {

class HistoryDialog;
class InstanceMark;
class MiningRecords;
class Store;

struct HistoryHooks {
    // The history file, or a team's server: asked at the first use, and again by reopen().
    std::function<HistoryLocation()> place;
    search::ShowMessage show_message;
    std::function<bool(const QString& question)> confirm;
    collect::ChooseExportFile choose_export_file;
    // Runs the keywords as a batch in the window (采集关注的关键字).
    std::function<void(const QStringList& keywords)> collect_keywords;
};

// The window's history: records every search (one that found no data only as a watched keyword's collection of
// the day) and opens 历史与趋势. Records are written on a thread of their own (RecordWriter), the watch list read
// and changed on another (HistoryJobs), and the dialog reads through a connection of its own on a thread of its
// own, so that the window never waits for the disk or a team's server. Any failure of any of them turns the history
// off for the rest of the run with one message, and the searches go on; a team's server that is only away turns
// nothing off: its records wait in the local queue, and the menu says so.
class SearchHistory {
public:
    SearchHistory(HistoryHooks hooks, QWidget* window);
    ~SearchHistory();

    void record(const search::Findings& found);
    // Adds 历史与趋势… and, for a row's keyword, 查看「关键字」的趋势 and 关注「关键字」 (取消关注「关键字」 when it is
    // watched) to the results view's context menu, then 采集关注的关键字; for a team's server, how many searches
    // wait for it. The watch entry shows the watch list as last read, and follows a newer reading while the menu
    // is open.
    void add_menu_actions(QMenu& menu, const QString& row_keyword);
    void set_watched(const QString& keyword, bool watched);
    // Hands the watched keywords without a search of today to collect_keywords, once today's searches so far are
    // written; says so when there are none.
    void collect_watched();
    void open_dialog(const QString& keyword);
    // For the file: returns once every search so far is written, and a failure is reported now rather than when
    // the window next handles its events. For a team's server it returns at once: searches are kept on the
    // writer's thread, and sent there when the server answers.
    void finish_recording();
    // Leaves the history used so far, its searches written or queued, and uses the place `place` names now, with
    // the history on again. A mining run under way goes on recording where it began.
    void reopen();
    // What waits for a team's server; nothing for the file, or before the first search.
    std::optional<RecordWriter::ServerWait> server_wait();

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
    struct SharedLocation;

    bool on_server() { return std::holds_alternative<Server>(place()); }
    // Asked of the hooks at the first use.
    const HistoryLocation& place();
    RecordWriter& writer();
    void on_written();
    // Posts `news` to the window's thread unless news under the same flag is still on its way.
    void post_unless_pending(std::atomic<bool>& posted, std::function<void()> news);
    // Tells other instances that this one uses the file, before its first connection.
    void mark_in_use();
    std::shared_ptr<Store> reader();
    void add_watch_action(QMenu& menu, const QString& row_keyword);
    void add_waiting_line(QMenu& menu);
    // Reads the watch list on the jobs' thread, then shows it in the watch entry if its menu is still open.
    void read_watched();
    void show_watched(QAction* action, const QString& keyword);
    // A job's failure, on the window's thread: a team's server away is said, anything else turns the history off.
    void job_failed(const Failure& failure);
    void show_dialog(const QString& keyword);
    // Closes the dialog and the window's own connection.
    void close_readers();
    // Closes every connection of ours, then moves a corrupt file aside when no other instance uses it.
    void turn_off(Failure failure);

    HistoryHooks hooks_;
    QWidget* window_;
    // Read by the word book's thread too.
    std::shared_ptr<SharedLocation> location_;
    bool off_ = false;
    std::atomic<bool> wake_posted_{false};
    std::atomic<bool> reload_posted_{false};
    // Where the writer's news is handled on the window's thread; destroyed after the writer has stopped, it takes
    // news still on its way with it.
    QObject on_window_thread_;
    std::unique_ptr<InstanceMark> mark_;
    // Shared with jobs that wait for it.
    std::shared_ptr<RecordWriter> writer_;
    std::shared_ptr<Store> reader_;
    std::unique_ptr<MiningRecords> mining_;
    // Journals of places left while a run may still hold them.
    std::vector<std::unique_ptr<MiningRecords>> left_journals_;
    QPointer<HistoryDialog> dialog_;
    roots::WordBook* word_book_ = nullptr;
    std::optional<QSet<QString>> watched_;
    bool reading_watched_ = false;
    QPointer<QAction> watch_action_; // of the menu open now, if any
    QString watch_action_keyword_;
    // Last: its thread ends, with what it still had to do, before the members its jobs reach.
    HistoryJobs jobs_;
};

} // namespace history
