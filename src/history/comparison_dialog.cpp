/*
 * Runs the dialog that compares keywords' histories, from the typed text to chart, table and
 * exported files. A comparison is parsed into series_, its days are read through reader_ into
 * days_, and redraw() combines both with the chosen options and hands the result to the chart.
 * Table, status line and exports take their content from the chart, so they agree with what it
 * holds. Reads are numbered by latest_read_, and an answer is dropped when a newer read has begun
 * or the dialog is gone.
 */
#include "history/comparison_dialog.h"

#include "collect/report_file.h"
#include "history/comparison_chart.h"
#include "history/comparison_painting.h"
#include "history/comparison_reading.h"
#include "history/history_reports.h"
#include "store/history_reader.h"
#include "trends/comparison_svg.h"
#include "trends/comparison_table.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace history {

namespace {

// The ranges offered, in days; 0 for every day.
const std::vector<std::pair<const char*, int>> ranges{{"7 天", 7},   {"30 天", 30}, {"90 天", 90},
                                                      {"一年", 365}, {"全部", 0},   {"两个日期之间", -1}};
// Positions in the list above and, as the box is filled in its order, in range_ too. Moving or
// inserting a range means changing these two with it.
constexpr int whole_range = 4;
constexpr int between_dates = 5;

// One text serves both as the object name, by which the widget can be found, and as the name a
// screen reader speaks. The widget's own type is returned, so creating, naming and storing fit in
// one expression.
template <typename Widget> Widget* named(Widget* widget, const QString& name) {
    widget->setObjectName(name);
    widget->setAccessibleName(name);
    return widget;
}

QPushButton* button(QWidget* parent, const QString& text) {
    auto* made = named(new QPushButton(text, parent), text);
    // Push buttons in a QDialog are auto-default, so Enter in the text field would also press one
    // of them. Here Enter is left to the field's returnPressed.
    made->setAutoDefault(false);
    return made;
}

QComboBox* choice(QWidget* parent, const QString& name, const QStringList& items) {
    auto* box = named(new QComboBox(parent), name);
    box->addItems(items);
    return box;
}

QDateEdit* date_edit(QWidget* parent, const QString& name) {
    auto* edit = named(new QDateEdit(parent), name);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setDate(QDate::currentDate());
    return edit;
}

QLabel* label_for(QWidget* parent, const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// The order matters: the controls must exist before they are laid out and connected, and they get
// their first values before connecting, so none of these starts a redraw() while the chart is
// still missing. The first comparison comes last because it uses the finished dialog; with no
// keywords it ends in the prompt to enter some.
ComparisonDialog::ComparisonDialog(std::shared_ptr<Reader> reader, const QString& member, Actions actions,
                                   const QStringList& keywords, QWidget* parent)
    : QDialog(parent), reader_(std::move(reader)), member_(member), actions_(std::move(actions)) {
    setObjectName(QStringLiteral("趋势对比"));
    setWindowTitle(QStringLiteral("趋势对比"));
    make_controls();
    lay_out();
    connect_controls();
    resize(960, 640);
    compare_series(trends::keyword_series(keywords));
}

void ComparisonDialog::make_controls() {
    text_ = named(new QLineEdit(this), QStringLiteral("对比"));
    text_->setPlaceholderText(QStringLiteral("创业, 加盟+连锁（逗号分开各条线，加号把同义词加在一起）"));
    text_->setClearButtonEnabled(true);
    compare_ = button(this, QStringLiteral("对比"));
    watch_list_ = button(this, QStringLiteral("对比关注的关键字"));
    measure_ = choice(this, QStringLiteral("指标"),
                      {QStringLiteral("昨日查询数量"), QStringLiteral("明确需求数量"), QStringLiteral("明确需求占比")});
    scale_ = choice(this, QStringLiteral("数值"), {QStringLiteral("绝对值"), QStringLiteral("指数（首日 = 100）")});
    log_axis_ = named(new QCheckBox(QStringLiteral("对数坐标"), this), QStringLiteral("对数坐标"));
    QStringList range_names;
    for (const auto& [name, days] : ranges)
        range_names << QString::fromUtf8(name);
    range_ = choice(this, QStringLiteral("范围"), range_names);
    range_->setCurrentIndex(whole_range);
    from_ = date_edit(this, QStringLiteral("开始日期"));
    to_ = date_edit(this, QStringLiteral("结束日期"));
    status_ = named(new QLabel(this), QStringLiteral("对比状态"));
    status_->setWordWrap(true);
    chart_ = named(new ComparisonChart(this), QStringLiteral("趋势对比图"));
    show_data_ = button(this, QStringLiteral("查看数据"));
    // Checkable, so that it stays down while the table is shown and reports both changes through
    // toggled.
    show_data_->setCheckable(true);
    // A view does not own its model, so the dialog is made its parent and deletes it.
    data_model_ = new QStandardItemModel(this);
    data_ = named(new QTableView(this), QStringLiteral("对比数据"));
    data_->setModel(data_model_);
    data_->verticalHeader()->setVisible(false);
    data_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    data_->setSelectionBehavior(QAbstractItemView::SelectRows);
    data_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Hidden until asked for; a hidden widget takes no room in the layout, which leaves its share
    // to the chart.
    data_->hide();
    export_png_ = button(this, QStringLiteral("导出PNG…"));
    export_svg_ = button(this, QStringLiteral("导出SVG…"));
    export_csv_ = button(this, QStringLiteral("导出CSV…"));
    export_xlsx_ = button(this, QStringLiteral("导出工作簿…"));
    export_report_ = button(this, QStringLiteral("导出报告…"));
    close_ = button(this, QStringLiteral("关闭"));
}

void ComparisonDialog::lay_out() {
    auto* text_row = new QHBoxLayout;
    text_row->addWidget(label_for(this, QStringLiteral("对比："), text_));
    text_row->addWidget(text_, 1);
    text_row->addWidget(compare_);
    text_row->addWidget(watch_list_);
    auto* options_row = new QHBoxLayout;
    options_row->addWidget(label_for(this, QStringLiteral("指标："), measure_));
    options_row->addWidget(measure_);
    options_row->addWidget(label_for(this, QStringLiteral("数值："), scale_));
    options_row->addWidget(scale_);
    options_row->addWidget(log_axis_);
    options_row->addSpacing(12);
    options_row->addWidget(label_for(this, QStringLiteral("范围："), range_));
    options_row->addWidget(range_);
    options_row->addWidget(from_);
    options_row->addWidget(label_for(this, QStringLiteral("至"), to_));
    options_row->addWidget(to_);
    options_row->addStretch();
    auto* buttons = new QHBoxLayout;
    for (QPushButton* action : {show_data_, export_png_, export_svg_, export_csv_, export_xlsx_, export_report_})
        buttons->addWidget(action);
    buttons->addStretch();
    buttons->addWidget(close_);
    // Given the dialog as its parent, this becomes the dialog's layout, and the rows added to it
    // pass into its ownership.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(text_row);
    layout->addLayout(options_row);
    layout->addWidget(status_);
    // Once the table is shown, the two share the spare height 3 to 2.
    layout->addWidget(chart_, 3);
    layout->addWidget(data_, 2);
    layout->addLayout(buttons);
}

void ComparisonDialog::connect_controls() {
    connect(text_, &QLineEdit::returnPressed, this, [this] { compare_text(text_->text()); });
    connect(compare_, &QPushButton::clicked, this, [this] { compare_text(text_->text()); });
    connect(watch_list_, &QPushButton::clicked, this, &ComparisonDialog::compare_watch_list);
    for (QComboBox* box : {measure_, scale_})
        connect(box, &QComboBox::currentIndexChanged, this, &ComparisonDialog::redraw);
    connect(log_axis_, &QCheckBox::toggled, this, &ComparisonDialog::redraw);
    connect(range_, &QComboBox::currentIndexChanged, this, [this] {
        // Two dates begin as the range shown, to be narrowed from there.
        if (range_->currentIndex() == between_dates && chart_->comparison().first.isValid()) {
            // Without the blockers the first setDate() would run redraw() with just the start
            // moved. That gives the chart a new comparison, and the end date would then be taken
            // from that one. Blocked, both dates come from the range shown, and the redraw() below
            // runs once.
            const QSignalBlocker quiet_from(from_), quiet_to(to_);
            from_->setDate(chart_->comparison().first);
            to_->setDate(chart_->comparison().last);
        }
        redraw();
    });
    for (QDateEdit* edit : {from_, to_})
        connect(edit, &QDateEdit::dateChanged, this, &ComparisonDialog::redraw);
    connect(show_data_, &QPushButton::toggled, this, [this](bool shown) {
        data_->setVisible(shown);
        // Moves the keyboard to the table at once, so its rows can be read without tabbing there.
        if (shown)
            data_->setFocus();
    });
    connect(export_png_, &QPushButton::clicked, this, [this] { export_picture(QStringLiteral("png")); });
    connect(export_svg_, &QPushButton::clicked, this, [this] { export_picture(QStringLiteral("svg")); });
    connect(export_csv_, &QPushButton::clicked, this, [this] { export_table(collect::ExportFormat::csv); });
    connect(export_xlsx_, &QPushButton::clicked, this, [this] { export_table(collect::ExportFormat::xlsx); });
    connect(export_report_, &QPushButton::clicked, this, &ComparisonDialog::export_report);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
}

trends::ComparisonOptions ComparisonDialog::options() const {
    trends::ComparisonOptions options;
    // The choices are listed in the order of their enumerations.
    options.measure = trends::Measure(measure_->currentIndex());
    options.scale = trends::Scale(scale_->currentIndex());
    options.log_axis = log_axis_->isChecked();
    // The two dates are tested first, as their entry's -1 is a mark and no number of days. "30 天",
    // at index 1, gives the last 30 days; "全部" has 0 and leaves options.range at its default.
    const int range = range_->currentIndex();
    if (range == between_dates)
        options.range = trends::DayRange::dates(from_->date(), to_->date());
    else if (ranges[std::size_t(range)].second > 0)
        options.range = trends::DayRange::last(ranges[std::size_t(range)].second);
    return options;
}

QString ComparisonDialog::status() const {
    return status_->text();
}

void ComparisonDialog::compare_text(const QString& text) {
    compare_series(trends::parse_comparison(text));
}

void ComparisonDialog::compare_series(trends::ParsedComparison parsed) {
    // Writes back what was understood, so the field shows the series being compared, also when
    // they came from the watch list. It has to happen before the series are moved out of parsed on
    // the next line. Setting the text does not emit returnPressed, so no second comparison starts.
    text_->setText(trends::comparison_text(parsed.series));
    series_ = std::move(parsed.series);
    left_out_ = parsed.left_out;
    // Counted before the test for an empty input, so that clearing the field also voids a read
    // still under way.
    const int read = ++latest_read_;
    if (series_.empty()) {
        // redraw() ends by renewing the status without a message, so the prompt has to be set
        // after it.
        days_.clear();
        redraw();
        return show_status(QStringLiteral("请在「对比」中输入关键字，例如：创业, 加盟+连锁"));
    }
    show_status(QStringLiteral("正在读取历史记录…"));
    // Becomes null when the dialog is deleted, which lets the callback notice that nobody is
    // waiting any more.
    QPointer<ComparisonDialog> self(this);
    // The reading lambda gets copies of the series and the member and does not touch the dialog,
    // so neither closing it nor a new comparison can change its input.
    reader_->run<ReadResult<trends::KeywordDays>>(
        [series = series_, member = member_](Store& store) { return comparison_days(store, series, member); },
        [self, read](ReadResult<trends::KeywordDays> days) {
            // If reads 4 and 5 are both under way, latest_read_ is 5 and the answer to 4 is
            // dropped, whichever arrives first.
            if (!self || read != self->latest_read_)
                return;
            if (!days.ok()) {
                self->show_status(QStringLiteral("无法读取历史记录。"));
                // read_failed is optional and tested at each use. choose_export_file and
                // show_message are called untested, so whoever opens the dialog has to supply
                // them.
                if (self->actions_.read_failed)
                    self->actions_.read_failed(days.failure());
                return;
            }
            self->days_ = std::move(days).rows();
            // Also takes the reading message away, as redraw() ends with a plain show_status().
            self->redraw();
        });
}

void ComparisonDialog::compare_watch_list() {
    // Shares the counter with compare_series(), so a comparison typed in the meantime voids this
    // read, and this one voids an earlier comparison's. Once the keywords are there,
    // compare_series() takes a number of its own for reading their days.
    const int read = ++latest_read_;
    show_status(QStringLiteral("正在读取关注的关键字…"));
    QPointer<ComparisonDialog> self(this);
    reader_->run<ReadResult<QStringList>>([](Store& store) { return store.watched_keywords(); },
                                          [self, read](ReadResult<QStringList> watched) {
                                              if (!self || read != self->latest_read_)
                                                  return;
                                              if (!watched.ok()) {
                                                  self->show_status(QStringLiteral("无法读取关注的关键字。"));
                                                  if (self->actions_.read_failed)
                                                      self->actions_.read_failed(watched.failure());
                                                  return;
                                              }
                                              // An empty watch list changes the status line alone;
                                              // the chart keeps its comparison.
                                              if (watched.rows().isEmpty())
                                                  return self->show_status(QStringLiteral("还没有关注的关键字。"));
                                              self->compare_series(trends::keyword_series(watched.rows()));
                                          });
}

// Works from the series and days in memory, so a new measure, scale or range needs no reading. The
// chart comes before the table and the status because both take their content from its comparison.
void ComparisonDialog::redraw() {
    const bool between = range_->currentIndex() == between_dates;
    from_->setEnabled(between);
    to_->setEnabled(between);
    chart_->show_comparison(trends::compare(series_, days_, options()), trends::comparison_title(series_));
    fill_data();
    show_status();
}

// Joins up to two parts: the message, or else the names without history, and then the series left
// out beyond the limit.
void ComparisonDialog::show_status(const QString& reading) {
    QStringList parts;
    if (!reading.isEmpty())
        parts << reading;
    QStringList missing;
    for (const trends::ComparedSeries& series : chart_->comparison().series)
        missing << series.missing;
    // While a message stands, the chart may still hold the previous comparison, whose missing
    // names would mislead beside it.
    if (!missing.isEmpty() && reading.isEmpty())
        parts << QStringLiteral("历史记录中没有：") + missing.join(u'、');
    if (!left_out_.isEmpty())
        parts << QStringLiteral("最多对比 %1 组，未显示：").arg(trends::most_series) + left_out_.join(u'、');
    status_->setText(parts.join(QStringLiteral("；")));
    // Hidden when there is nothing to say, so that no empty line stays above the chart.
    status_->setVisible(!parts.isEmpty());
}

// The first row holds the headers and has to be there even when nothing is compared, since front()
// needs a row. Data starts at row 1.
void ComparisonDialog::fill_data() {
    const QList<QStringList> rows = trends::comparison_rows(chart_->comparison());
    // clear() removes the headers together with the rows, so they are set anew each time.
    data_model_->clear();
    data_model_->setHorizontalHeaderLabels(rows.front());
    for (qsizetype row = 1; row < rows.size(); ++row) {
        QList<QStandardItem*> items;
        // An empty cell is spelled out on screen to tell it from a volume of 0. The exports take
        // the rows directly and keep such cells empty. The model owns the items once they are
        // appended.
        for (const QString& cell : rows[row])
            items << new QStandardItem(cell.isEmpty() ? QStringLiteral("无记录") : cell);
        data_model_->appendRow(items);
    }
}

// The file dialog proposes a CSV's name: the same name with the suffix asked for.
QString ComparisonDialog::chosen_path(const QString& suffix) const {
    // Cuts the three letters and keeps the dot, so a name ending in .csv ends in .png or .svg
    // instead.
    const QString csv = collect::proposed_export_path(QStringLiteral("趋势对比"), QDateTime::currentDateTime());
    return actions_.choose_export_file(csv.chopped(QStringLiteral("csv").size()) + suffix);
}

void ComparisonDialog::export_picture(const QString& suffix) {
    const QString path = chosen_path(suffix);
    // An empty path means that no file was chosen, and the export ends without a message.
    if (path.isEmpty())
        return;
    QByteArray bytes;
    if (suffix == QStringLiteral("svg")) {
        // Both formats use the picture as laid out for the present size, with the legend's hidden
        // series taken into account. The hover guide and its box are not part of it, as the widget
        // paints them separately.
        bytes = trends::comparison_svg(chart_->picture());
    } else {
        // The buffer writes into bytes and is closed at the end of this block, before the bytes
        // are saved.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        comparison_image(chart_->picture()).save(&buffer, "PNG");
    }
    if (const std::optional<QString> failure = collect::save_export(path, bytes))
        actions_.show_message(*failure);
}

void ComparisonDialog::export_table(collect::ExportFormat format) {
    const QString path = actions_.choose_export_file(
        collect::proposed_export_path(QStringLiteral("趋势对比"), QDateTime::currentDateTime(), format));
    if (path.isEmpty())
        return;
    QString failure;
    // Hiding a series in the legend does not change the comparison, so the table has it all the
    // same. Failing to make the bytes and failing to write them are told apart: the first leaves
    // no file written and is reported with the reason put into failure.
    const std::optional<QByteArray> bytes =
        collect::values_export_bytes(trends::comparison_rows(chart_->comparison()), format, &failure);
    if (!bytes)
        actions_.show_message(collect::workbook_failure_message(path, failure));
    else if (const std::optional<QString> failed = collect::save_export(path, *bytes))
        actions_.show_message(*failed);
}

// The chart as drawn, series hidden in the legend left out, and the whole table; the report says which measure, scale
// and range it shows and where the history is.
void ComparisonDialog::export_report() {
    const QString path = actions_.choose_export_file(
        collect::proposed_report_path(QStringLiteral("趋势对比"), QDateTime::currentDateTime()));
    if (path.isEmpty())
        return;
    // The section and the settings are gathered now and copied into the task, so the report shows
    // the dialog as it was on the click, whatever is changed while it is being written.
    report::ComparisonSection section{chart_->title(), trends::comparison_svg(chart_->picture()),
                                      trends::comparison_rows(chart_->comparison())};
    QList<report::Setting> settings{{QStringLiteral("对比"), text_->text()},
                                    {QStringLiteral("指标"), measure_->currentText()},
                                    {QStringLiteral("数值"), scale_->currentText()},
                                    {QStringLiteral("范围"), range_->currentText()}};
    // Named when switched on; a report without this line has a linear axis.
    if (log_axis_->isChecked())
        settings.append({QStringLiteral("坐标"), QStringLiteral("对数")});
    QPointer<ComparisonDialog> self(this);
    // Saving happens inside the reader's task because the provenance is taken from the store. It
    // gets no number from latest_read_: a comparison begun meanwhile must not swallow a message
    // about the file.
    reader_->run<ReadResult<std::optional<QString>>>(
        [path, section, settings, member = member_](Store& store) -> ReadResult<std::optional<QString>> {
            return collect::save_report(
                path, {section.title,
                       history_provenance(store, QStringLiteral("历史与趋势：趋势对比"), settings, member),
                       {section}});
        },
        [self](ReadResult<std::optional<QString>> saved) {
            if (!self)
                return;
            // Two kinds of failure arrive here: the task itself failed, which goes to read_failed,
            // or it ran and save_report() returned a text, which is shown. With neither, the
            // report is saved and nothing is said.
            if (!saved.ok() && self->actions_.read_failed)
                self->actions_.read_failed(saved.failure());
            else if (saved.ok() && saved.rows())
                self->actions_.show_message(*saved.rows());
        });
}

} // namespace history
