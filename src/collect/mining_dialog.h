#pragma once

#include "collect/demand_map_dialog.h"
#include "collect/export_file.h"
#include "collect/keyword_graph_dialog.h"
#include "collect/keyword_import.h"
#include "collect/mining_results.h"
#include "runners/mining_runner.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableView;

namespace roots {
class WordBook;
}

namespace collect {

class ReportFile;
class RootsPanel;

// 挖掘长尾词: seeds one per line (typed, pasted or imported), depth, keyword limit and pause; 开始, 暂停/继续, 停止
// and 继续上次的挖掘; progress; the keywords mined in a table that sorts and filters, with copy, CSV export,
// 需求地图… and 需求图谱…; 导出报告… of the whole run.
// Closing the dialog stops the run at once, and the run stays resumable; minimising it does not.
class MiningDialog : public QDialog {
    Q_OBJECT

public:
    // The keywords' rows, and the groups' (分组汇总).
    using ExportTable =
        std::function<void(const QList<QStringList>& rows, const QList<QStringList>& groups, ExportFormat format)>;
    // Where runs are kept, asked before each run; nullptr when the history is off.
    using JournalSource = std::function<MiningJournal*()>;
    // What a keyword's search found, for the history when no journal keeps the run.
    using RecordFindings = std::function<void(const search::Findings&)>;
    using Confirm = std::function<bool(const QString& question)>;

    MiningDialog(search::SearchThread::Search search, JournalSource journal, RecordFindings record,
                 ExportTable export_table, KeywordImport keyword_import, Confirm confirm,
                 DemandMapDialog::Actions map_actions, roots::WordBook& book, QWidget* parent);

    void set_seeds(const QString& seeds);
    MiningRunner& runner() { return runner_; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    QLayout* build_settings();
    QLayout* build_buttons();
    void connect_controls();
    void start();
    void resume_last();
    void toggle_pause();
    void import_seeds();
    MiningJournal* journal_for_run();
    void show_done(const MinedKeyword& mined);
    void show_failed(const QueuedKeyword& keyword, const search::SearchFailure& failure, bool retrying);
    void show_finished(bool completed);
    void show_progress();
    void add_rows_from(std::size_t first);
    // Reads the kept run, to be offered for resuming, unless a run is under way.
    void refresh_resumable();
    void show_resumable(std::optional<MiningState> run);
    void set_running(bool running);
    // In the table's order, without those holding a negative word.
    std::vector<const MinedKeyword*> shown_keywords() const;
    void export_shown(ExportFormat format);
    void mark_rows();
    void copy_rows(bool selected_only);
    // 需求地图 of the selected keywords, or of every one shown: the whole run as filtered.
    void show_demand_map();
    // The run's settings and every keyword it found but those holding a negative word, opportunities first; then
    // each group's keywords.
    void export_report();
    // 需求图谱 of the whole run, the roots or groups chosen in the 词根 panel highlighted; a click on a node selects
    // its row, the row chosen marks its node. Asked again while open, it lays out the run as it is now.
    void show_keyword_graph();

    MiningRunner runner_;
    JournalSource journal_source_;
    RecordFindings record_;
    ExportTable export_table_;
    KeywordImport keyword_import_;
    Confirm confirm_;
    DemandMapDialog::Actions map_actions_;
    roots::WordBook& book_;
    MiningResults results_;
    std::size_t rows_shown_ = 0; // keywords of the run already in the table
    std::optional<MiningState> last_run_;
    int kept_run_reads_ = 0;
    QTimer progress_pacer_;
    QPlainTextEdit* seeds_ = nullptr;
    QPushButton* import_ = nullptr;
    QSpinBox* depth_ = nullptr;
    QSpinBox* keyword_limit_ = nullptr;
    QSpinBox* pause_seconds_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* pause_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* resume_last_ = nullptr;
    QLabel* progress_ = nullptr;
    QLabel* notice_ = nullptr;
    QLabel* failures_ = nullptr;
    QCheckBox* only_opportunities_ = nullptr;
    QTableView* table_ = nullptr;
    RootsPanel* roots_ = nullptr;
    QPushButton* copy_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* export_xlsx_ = nullptr;
    QPushButton* demand_map_ = nullptr;
    QPushButton* report_ = nullptr;
    ReportFile* report_file_ = nullptr;
    QPushButton* keyword_graph_ = nullptr;
    QPointer<KeywordGraphDialog> graph_;
};

} // namespace collect
