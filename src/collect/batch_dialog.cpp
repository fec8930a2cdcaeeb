/*
 * Runs a list of keywords through a KeywordBatch and shows, exports and maps what it finds. The
 * batch owns the outcomes, and its signals drive the display: show_starting() and show_done() pass
 * through a timer that limits repainting, while show_finished() bypasses it for the final state.
 * An outcome's index is also its row in the table and its position in the roots panel; marking,
 * filtering and exporting all rely on this, so the three must stay in step. set_running() switches
 * the controls between the two states, and the exports are open only when no batch runs.
 */
#include "collect/batch_dialog.h"

#include "collect/batch_keywords.h"
#include "collect/batch_table.h"
#include "collect/dialog_controls.h"
#include "collect/report_file.h"
#include "collect/roots_panel.h"
#include "values/run_limits.h"
#include "word_book/grouped_table.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>

#include <set>

namespace collect {

namespace {

// At 100 ms the progress is painted at most about ten times a second, however fast the searches
// finish.
constexpr int progress_interval_milliseconds = 100;
// The fifth column, right after the four (0 to 3) that row_texts() fills.
constexpr int group_column = 4;

// Returns exactly four texts, in the order of the first four headers. A failed search and one
// without a row leave both figures blank and put the explanation in the verdict column; the
// failure is tested first, so it is never reported as nothing found.
QStringList row_texts(const search::SearchOutcome& outcome) {
    const search::Findings& found = outcome.findings;
    if (!outcome)
        return {found.keyword, QString(), QString(), QStringLiteral("失败：") + outcome.failure->text()};
    if (!found.has_row())
        return {found.keyword, QString(), QString(), QStringLiteral("没有找到相关信息")};
    return {found.keyword, found.total, found.biz, found.verdict};
}

} // namespace

// Shows a caption of its own: QProgressBar's format would read a keyword's "%v" or "%p" as placeholders.
class CaptionedProgressBar : public QProgressBar {
public:
    using QProgressBar::QProgressBar;

    void set_caption(const QString& caption) {
        caption_ = caption;
        // The base class knows nothing of the caption, so a change of it alone would not cause a
        // repaint.
        update();
    }
    QString text() const override { return caption_; }

private:
    QString caption_;
};

// report_file_ has to read the member map_actions_, as the parameter has been moved from by then.
// This works because map_actions_ is declared before report_file_ in the class, and members are
// initialised in the order of declaration.
BatchDialog::BatchDialog(search::SearchThread::Search search, RecordFindings record, ExportRecords export_records,
                         KeywordImport keyword_import, DemandMapDialog::Actions map_actions, roots::WordBook& book,
                         QWidget* parent)
    : QDialog(parent), batch_(std::move(search)), record_(std::move(record)),
      export_records_(std::move(export_records)), keyword_import_(std::move(keyword_import)),
      map_actions_(std::move(map_actions)), roots_(new RootsPanel(book)),
      report_file_(new ReportFile(map_actions_.choose_export_file, map_actions_.show_message, this)) {
    setObjectName(QStringLiteral("BatchDialog"));
    setWindowTitle(QStringLiteral("批量采集"));
    build();
    connect(import_, &QPushButton::clicked, this, &BatchDialog::import_keywords);
    connect(start_, &QPushButton::clicked, this, &BatchDialog::start);
    connect(stop_, &QPushButton::clicked, &batch_, &KeywordBatch::stop);
    connect(export_, &QPushButton::clicked, this, [this] { export_shown(ExportFormat::csv); });
    connect(export_xlsx_, &QPushButton::clicked, this, [this] { export_shown(ExportFormat::xlsx); });
    connect(demand_map_, &QPushButton::clicked, this, &BatchDialog::show_demand_map);
    connect(report_, &QPushButton::clicked, this, &BatchDialog::export_report);
    connect(roots_, &RootsPanel::marks_changed, this, &BatchDialog::mark_rows);
    connect(&batch_, &KeywordBatch::keyword_starting, this, &BatchDialog::show_starting);
    connect(&batch_, &KeywordBatch::keyword_done, this, &BatchDialog::show_done);
    connect(&batch_, &KeywordBatch::finished, this, &BatchDialog::show_finished);
    // Single shot, so that after a quiet interval the timer rests and the next update is shown
    // without delay.
    progress_pacer_.setSingleShot(true);
    progress_pacer_.setInterval(progress_interval_milliseconds);
    connect(&progress_pacer_, &QTimer::timeout, this, &BatchDialog::show_held_back_progress);
    // Needs the controls build() made. No batch has found anything yet, so the export, map and
    // report buttons start disabled.
    set_running(false);
}

void BatchDialog::build() {
    keyword_lines_ = named(new QPlainTextEdit, "keyword_lines", "关键字（每行一个）");
    keyword_lines_->setPlaceholderText(QStringLiteral("每行一个关键字，可从表格中粘贴一列"));
    import_ = named(new QPushButton(QStringLiteral("导入…")), "import", "导入关键字文件");
    import_->setToolTip(QStringLiteral("从 TXT 或 CSV 文件导入关键字（CSV 取第一列）"));
    pause_seconds_ = named(new QSpinBox, "pause_seconds", "每个关键字之间暂停");
    pause_seconds_->setRange(0, longest_pause_seconds);
    pause_seconds_->setValue(default_pause_seconds);
    pause_seconds_->setSuffix(QStringLiteral(" 秒"));
    progress_ = named(new CaptionedProgressBar, "progress", "进度");
    progress_->setTextVisible(true);
    counts_ = named(new QLabel, "counts", "采集结果统计");
    results_ = named(new QTableWidget(0, 5), "results", "采集结果");
    results_->setHorizontalHeaderLabels({QStringLiteral("关键字"), QStringLiteral("昨日百度查询数量"),
                                         QStringLiteral("包含明确需求数量"), QStringLiteral("是否有商业机会"),
                                         QStringLiteral("分组")});
    results_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // show_demand_map() asks for selectedRows(), which reports only rows selected across all
    // columns; selecting single cells would leave it empty.
    results_->setSelectionBehavior(QAbstractItemView::SelectRows);
    results_->verticalHeader()->setVisible(false);
    results_->horizontalHeader()->setStretchLastSection(true);
    start_ = named(new QPushButton(QStringLiteral("开始")), "start", "开始");
    stop_ = named(new QPushButton(QStringLiteral("停止")), "stop", "停止");
    export_ = named(new QPushButton(QStringLiteral("导出为CSV文件…")), "export", "导出为CSV文件");
    export_xlsx_ = named(new QPushButton(QStringLiteral("导出为Excel文件…")), "export_xlsx", "导出为Excel文件");
    demand_map_ = named(new QPushButton(QStringLiteral("需求地图…")), "demand_map", "需求地图");
    demand_map_->setToolTip(QStringLiteral("选中关键字（未选中时为全部）的需求地区汇总到地图上"));
    report_ = named(new QPushButton(QStringLiteral("导出报告…")), "report", "导出报告");
    report_->setToolTip(QStringLiteral("表中的关键字、汇总数字和需求地图写成一个可以离线打开、打印的网页文件"));

    auto* keywords_row = new QHBoxLayout;
    keywords_row->addWidget(new QLabel(QStringLiteral("关键字（每行一个）：")));
    keywords_row->addStretch();
    keywords_row->addWidget(import_);
    auto* pause_row = new QHBoxLayout;
    pause_row->addWidget(new QLabel(QStringLiteral("每个关键字之间暂停：")));
    pause_row->addWidget(pause_seconds_);
    pause_row->addStretch();
    auto* button_row = new QHBoxLayout;
    button_row->addWidget(start_);
    button_row->addWidget(stop_);
    button_row->addStretch();
    button_row->addWidget(demand_map_);
    button_row->addWidget(export_);
    button_row->addWidget(export_xlsx_);
    button_row->addWidget(report_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(keywords_row);
    layout->addWidget(keyword_lines_, 1);
    layout->addLayout(pause_row);
    layout->addWidget(progress_);
    layout->addWidget(counts_);
    // The splitter becomes the parent of the table and the roots panel, which were created without
    // one.
    auto* tables = new QSplitter;
    tables->addWidget(results_);
    tables->addWidget(roots_);
    tables->setStretchFactor(0, 3);
    tables->setStretchFactor(1, 2);
    layout->addWidget(tables, 2);
    layout->addLayout(button_row);
    resize(960, 680);
    keyword_lines_->setFocus();
}

// Does not check for a batch under way: the disabled start button and the test in collect() keep
// it from being called then. An empty list returns before anything is cleared, so earlier results
// stay in the table.
void BatchDialog::start() {
    const QStringList keywords = batch_keywords(keyword_lines_->toPlainText());
    if (keywords.isEmpty()) {
        counts_->setText(QStringLiteral("请输入需要采集的关键字"));
        return;
    }
    // The list is not empty here, so the maximum is at least 1; a range of 0 to 0 would turn the
    // bar into a busy indicator.
    progress_->setRange(0, static_cast<int>(keywords.size()));
    progress_->setValue(0);
    progress_->set_caption(QString());
    results_->setRowCount(0);
    // Has to go back to 0 together with the row count, or add_rows() would skip the first rows of
    // the new batch.
    rows_shown_ = 0;
    roots_->set_keywords({});
    // Everything is reset before the batch starts, so that its first signals meet an empty table.
    // The pause is passed in milliseconds: 3 seconds become 3000.
    set_running(true);
    batch_.start(keywords, pause_seconds_->value() * 1000);
}

void BatchDialog::collect(const QStringList& keywords) {
    if (batch_.running())
        return;
    // The keywords go through the text field and are parsed again by start(), so they are trimmed
    // and freed of repeats just like typed ones.
    keyword_lines_->setPlainText(keywords.join(u'\n'));
    start();
}

// A refused file leaves the list and the counts as they were: the message says why.
void BatchDialog::import_keywords() {
    // The qualifier picks the free function; the bare name would find this member. Without a
    // returned text the counts stay as they are.
    if (const std::optional<QString> told = collect::import_keywords(keyword_lines_, keyword_import_))
        counts_->setText(*told);
}

void BatchDialog::show_starting(int number, const QString& keyword) {
    if (progress_due())
        show_progress(number, keyword);
}

void BatchDialog::show_done(const search::SearchOutcome& outcome) {
    // Recorded before the pacing is consulted, so a finding reaches the history even when its
    // display is held back. record_ is tested because calling an empty std::function throws.
    if (outcome && record_)
        record_(outcome.findings);
    if (progress_due())
        show_latest_progress();
}

void BatchDialog::show_finished(bool completed) {
    // Stopped first, so that no late timeout writes running counts over the summary. The progress
    // is then shown without asking progress_due(), which brings in rows still held back, and only
    // after that is the summary set, because show_progress() writes to the same label. Ten
    // outcomes with three opportunities and one failure read "完成：10 个关键字，3 个蕴含商机，1 个失败".
    progress_pacer_.stop();
    show_latest_progress();
    QString summary =
        QStringLiteral("%1 个关键字，%2 个蕴含商机").arg(batch_.outcomes().size()).arg(batch_.opportunities());
    if (batch_.failures() > 0)
        summary += QStringLiteral("，%1 个失败").arg(batch_.failures());
    counts_->setText((completed ? QStringLiteral("完成：") : QStringLiteral("已停止：")) + summary);
    set_running(false);
    // After set_running(false), since a disabled button cannot take the focus.
    if (!batch_.findings().empty())
        export_->setFocus();
}

void BatchDialog::show_progress(int number, const QString& keyword) {
    add_rows();
    // The keyword is appended after the arg() calls, so a "%1" in it is not taken for a
    // placeholder. The caption counts the keyword being worked on and the bar the finished ones:
    // as the third of ten starts, the caption says 3 / 10 while the bar stands at 2.
    progress_->set_caption(QStringLiteral("第 %1 / %2 个：").arg(number).arg(batch_.keywords().size()) + keyword);
    progress_->setValue(static_cast<int>(batch_.outcomes().size()));
    QString counts =
        QStringLiteral("已完成 %1 个，蕴含商机 %2 个").arg(batch_.outcomes().size()).arg(batch_.opportunities());
    if (batch_.failures() > 0)
        counts += QStringLiteral("，失败 %1 个").arg(batch_.failures());
    counts_->setText(counts);
}

void BatchDialog::show_latest_progress() {
    // back() on an empty vector is undefined, and before the first outcome there is nothing to
    // show. The latest outcome's number equals the size, as numbering starts at 1.
    if (!batch_.outcomes().empty())
        show_progress(static_cast<int>(batch_.outcomes().size()), batch_.outcomes().back().findings.keyword);
}

// Without a pause the searches come faster than anyone reads, and painting the progress after each would cost
// more than a tenth of the search itself. An update held back is shown when the interval ends.
bool BatchDialog::progress_due() {
    // If an update is painted at 0 ms, those at 40 and 80 ms only set the flag, and the timeout at
    // 100 ms paints once, with the newest state rather than the ones passed over.
    if (progress_pacer_.isActive()) {
        progress_held_back_ = true;
        return false;
    }
    progress_pacer_.start();
    return true;
}

void BatchDialog::show_held_back_progress() {
    if (!progress_held_back_)
        return;
    progress_held_back_ = false;
    show_latest_progress();
    // This painting opens an interval of its own. When nothing was held back the timer is left
    // stopped instead.
    progress_pacer_.start();
}

// Appends only what is new: with 3 rows shown and 5 outcomes, rows 3 and 4 are filled. This relies
// on outcomes being only added during a batch.
void BatchDialog::add_rows() {
    const std::vector<search::SearchOutcome>& outcomes = batch_.outcomes();
    results_->setRowCount(static_cast<int>(outcomes.size()));
    // A keyword that is merely starting adds no outcome, so the figures for the roots panel need
    // not be built again.
    if (rows_shown_ == outcomes.size())
        return;
    for (; rows_shown_ < outcomes.size(); ++rows_shown_) {
        const QStringList texts = row_texts(outcomes[rows_shown_]);
        for (int column = 0; column < texts.size(); ++column)
            results_->setItem(static_cast<int>(rows_shown_), column, new QTableWidgetItem(texts[column]));
        // Left blank here; mark_rows() writes the group when the panel reports changed marks.
        results_->setItem(static_cast<int>(rows_shown_), group_column, new QTableWidgetItem);
    }
    std::vector<roots::KeywordFigures> keywords;
    keywords.reserve(outcomes.size());
    // All outcomes are passed, failed ones too: leaving one out would shift the panel's positions
    // against the table's rows.
    for (const search::SearchOutcome& outcome : outcomes)
        keywords.push_back(roots::keyword_figures(outcome.findings));
    roots_->set_keywords(std::move(keywords));
}

void BatchDialog::mark_rows() {
    for (int row = 0; row < results_->rowCount(); ++row) {
        const auto keyword = static_cast<std::size_t>(row);
        // Rows are hidden rather than removed, which keeps the row number equal to the outcome's
        // index.
        results_->setRowHidden(row, !roots_->shown(keyword));
        // A row has no items until add_rows() fills it, so the item can be null.
        if (QTableWidgetItem* group = results_->item(row, group_column))
            group->setText(roots_->group(keyword));
    }
}

// Neither a failed search nor a keyword holding a negative word.
BatchDialog::ShownKeywords BatchDialog::shown_keywords() {
    roots_->catch_up();
    ShownKeywords shown;
    const std::vector<search::SearchOutcome>& outcomes = batch_.outcomes();
    for (std::size_t row = 0; row < outcomes.size(); ++row)
        if (outcomes[row] && roots_->shown(row) && !roots_->excluded(row)) {
            // Both lists grow together, so groups[i] belongs to found[i]. If the second of three
            // searches failed, the entries 0 and 1 stand for rows 0 and 2.
            shown.found.push_back(outcomes[row].findings);
            shown.groups.append(roots_->group(row));
        }
    return shown;
}

void BatchDialog::export_shown(ExportFormat format) {
    const ShownKeywords shown = shown_keywords();
    export_records_(with_group_column(batch_table(shown.found), shown.groups), roots_->group_summary(), format);
}

// The selected keywords found, or, with none selected, every one the table shows: as the export takes them.
void BatchDialog::show_demand_map() {
    roots_->catch_up();
    // An empty set stands for no selection and lets every row through. A selected row still has to
    // pass the other tests, so a selection of failed searches alone gives an empty map and not one
    // of the whole table.
    std::set<int> selected;
    for (const QModelIndex& row : results_->selectionModel()->selectedRows())
        selected.insert(row.row());
    std::vector<demand_map::RegionVolumes> searches;
    const std::vector<search::SearchOutcome>& outcomes = batch_.outcomes();
    for (std::size_t row = 0; row < outcomes.size(); ++row)
        if (outcomes[row] && roots_->shown(row) && !roots_->excluded(row) &&
            (selected.empty() || selected.count(int(row))))
            searches.push_back({outcomes[row].findings.regions, outcomes[row].findings.volumes});
    show_table_demand_map(searches, !selected.empty(), QStringLiteral("批量采集"), map_actions_, this);
}

// The keywords the table shows, as the export takes them.
void BatchDialog::export_report() {
    const ShownKeywords shown = shown_keywords();
    const QString title = QStringLiteral("批量采集的 %1 个关键字").arg(shown.found.size());
    report::Provenance provenance{
        report::program_text(),
        QDateTime::currentDateTime(),
        QStringLiteral("批量采集"),
        {{QStringLiteral("每个关键字之间暂停"), QStringLiteral("%1 秒").arg(pause_seconds_->value())}},
        QString()};
    // The first section covers all the keywords taken; the sections of the single groups follow it
    // and repeat their share of them.
    std::vector<report::Section> sections{report::KeywordSetSection{title, shown.found}};
    for (report::KeywordSetSection& group : group_sections(shown.found, shown.groups))
        sections.push_back(std::move(group));
    report_file_->export_report(QStringLiteral("批量采集"), {title, std::move(provenance), std::move(sections)});
}

// The keyword field is made read-only rather than disabled, so its text can still be scrolled and
// copied during a batch. The last four buttons also need at least one finding, so they stay
// disabled after a batch in which every search failed.
void BatchDialog::set_running(bool running) {
    keyword_lines_->setReadOnly(running);
    import_->setEnabled(!running);
    pause_seconds_->setEnabled(!running);
    start_->setEnabled(!running);
    stop_->setEnabled(running);
    for (QPushButton* button : {export_, export_xlsx_, demand_map_, report_})
        button->setEnabled(!running && !batch_.findings().empty());
}

// Closing (the title bar's button, Esc) stops the batch; hiding alone, as a minimised window is, does not.
void BatchDialog::done(int result) {
    // Accepting, rejecting and closing a visible QDialog all arrive here, so one override covers
    // them.
    batch_.stop();
    QDialog::done(result);
}

} // namespace collect
