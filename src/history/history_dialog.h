#pragma once

#include "collect/export_file.h"
#include "store/history_store.h"
#include "store/search_record.h"
#include "store/store_failure.h"
#include "store/team_server.h"
#include "window_search/search_context.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;

namespace collect {
class RootsPanel;
}
namespace roots {
class WordBook;
}

namespace history {

class KeywordsModel;
class Reader;
class RecordsModel;
class TrendChart;

// 历史与趋势: the keywords with their number of records and last search, a filter over them, and for the
// selected keyword its trend chart and its records; export, deletion and clearing; 关注 and 取消关注 of the
// selected keyword, and 只看关注; 需求地图…, 需求图谱… and 导出报告… of the selected keyword; on a team's server,
// everyone's history or one person's. Everything is read and written on a reader's thread of the dialog's own, a page
// at a time, so that the window never waits for the history; the lists show what has arrived.
class HistoryDialog : public QDialog {
public:
    struct Actions {
        std::function<bool(const QString& question)> confirm;
        collect::ChooseExportFile choose_export_file;
        search::ShowMessage show_message;
        // A read or write failed for good; the dialog is of no further use. A server that is away is only shown.
        std::function<void(const Failure& failure)> store_failed;
        // The word lists and segmenter of the 词根 tab; without it the dialog has none.
        roots::WordBook* word_book = nullptr;
        // Keywords read at a time.
        int keyword_page_size = 200;
        int record_page_size = 20;
    };

    // Opens with `keyword` selected when the history at `place` holds it, through a connection of its own.
    HistoryDialog(HistoryLocation place, Actions actions, const QString& keyword, QWidget* parent);
    ~HistoryDialog() override;

    // Lists the keywords again, keeping the selection.
    void reload();
    // Clears the filter and selects `keyword` when the history holds it.
    void select_keyword(const QString& keyword);
    QString selected_keyword() const;
    // 需求地图 of the keyword's latest search that found regions, beside this dialog; says so when none did.
    void open_demand_map(const QString& keyword);
    // 需求地图…: the keywords selected summed when several are; with roots chosen in 词根与分组, the keywords the list
    // shows summed; else the shown keyword's map.
    void open_chosen_demand_map();
    // The keywords selected, in the list's order.
    QStringList selected_keywords() const;
    // 趋势对比 of `keywords` (趋势对比… gives those selected, Ctrl and Shift choosing several), each a series, beside
    // this dialog, read on this dialog's reader.
    void open_comparison(const QStringList& keywords);
    // Asks where, then writes the report of the keyword's latest search on the reader's thread.
    void export_report(const QString& keyword);
    // 导出报告…: the keywords selected when several are, or those the roots chosen leave in the list, as one section of
    // their latest searches; else the shown keyword's report.
    void export_chosen_report();
    // 需求图谱 of the keyword's latest search that listed keywords (else its latest), its similar and exact keywords
    // around it with the figures of their own latest searches; a click on one selects it in the list.
    void open_keyword_graph(const QString& keyword);
    // Ends the dialog's connection at once: the history is being turned off.
    void stop_reading();

private:
    // A read of the keyword list: where the wanted keyword is among those the filters keep, the pages to show
    // first, and how many there are when the first page tells (else counted next, so that the list shows
    // without waiting for a count of every keyword).
    struct ListAnswer {
        bool superseded = false;
        int count = -1;
        int row = -1;
        std::map<int, std::vector<KeywordSummary>> pages;
    };

    void make_controls();
    void open_summed_demand_map(const QStringList& keywords, const QString& title);
    void export_set_report(const QStringList& keywords, const QString& title);
    // Roots chosen in 词根与分组 filter the list.
    bool roots_narrow_the_list() const;
    // What 需求地图… and 导出报告… take together, and what to call it: the keywords selected when several are, else
    // those the chosen roots leave in the list, in its order; none when neither.
    struct KeywordSet {
        QStringList keywords;
        QString name; // 选中的 3 个关键字
    };
    std::optional<KeywordSet> chosen_keyword_set() const;
    void lay_out();
    void connect_controls();
    KeywordQuery query() const;
    QString chosen_member() const;
    // Asks for the keyword list as the filters say, with the shown keyword's place; `show_again` reads the shown
    // keyword's records and trend again too.
    void read_keywords(bool show_again);
    void show_list(int read, const KeywordQuery& asked, const ListAnswer& answer, bool show_again);
    void read_page(int page);
    void read_count();
    // The whole list with each keyword's figures, for the 词根 tab, read when the tab is first shown.
    void read_whole_list();
    // Who this connection is in the team, and who recorded.
    void read_members();
    static QString shown_name(const Member& member);
    QString removal_member() const;
    bool may_remove() const;
    // Enables deletion and clearing as far as the server allows them, and names whose records clearing takes.
    void show_removal_rights();
    // Selects the row without a signal, or none.
    void select_quietly(int row);
    void apply_filter();
    void apply_roots();
    void show_selected();
    void show_trend();
    void export_records(const QString& keyword, const QString& name);
    void write(std::function<WriteResult(Store&)> writing);
    void delete_keyword();
    void toggle_watch();
    void show_watch_state();
    void clear_history();
    // Counts what deleting the keyword's records (every keyword's when empty) of the member (everyone's when
    // empty) takes, asks, and deletes what it counted.
    void remove_asking(const QString& keyword, const QString& member);
    QString removal_question(const Removal& removal) const;
    // Takes note of a read's answer: a server away is shown above the lists, which keep what they show; any
    // other failure is the history's end. True when the read gave its rows.
    bool answered(const Failure* failure);
    void fail(const Failure& failure);

    std::shared_ptr<Reader> reader_;
    // Set as the dialog goes: the reader's jobs under way give up what nobody waits for.
    std::shared_ptr<std::atomic<bool>> closing_ = std::make_shared<std::atomic<bool>>(false);
    Actions actions_;
    bool failed_ = false;
    // Known once read: until then nothing is offered for deletion.
    std::optional<TeamRights> rights_;
    // The latest keyword list asked for: a read begun for an older filter gives no answer, and an answer of one is
    // dropped.
    std::shared_ptr<std::atomic<int>> latest_list_ = std::make_shared<std::atomic<int>>(0);
    // The read whose list is shown, and its query: the pages a view reaches are of that list.
    int listed_read_ = 0;
    KeywordQuery listed_query_;
    int trend_read_ = 0;
    // Counting waits for a pause in the typing: a count behind each keystroke would hold up the next one's page.
    QTimer* count_pacer_ = nullptr;
    QLabel* status_ = nullptr;
    QComboBox* person_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QCheckBox* watched_only_ = nullptr;
    KeywordsModel* keywords_model_ = nullptr;
    QTableView* keywords_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    collect::RootsPanel* roots_ = nullptr;
    // Once the 词根 tab has been shown, the list is read whole and filtered here.
    bool whole_list_ = false;
    TrendChart* chart_ = nullptr;
    RecordsModel* records_model_ = nullptr;
    QTableView* records_view_ = nullptr;
    QPushButton* export_keyword_ = nullptr;
    QPushButton* export_all_ = nullptr;
    QPushButton* delete_keyword_ = nullptr;
    QPushButton* watch_ = nullptr;
    QPushButton* demand_map_ = nullptr;
    QPushButton* compare_ = nullptr;
    QPushButton* report_ = nullptr;
    QPushButton* keyword_graph_ = nullptr;
    QPushButton* clear_all_ = nullptr;
    QPushButton* close_ = nullptr;
    QString shown_keyword_;
};

} // namespace history
