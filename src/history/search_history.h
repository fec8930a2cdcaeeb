#pragma once

#include "collect/export_file.h"
#include "history/history_dialog_opener.h"
#include "history/history_menu.h"
#include "history/keyword_demand_map.h"
#include "history/location_in_use.h"
#include "history/mining_journals.h"
#include "history/search_recorder.h"
#include "history/watched_keywords.h"
#include "store/in_use_marker.h"
#include "store/record_writer.h"
#include "store/store_failure.h"
#include "store/team_server.h"
#include "values/findings.h"
#include "values/mining_journal.h"
#include "window_search/search_context.h"
#include "word_book/word_book.h"

#include <QString>

#include <functional>
#include <optional>

class QMenu;
class QWidget;

namespace history {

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
// the day) and opens 历史与趋势. Each of its parts does one thing: SearchRecorder writes the searches,
// WatchedKeywords reads and changes the watch list, HistoryDialogOpener opens the dialog, KeywordDemandMap a
// keyword's demand map, MiningJournals keeps the mining runs, word_lists_in_history the word book's lists, and
// HistoryMenu puts them in the results view's menu.
// The records, the watch list, the dialog and the word lists are read and written on threads of their own, so that
// the window never waits for the disk or a team's server. Here the parts share where the history is, the in-use
// marker of this instance, and whether the history is on: any failure of any of them turns the history off for the
// rest of the run with one message, and the searches go on; a team's server that is only away turns nothing off:
// its records wait in the local queue, and the menu says so. A record the server cannot take is told once.
class SearchHistory {
public:
    SearchHistory(HistoryHooks hooks, QWidget* window);
    ~SearchHistory();

    void record(const search::Findings& found);
    // For a team's server: sends now what earlier programs left waiting for it, and takes in what the user's other
    // queue files hold for it, rather than at the first search; server_wait() then also counts what waits for other
    // servers. Nothing for the file, which is opened at the first search.
    void send_waiting();
    // The history's entries in the results view's context menu (HistoryMenu).
    void add_menu_actions(QMenu& menu, const QString& row_keyword);
    void set_watched(const QString& keyword, bool watched);
    // Hands the watched keywords without a search of today to collect_keywords, once today's searches so far are
    // written; says so when there are none.
    void collect_watched();
    void open_dialog(const QString& keyword);
    // 需求地图 of the keyword's latest search that found regions, once the searches so far are written.
    void open_demand_map(const QString& keyword);
    // Returns once every search so far, a mining run's too, is written (for a team's server: in the local queue file,
    // whatever the server does; what waits is sent from the next search on, or by the next start), and a failure is
    // reported now rather than when the window next handles its events.
    void finish_recording();
    // Leaves the history used so far, its searches written or queued, and uses the place `place` names now, with
    // the history on again. A mining run under way goes on recording where it began; without one, what the mining
    // runs used there (connections, a thread for a server) is released now.
    void reopen(bool mining_under_way);
    // What waits for a team's server; nothing for the file, or before the first search.
    std::optional<RecordWriter::ServerWait> server_wait();

    // Where long-tail mining keeps its runs, in the same file; nullptr once the history is off.
    collect::MiningJournal* mining_journal();

    // Where the word lists are kept: the same file, through connections of the book's thread. A list that cannot
    // be kept still holds for this run.
    roots::WordBook::Keeping word_list_keeping();
    // The word lists and segmenter of the dialog's 词根 tab.
    void use_word_book(roots::WordBook& book) { dialog_.use_word_book(book); }

    bool is_off() const { return off_; }
    HistoryDialog* dialog() const { return dialog_.dialog(); }

private:
    const HistoryLocation& location() { return location_.get(); }
    void mark_in_use() { in_use_marker_.mark_in_use(location()); }
    // What a part calls when the history has failed.
    std::function<void(const Failure& failure)> turning_off();
    HistoryMenu::Source menu_source();
    void show_written_records();
    // Closes every connection of ours, then moves a corrupt file aside when no other instance uses it.
    void turn_off(Failure failure);

    HistoryHooks hooks_;
    LocationInUse location_;
    bool off_ = false;
    InUseMarker in_use_marker_;
    SearchRecorder recorder_;
    MiningJournals mining_;
    HistoryDialogOpener dialog_;
    HistoryMenu menu_;
    // Last: their jobs end before the members they reach.
    KeywordDemandMap demand_map_;
    WatchedKeywords watched_;
};

} // namespace history
