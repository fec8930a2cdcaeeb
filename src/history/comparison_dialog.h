#pragma once

#include "collect/export_file.h"
#include "store/store_failure.h"
#include "trends/comparison.h"
#include "window_search/search_context.h"

#include <QDialog>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace history {

class ComparisonChart;
class Reader;

// 趋势对比: the series typed in 对比 (`创业, 加盟+连锁`) or given, or the watch list (对比关注的关键字), side by side
// on one chart, with the measure, absolute or indexed values, a logarithmic axis and the range to choose; 查看数据 (the
// table behind the chart, for the keyboard and screen readers), exports as PNG, SVG, CSV and workbook, and 导出报告…
// (the chart and its table in one HTML file, written on the reader). The days
// are read on the history dialog's reader, off the window's thread; choosing a measure or a range only lays out
// again what was read.
class ComparisonDialog : public QDialog {
    Q_OBJECT

public:
    struct Actions {
        collect::ChooseExportFile choose_export_file;
        search::ShowMessage show_message;
        // A read failed; the history dialog says so as for its own reads.
        std::function<void(const Failure& failure)> read_failed;
    };

    // `keywords` each a series of its own; `member`'s records alone when given (on a team's server).
    ComparisonDialog(std::shared_ptr<Reader> reader, const QString& member, Actions actions,
                     const QStringList& keywords, QWidget* parent);

    // Reads and shows the comparison of `text`, as if typed in 对比.
    void compare_text(const QString& text);
    void compare_watch_list();
    // Reads and shows `parsed`, its text put in 对比.
    void compare_series(trends::ParsedComparison parsed);

    const ComparisonChart& chart() const { return *chart_; }
    trends::ComparisonOptions options() const;
    // What the status line says: what is read, what was left out, which keywords the history lacks.
    QString status() const;

private:
    void make_controls();
    void lay_out();
    void connect_controls();
    void redraw();
    void show_status(const QString& reading = {});
    void fill_data();
    void export_picture(const QString& suffix);
    void export_table(collect::ExportFormat format);
    void export_report();
    QString chosen_path(const QString& suffix) const;

    std::shared_ptr<Reader> reader_;
    QString member_;
    Actions actions_;
    // The latest read asked for: an answer of an earlier one is dropped.
    int latest_read_ = 0;
    std::vector<trends::SeriesSpec> series_;
    QStringList left_out_;
    trends::KeywordDays days_;
    QLineEdit* text_ = nullptr;
    QPushButton* compare_ = nullptr;
    QPushButton* watch_list_ = nullptr;
    QComboBox* measure_ = nullptr;
    QComboBox* scale_ = nullptr;
    QCheckBox* log_axis_ = nullptr;
    QComboBox* range_ = nullptr;
    QDateEdit* from_ = nullptr;
    QDateEdit* to_ = nullptr;
    QLabel* status_ = nullptr;
    ComparisonChart* chart_ = nullptr;
    QPushButton* show_data_ = nullptr;
    QStandardItemModel* data_model_ = nullptr;
    QTableView* data_ = nullptr;
    QPushButton* export_png_ = nullptr;
    QPushButton* export_svg_ = nullptr;
    QPushButton* export_csv_ = nullptr;
    QPushButton* export_xlsx_ = nullptr;
    QPushButton* export_report_ = nullptr;
    QPushButton* close_ = nullptr;
};

} // namespace history
