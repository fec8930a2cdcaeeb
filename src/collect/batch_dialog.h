#pragma once

#include "collect/demand_map_dialog.h"
#include "collect/export_file.h"
#include "collect/keyword_import.h"
#include "runners/keyword_batch.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace roots {
class WordBook;
}

namespace collect {

class CaptionedProgressBar;
class ReportFile;
class RootsPanel;

// 批量采集: keywords one per line (typed, pasted or imported from a file with 导入…), the pause between them,
// 开始 and 停止, progress and counts, a row per keyword searched (失败 with the reason for a search that failed), and
// the export of what the batch found; 需求地图… of the selected keywords found, or of all of them; 导出报告… of
// the keywords the table shows, and of each group among them. Closing the dialog
// stops the batch at once; minimising it does not.
class BatchDialog : public QDialog {
    Q_OBJECT

public:
    // The rows of the keywords found, as the table shows them, and the groups' (分组汇总).
    using ExportRecords =
        std::function<void(const QList<QStringList>& rows, const QList<QStringList>& groups, ExportFormat format)>;
    // What a keyword's search found, for the history; not called for a search that failed.
    using RecordFindings = std::function<void(const search::Findings&)>;

    BatchDialog(search::SearchThread::Search search, RecordFindings record, ExportRecords export_records,
                KeywordImport keyword_import, DemandMapDialog::Actions map_actions, roots::WordBook& book,
                QWidget* parent);

    KeywordBatch& batch() { return batch_; }
    // Puts the keywords in the list in place of what it held and starts the batch; a batch under way goes on
    // instead.
    void collect(const QStringList& keywords);

    void done(int result) override;

private:
    void build();
    void start();
    void import_keywords();
    void show_starting(int number, const QString& keyword);
    void show_done(const search::SearchOutcome& outcome);
    void show_finished(bool completed);
    void show_progress(int number, const QString& keyword);
    void show_latest_progress();
    bool progress_due();
    void show_held_back_progress();
    void add_rows();
    void set_running(bool running);
    void mark_rows();
    // The keywords found, as the table shows them, each with its group: what the exports and the report take.
    struct ShownKeywords {
        std::vector<search::Findings> found;
        QStringList groups;
    };
    ShownKeywords shown_keywords();
    void export_shown(ExportFormat format);
    void show_demand_map();
    void export_report();

    KeywordBatch batch_;
    RecordFindings record_;
    ExportRecords export_records_;
    KeywordImport keyword_import_;
    DemandMapDialog::Actions map_actions_;
    std::size_t rows_shown_ = 0;
    QPlainTextEdit* keyword_lines_ = nullptr;
    QPushButton* import_ = nullptr;
    QSpinBox* pause_seconds_ = nullptr;
    CaptionedProgressBar* progress_ = nullptr;
    QLabel* counts_ = nullptr;
    QTableWidget* results_ = nullptr;
    RootsPanel* roots_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* export_ = nullptr;
    QPushButton* export_xlsx_ = nullptr;
    QPushButton* demand_map_ = nullptr;
    QPushButton* report_ = nullptr;
    ReportFile* report_file_ = nullptr;
    QTimer progress_pacer_;
    bool progress_held_back_ = false;
};

} // namespace collect
