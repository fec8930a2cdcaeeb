#pragma once

#include "collect/keyword_batch.h"
#include "collect/keyword_import.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace collect {

class CaptionedProgressBar;

// 批量采集: keywords one per line (typed, pasted or imported from a file with 导入…), the pause between them,
// 开始 and 停止, progress and counts, and the export of what the batch kept. Hiding or closing the dialog stops
// the batch after the search under way.
class BatchDialog : public QDialog {
    Q_OBJECT

public:
    using ExportRecords = std::function<void(const std::vector<search::Findings>&)>;

    BatchDialog(KeywordBatch::Search search, ExportRecords export_records, KeywordImport keyword_import,
                QWidget* parent);

    KeywordBatch& batch() { return batch_; }
    // Puts the keywords in the list in place of what it held and starts the batch; a batch under way goes on
    // instead.
    void collect(const QStringList& keywords);

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void build();
    void start();
    void import_keywords();
    void show_starting(int number, const QString& keyword);
    void show_done();
    void show_finished(bool completed);
    void show_progress(int number, const QString& keyword);
    void show_latest_progress();
    bool progress_due();
    void show_held_back_progress();
    void set_running(bool running);

    KeywordBatch batch_;
    ExportRecords export_records_;
    KeywordImport keyword_import_;
    QPlainTextEdit* keyword_lines_ = nullptr;
    QPushButton* import_ = nullptr;
    QSpinBox* pause_seconds_ = nullptr;
    CaptionedProgressBar* progress_ = nullptr;
    QLabel* counts_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* export_ = nullptr;
    QTimer progress_pacer_;
    bool progress_held_back_ = false;
};

} // namespace collect
