/*
 * Runs a long-tail keyword mining session from a window: the user gives seeds and limits, runner_
 * does the searching, and a table, a roots panel and a progress line follow it. The run itself
 * lives in runner_.run(); the table and the panel refer to its keywords by their position in
 * `mined`, so rows, groups, exclusions and exports meet on that number. start() and resume_last()
 * set up the journal and the excluded words, clear the table and hand over to the runner, whose
 * signals then lead back into the show_ methods. An unfinished run read from the journal waits in
 * last_run_ until it is resumed or given up. The exports, the demand map and the graph are built
 * from what the runner holds at that moment.
 */
#include "collect/mining_dialog.h"

#include "collect/batch_keywords.h"
#include "collect/copy_key.h"
#include "collect/dialog_controls.h"
#include "collect/mining_table.h"
#include "collect/report_file.h"
#include "collect/roots_panel.h"
#include "collect/tab_text.h"
#include "keyword_graph/graph_svg.h"
#include "word_book/grouped_table.h"
#include "word_book/word_book.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QClipboard>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>

#include <set>

namespace collect {

namespace {

constexpr int progress_interval_milliseconds = 100;

// The range goes in before the value because QSpinBox clamps a value to its current range, which
// starts as 0 to 99: a default of 500 set first would end up as 99.
QSpinBox* spin_box(const char* name, const char* accessible_name, int lowest, int highest, int value,
                   const QString& suffix) {
    auto* box = named(new QSpinBox, name, accessible_name);
    box->setRange(lowest, highest);
    box->setValue(value);
    box->setSuffix(suffix);
    return box;
}

} // namespace

// The order of the body matters: build() creates the controls that connect_controls() connects,
// and set_running() and show_progress() then write to them to give the idle state.
MiningDialog::MiningDialog(search::SearchThread::Search search, JournalSource journal, RecordFindings record,
                           ExportTable export_table, KeywordImport keyword_import, Confirm confirm,
                           DemandMapDialog::Actions map_actions, roots::WordBook& book, QWidget* parent)
    : QDialog(parent), runner_(std::move(search)), journal_source_(std::move(journal)), record_(std::move(record)),
      export_table_(std::move(export_table)), keyword_import_(std::move(keyword_import)), confirm_(std::move(confirm)),
      map_actions_(std::move(map_actions)), book_(book) {
    setObjectName(QStringLiteral("MiningDialog"));
    setWindowTitle(QStringLiteral("挖掘长尾词"));
    build();
    connect_controls();
    // Single shot, so the timer runs only after a keyword has been shown; an idle dialog has no
    // timer ticking.
    progress_pacer_.setSingleShot(true);
    progress_pacer_.setInterval(progress_interval_milliseconds);
    connect(&progress_pacer_, &QTimer::timeout, this, &MiningDialog::show_progress);
    set_running(false);
    show_progress();
}

// The widgets are created without a parent. Adding them to the splitter or to a layout that ends
// up in the dialog's own makes the dialog their owner, so a control left out of the layouts would
// be neither shown nor deleted.
void MiningDialog::build() {
    seeds_ = named(new QPlainTextEdit, "seeds", "种子关键字（每行一个）");
    seeds_->setPlaceholderText(QStringLiteral("每行一个种子关键字"));
    seeds_->setMaximumHeight(96);
    import_ = named(new QPushButton(QStringLiteral("导入…")), "import", "导入关键字文件");
    import_->setToolTip(QStringLiteral("从 TXT 或 CSV 文件导入关键字（CSV 取第一列）"));
    progress_ = named(new QLabel, "progress", "挖掘进度");
    notice_ = named(new QLabel, "notice", "提示");
    notice_->setWordWrap(true);
    notice_->hide();
    failures_ = named(new QLabel, "failures", "失败的关键字");
    failures_->setWordWrap(true);
    failures_->hide();
    only_opportunities_ = named(new QCheckBox(QStringLiteral("只看蕴含商机")), "only_opportunities", "只看蕴含商机");
    table_ = named(new QTableView, "results", "挖掘结果");
    table_->setModel(results_.model());
    table_->setSortingEnabled(true);
    // Comes after setSortingEnabled(true), which sorts at once by the header's current column;
    // column -1 takes that sorting back.
    table_->sortByColumn(-1, Qt::AscendingOrder); // the order searched until a header is clicked
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    copy_ = named(new QPushButton(QStringLiteral("复制")), "copy", "复制");
    export_ = named(new QPushButton(QStringLiteral("导出为CSV文件…")), "export", "导出为CSV文件");
    export_xlsx_ = named(new QPushButton(QStringLiteral("导出为Excel文件…")), "export_xlsx", "导出为Excel文件");
    demand_map_ = named(new QPushButton(QStringLiteral("需求地图…")), "demand_map", "需求地图");
    demand_map_->setToolTip(QStringLiteral("选中关键字（未选中时为表中全部）的需求地区汇总到地图上"));
    report_ = named(new QPushButton(QStringLiteral("导出报告…")), "report", "导出报告");
    report_->setToolTip(QStringLiteral("这次挖掘的设置、全部关键字和需求地图写成一个可以离线打开、打印的网页文件"));
    report_file_ = new ReportFile(map_actions_.choose_export_file, map_actions_.show_message, this);
    keyword_graph_ = named(new QPushButton(QStringLiteral("需求图谱…")), "keyword_graph", "需求图谱");
    keyword_graph_->setToolTip(QStringLiteral("把本次挖掘画成图谱：种子在中心，每个关键字连到它的来源关键字"));
    roots_ = new RootsPanel(book_);
    auto* tables = new QSplitter;
    tables->addWidget(table_);
    tables->addWidget(roots_);
    tables->setStretchFactor(0, 3);
    tables->setStretchFactor(1, 2);

    auto* seeds_row = new QHBoxLayout;
    seeds_row->addWidget(new QLabel(QStringLiteral("种子关键字（每行一个）：")));
    seeds_row->addStretch();
    seeds_row->addWidget(import_);
    auto* table_row = new QHBoxLayout;
    table_row->addWidget(only_opportunities_);
    table_row->addStretch();
    table_row->addWidget(demand_map_);
    table_row->addWidget(keyword_graph_);
    table_row->addWidget(copy_);
    table_row->addWidget(export_);
    table_row->addWidget(export_xlsx_);
    table_row->addWidget(report_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(seeds_row);
    // The box is capped at 96 pixels, so in a tall window its stretch of 1 soon stops counting and
    // the tables take the rest of the height.
    layout->addWidget(seeds_, 1);
    layout->addLayout(build_settings());
    layout->addLayout(build_buttons());
    layout->addWidget(progress_);
    layout->addWidget(notice_);
    layout->addWidget(failures_);
    layout->addLayout(table_row);
    layout->addWidget(tables, 5);
    resize(1100, 760);
    seeds_->setFocus();
}

// Depth and keyword limit start from a default MiningSettings, so a changed default there shows
// here without an edit. The pause is counted in seconds here but in milliseconds in
// MiningSettings: start() and resume_last() convert.
QLayout* MiningDialog::build_settings() {
    depth_ = spin_box("depth", "挖掘深度", 1, deepest_mining_level, MiningSettings{}.depth, QStringLiteral(" 层"));
    keyword_limit_ = spin_box("keyword_limit", "最多关键字", 1, largest_keyword_limit, MiningSettings{}.keyword_limit,
                              QStringLiteral(" 个"));
    pause_seconds_ = spin_box("pause_seconds", "每个关键字之间暂停", 0, longest_pause_seconds, default_pause_seconds,
                              QStringLiteral(" 秒"));
    auto* settings = new QFormLayout;
    settings->addRow(QStringLiteral("挖掘深度："), depth_);
    settings->addRow(QStringLiteral("最多关键字："), keyword_limit_);
    settings->addRow(QStringLiteral("每个关键字之间暂停："), pause_seconds_);
    return settings;
}

QLayout* MiningDialog::build_buttons() {
    start_ = named(new QPushButton(QStringLiteral("开始")), "start", "开始");
    pause_ = named(new QPushButton(QStringLiteral("暂停")), "pause", "暂停");
    stop_ = named(new QPushButton(QStringLiteral("停止")), "stop", "停止");
    resume_last_ = named(new QPushButton(QStringLiteral("继续上次的挖掘")), "resume_last", "继续上次的挖掘");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {start_, pause_, stop_})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(resume_last_);
    return buttons;
}

void MiningDialog::connect_controls() {
    connect(import_, &QPushButton::clicked, this, &MiningDialog::import_seeds);
    connect(start_, &QPushButton::clicked, this, &MiningDialog::start);
    connect(pause_, &QPushButton::clicked, this, &MiningDialog::toggle_pause);
    // Goes straight to the runner. The controls are unlocked only when it reports finished,
    // through show_finished().
    connect(stop_, &QPushButton::clicked, &runner_, &MiningRunner::stop);
    connect(resume_last_, &QPushButton::clicked, this, &MiningDialog::resume_last);
    connect(only_opportunities_, &QCheckBox::toggled, this,
            [this](bool only) { results_.show_only_opportunities(only); });
    connect(copy_, &QPushButton::clicked, this, [this] { copy_rows(false); });
    on_copy_key(table_, [this] { copy_rows(true); });
    connect(export_, &QPushButton::clicked, this, [this] { export_shown(ExportFormat::csv); });
    connect(export_xlsx_, &QPushButton::clicked, this, [this] { export_shown(ExportFormat::xlsx); });
    connect(demand_map_, &QPushButton::clicked, this, &MiningDialog::show_demand_map);
    connect(report_, &QPushButton::clicked, this, &MiningDialog::export_report);
    connect(keyword_graph_, &QPushButton::clicked, this, &MiningDialog::show_keyword_graph);
    connect(roots_, &RootsPanel::marks_changed, this, &MiningDialog::mark_rows);
    connect(&runner_, &MiningRunner::keyword_done, this, &MiningDialog::show_done);
    connect(&runner_, &MiningRunner::keyword_failed, this, &MiningDialog::show_failed);
    connect(&runner_, &MiningRunner::finished, this, &MiningDialog::show_finished);
    connect(&runner_, &MiningRunner::paused_changed, this, [this](bool paused) {
        pause_->setText(paused ? QStringLiteral("继续") : QStringLiteral("暂停"));
        show_progress();
    });
    connect(&runner_, &MiningRunner::journal_failed, this, [this] {
        notice_->setText(QStringLiteral("历史记录已关闭：本次挖掘仍在进行，但停止后无法继续。"));
        notice_->show();
    });
}

// Ignored during a run, so that the box keeps showing the seeds the run was started with.
void MiningDialog::set_seeds(const QString& seeds) {
    if (!runner_.running())
        seeds_->setPlainText(seeds);
}

// Everything that can turn the start down, an empty seed list or a refused confirmation, comes
// before the first change, so a start given up leaves the table and the kept run as they were.
void MiningDialog::start() {
    // Seconds become milliseconds here: 3 in the box is a pause of 3000.
    MiningSettings settings{batch_keywords(seeds_->toPlainText()), depth_->value(), keyword_limit_->value(),
                            pause_seconds_->value() * 1000};
    if (settings.seeds.isEmpty()) {
        progress_->setText(QStringLiteral("请输入种子关键字"));
        return;
    }
    // Asked only when a kept run has been read and would be lost. Without a confirm_ callback the
    // new run starts unasked.
    if (last_run_ && confirm_ &&
        !confirm_(
            QStringLiteral("开始新的挖掘将放弃上次未完成的挖掘（已搜索 %1 个，等待 %2 个），无法再继续。确定开始吗？")
                .arg(last_run_->mined.size())
                .arg(last_run_->queue.size())))
        return;
    // Dropping last_run_ is not enough, as a read of the journal may still be under way. Raising
    // the counter makes its answer stale: a read numbered 4 finds the counter at 5 and is ignored.
    last_run_.reset();
    ++kept_run_reads_;
    // Journal and excluded words go in before the run begins. They are handed over only here and
    // in resume_last(), so words excluded in the book during a run are not passed on by this
    // dialog until the next one.
    runner_.set_journal(journal_for_run());
    runner_.set_excluded_words(book_.lists().excluded);
    // The table and rows_shown_ are reset together. Were rows_shown_ left at 50 over an empty
    // table, add_rows_from() would begin at the new run's 51st keyword and the first 50 would have
    // no row.
    results_.clear();
    failures_->hide();
    rows_shown_ = 0;
    // Locks the controls before the runner starts. The other way round, a run that reported
    // finished from within start() would have its unlocking undone by this call.
    set_running(true);
    runner_.start(settings);
    show_progress();
}

// Puts the kept run's settings back into the controls, then gives the whole run, with its results
// and its queue, to the runner.
void MiningDialog::resume_last() {
    if (!last_run_)
        return;
    runner_.set_journal(journal_for_run());
    runner_.set_excluded_words(book_.lists().excluded);
    // Moved out first, because reset() destroys what last_run_ holds.
    MiningState run = std::move(*last_run_);
    last_run_.reset();
    ++kept_run_reads_;
    // Refers into `run`, so it may be read only until `run` is moved into the runner below.
    const MiningSettings& settings = run.settings;
    seeds_->setPlainText(settings.seeds.join(u'\n'));
    depth_->setValue(settings.depth);
    keyword_limit_->setValue(settings.keyword_limit);
    // Whole seconds only: a kept pause of 2500 shows as 2. The run goes on with its own settings,
    // not with what the boxes show.
    pause_seconds_->setValue(settings.pause_milliseconds / 1000);
    results_.clear();
    failures_->hide();
    rows_shown_ = 0;
    set_running(true);
    runner_.resume(std::move(run));
    // Has to follow resume(): the rows are read from runner_.run(), and the local `run` has been
    // moved from. It leaves rows_shown_ at the end of the list, so show_progress() adds none of
    // them twice.
    add_rows_from(0);
    show_progress();
}

// Without a journal the run goes on but is not kept: the dialog says so before it starts.
MiningJournal* MiningDialog::journal_for_run() {
    MiningJournal* journal = journal_source_ ? journal_source_() : nullptr;
    // Also hides a notice left by the run before, such as the one journal_failed puts up.
    notice_->setVisible(journal == nullptr);
    if (!journal)
        notice_->setText(QStringLiteral("历史记录未开启：可以挖掘，但停止后无法继续。"));
    return journal;
}

// Leaves the button's text alone: it changes when the runner reports paused_changed, so it follows
// the runner's state and not the click.
void MiningDialog::toggle_pause() {
    if (runner_.paused())
        runner_.go_on();
    else
        runner_.pause();
}

void MiningDialog::import_seeds() {
    if (const std::optional<QString> told = import_keywords(seeds_, keyword_import_))
        progress_->setText(*told);
}

// Without a pause the searches come faster than anyone reads: the table and the counts catch up at most ten
// times a second.
// A journal records each search in the history itself, with its entry in the run.
void MiningDialog::show_done(const MinedKeyword& mined) {
    if (record_ && !runner_.journal_kept())
        record_(mined.found);
    // A keyword that arrives while the timer runs is left to the timeout. With keywords at 0, 30
    // and 60 ms the first shows at once and the other two together at 100 ms, since
    // show_progress() adds every row from rows_shown_ on.
    if (progress_pacer_.isActive())
        return;
    show_progress();
    progress_pacer_.start();
}

// A failure to be retried only takes over the progress line until the next update. A final one
// rebuilds the whole list from runner_.failed(), so repeated calls do not pile up lines.
void MiningDialog::show_failed(const QueuedKeyword& keyword, const search::SearchFailure& failure, bool retrying) {
    if (retrying) {
        // Both texts go in through one arg() call: with two calls in a row, a keyword that
        // contains %2 would itself be filled in.
        progress_->setText(QStringLiteral("“%1”搜索失败（%2），稍后重试").arg(keyword.keyword, failure.text()));
        return;
    }
    QStringList lines;
    for (const FailedKeyword& failed : runner_.failed())
        lines.append(QStringLiteral("%1：%2").arg(failed.keyword.keyword, failed.failure.text()));
    // arg() is applied to the heading alone, before the lines are joined on, so a percent sign in
    // a keyword or an error text stays as it is.
    failures_->setText(QStringLiteral("搜索失败 %1 个（继续上次的挖掘时会再试）：\n").arg(lines.size()) +
                       lines.join(u'\n'));
    failures_->show();
}

// The pending refresh is cancelled because show_progress() is called directly and brings in the
// last rows. The journal is read again only if something is left to go on with: a run stopped
// early, or one with failed keywords.
void MiningDialog::show_finished(bool completed) {
    progress_pacer_.stop();
    set_running(false);
    show_progress();
    if (!completed || !runner_.failed().empty())
        refresh_resumable();
}

// Brings the table up to date before it writes the counts, so both describe the same moment of the
// run.
void MiningDialog::show_progress() {
    add_rows_from(rows_shown_);
    const MiningState& run = runner_.run();
    QString text = QStringLiteral("已搜索 %1 个，等待 %2 个，蕴含商机 %3 个，当前层级 %4")
                       .arg(run.mined.size())
                       .arg(run.queue.size())
                       .arg(runner_.opportunities())
                       .arg(runner_.current_level());
    if (!runner_.failed().empty())
        text += QStringLiteral("，失败 %1 个").arg(runner_.failed().size());
    if (runner_.excluded() > 0)
        text += QStringLiteral("，已排除 %1 个").arg(runner_.excluded());
    // A run that is over counts as complete when its queue is empty or the limit is reached. With
    // a limit of 100, 100 searched and 40 waiting reads 完成, while 60 searched and 40 waiting reads
    // 已停止. Before the first result there is no suffix.
    if (runner_.paused())
        text += QStringLiteral("（已暂停）");
    else if (!runner_.running() && !run.mined.empty())
        text += run.queue.empty() || static_cast<int>(run.mined.size()) >= run.settings.keyword_limit
                    ? QStringLiteral("（完成）")
                    : QStringLiteral("（已停止）");
    progress_->setText(text);
}

// The table gets only the new rows, the roots panel the whole list every time: with 50 rows shown
// and 3 new keywords, the table gains 3 and the panel is given 53. The panel's list keeps the
// order of `mined`, which is why its indices can be used as positions.
void MiningDialog::add_rows_from(std::size_t first) {
    const std::vector<MinedKeyword>& mined = runner_.run().mined;
    for (std::size_t i = first; i < mined.size(); ++i)
        results_.add(mined[i], static_cast<int>(i));
    rows_shown_ = mined.size();
    std::vector<roots::KeywordFigures> keywords;
    keywords.reserve(mined.size());
    for (const MinedKeyword& keyword : mined)
        keywords.push_back(roots::keyword_figures(keyword.found));
    roots_->set_keywords(std::move(keywords));
}

// The callbacks take positions in `mined`, not table rows, so the marks stay with their keywords
// however the table is sorted.
void MiningDialog::mark_rows() {
    results_.mark_rows([this](int position) { return roots_->shown(static_cast<std::size_t>(position)); },
                       [this](int position) { return roots_->group(static_cast<std::size_t>(position)); });
}

// Only while shown: a dialog hidden or destroyed with its window asks nothing of a history that may be gone.
void MiningDialog::refresh_resumable() {
    MiningJournal* journal = runner_.running() || !journal_source_ || !isVisible() ? nullptr : journal_source_();
    // Counted even when there is no journal to ask, so that an earlier read still under way cannot
    // bring the button back.
    const int read = ++kept_run_reads_;
    if (!journal)
        return show_resumable(std::nullopt);
    // Read off the window's thread, behind the run's last writes; a run begun meanwhile makes the answer stale.
    journal->read_unfinished_run([dialog = QPointer(this), read](std::optional<MiningState> run) {
        // `dialog` is tested first: the QPointer is null once the dialog has been destroyed, and
        // the other two tests read its members.
        if (dialog && read == dialog->kept_run_reads_ && !dialog->runner_.running())
            dialog->show_resumable(std::move(run));
    });
}

// The one place that enables the resume button, so that it is offered only while last_run_ holds a
// run.
void MiningDialog::show_resumable(std::optional<MiningState> run) {
    last_run_ = std::move(run);
    resume_last_->setEnabled(last_run_.has_value());
    resume_last_->setToolTip(
        last_run_ ? QStringLiteral("已搜索 %1 个，等待 %2 个").arg(last_run_->mined.size()).arg(last_run_->queue.size())
                  : QString());
}

// The seeds become read-only rather than disabled, so their text can still be selected and copied
// during a run.
void MiningDialog::set_running(bool running) {
    seeds_->setReadOnly(running);
    for (QWidget* control :
         {static_cast<QWidget*>(import_), static_cast<QWidget*>(depth_), static_cast<QWidget*>(keyword_limit_),
          static_cast<QWidget*>(pause_seconds_), static_cast<QWidget*>(start_)})
        control->setEnabled(!running);
    pause_->setEnabled(running);
    // A run stopped while paused would otherwise leave 继续 on the button for the next one.
    pause_->setText(QStringLiteral("暂停"));
    stop_->setEnabled(running);
    // Only ever disables: the end of a run does not tell whether one is kept, so enabling is left
    // to show_resumable().
    if (running)
        resume_last_->setEnabled(false);
}

// The keywords that pass both the table's filter and the panel's exclusions, in the order of
// shown_positions(). The pointers lead into the runner's vector and hold only until it changes, so
// use them at once and do not store them.
std::vector<const MinedKeyword*> MiningDialog::shown_keywords() const {
    std::vector<const MinedKeyword*> keywords;
    const std::vector<MinedKeyword>& mined = runner_.run().mined;
    for (int position : results_.shown_positions())
        if (!roots_->excluded(static_cast<std::size_t>(position)))
            keywords.push_back(&mined[static_cast<std::size_t>(position)]);
    return keywords;
}

// The groups are gathered over the same positions with the same test as in shown_keywords(), so
// the two lists match entry by entry: for positions 4, 0, 2 with 0 excluded, both hold 4 and then
// 2. A change to one filter must be made in the other.
void MiningDialog::export_shown(ExportFormat format) {
    roots_->catch_up();
    QStringList groups;
    for (int position : results_.shown_positions())
        if (!roots_->excluded(static_cast<std::size_t>(position)))
            groups.append(roots_->group(static_cast<std::size_t>(position)));
    export_table_(with_group_column(mining_table(shown_keywords()), groups), roots_->group_summary(), format);
}

// The selected rows (Ctrl+C), or the header row and every row shown (复制), in the table's order.
void MiningDialog::copy_rows(bool selected_only) {
    QList<QStringList> rows;
    if (!selected_only)
        rows.append(mining_columns());
    const std::vector<MinedKeyword>& mined = runner_.run().mined;
    std::set<int> selected;
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        selected.insert(index.row());
    // Walks the table from the top, so the order in which rows were selected does not matter.
    // position() translates a row to its place in `mined`; after sorting, row 0 may well be
    // mined[7].
    for (int row = 0; row < results_.model()->rowCount(); ++row)
        if (!selected_only || selected.count(row))
            rows.append(mining_row(mined[static_cast<std::size_t>(results_.position(row))]));
    // Ctrl+C with nothing selected leaves the clipboard as it was. The button always has at least
    // the header row to copy.
    if (!rows.isEmpty())
        QGuiApplication::clipboard()->setText(tab_separated(rows));
}

void MiningDialog::show_demand_map() {
    roots_->catch_up();
    std::set<int> selected;
    // Stored as positions in `mined`, not as rows, to be compared with the keywords below.
    for (const QModelIndex& index : table_->selectionModel()->selectedRows())
        selected.insert(results_.position(index.row()));
    std::vector<demand_map::RegionVolumes> searches;
    const std::vector<MinedKeyword>& mined = runner_.run().mined;
    // Subtracting the start of the vector turns a pointer back into its position: the address of
    // mined[7] gives 7. This works because shown_keywords() points into this same vector. A
    // selected keyword that the panel excludes is still left out.
    for (const MinedKeyword* keyword : shown_keywords())
        if (selected.empty() || selected.count(int(keyword - mined.data())))
            searches.push_back({keyword->found.regions, keyword->found.volumes});
    show_table_demand_map(searches, !selected.empty(), QStringLiteral("挖掘长尾词"), map_actions_, this);
}

// Goes through the run in the order searched and leaves out only what the panel excludes; the
// opportunity filter and the table's sorting have no effect on the report.
void MiningDialog::export_report() {
    roots_->catch_up();
    const MiningState& run = runner_.run();
    report::MiningSection section{run.settings, {}, int(run.queue.size()), {}};
    std::vector<search::Findings> found;
    QStringList groups;
    for (std::size_t position = 0; position < run.mined.size(); ++position)
        if (!roots_->excluded(position)) {
            section.mined.push_back(run.mined[position]);
            found.push_back(run.mined[position].found);
            groups.append(roots_->group(position));
        }
    const QString seeds = run.settings.seeds.join(u'、');
    report::Provenance provenance{
        report::program_text(), QDateTime::currentDateTime(), QStringLiteral("挖掘长尾词"), {}, QString()};
    // The mining section must stay first: the callback below fetches it with front(), and std::get
    // throws if another kind of section is there.
    std::vector<report::Section> sections{std::move(section)};
    for (report::KeywordSetSection& group : group_sections(found, groups))
        sections.push_back(std::move(group));
    // The graph of a large run takes a while to lay out: made on the report's thread.
    report_file_->export_report(
        seeds.isEmpty() ? QStringLiteral("挖掘长尾词") : seeds,
        {QStringLiteral("挖掘长尾词：") + seeds, std::move(provenance), std::move(sections)}, [](report::Report& made) {
            // The callback captures nothing and works on the report's own copy of the keywords, so
            // the dialog may start another run while the graph is being drawn.
            auto& run = std::get<report::MiningSection>(made.sections.front());
            run.graph_svg = keyword_graph::mining_graph_svg(run.mined, QStringLiteral("挖掘长尾词的需求图谱"));
        });
}

void MiningDialog::show_keyword_graph() {
    if (runner_.run().mined.empty())
        return map_actions_.show_message(QStringLiteral("还没有采集到的关键字。"));
    roots_->catch_up();
    // Reads the run anew at each call, because it also serves as the slot for later changes in the
    // panel.
    const auto highlight = [this] {
        QStringList keywords;
        for (const MinedKeyword& mined : runner_.run().mined)
            keywords.append(mined.found.keyword);
        graph_->set_highlighted(chosen_in_panel(*roots_, keywords));
    };
    // Connected only when the window is created, so pressing the button again while it is open
    // does not double the signals. graph_ is the context object of the connections into it, so
    // they end when closing deletes it.
    if (!graph_) {
        graph_ = new KeywordGraphDialog(QStringLiteral("挖掘长尾词"),
                                        {map_actions_.choose_export_file, map_actions_.show_message}, this);
        graph_->setAttribute(Qt::WA_DeleteOnClose);
        connect(roots_, &RootsPanel::marks_changed, graph_, highlight);
        connect(roots_, &RootsPanel::groups_chosen, graph_, highlight);
        connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, graph_,
                [this](const QModelIndex& current) {
                    // When the table loses its current row the index is invalid, and the keyword
                    // passed on is an empty string.
                    graph_->choose_keyword(current.siblingAtColumn(0).data().toString());
                });
        // By its keyword: the graph may be of a run before this one.
        connect(graph_, &KeywordGraphDialog::keyword_chosen, this, [this](const QString& keyword) {
            const std::vector<MinedKeyword>& mined = runner_.run().mined;
            // Looks only through the rows now in the table: a keyword that is filtered out, or
            // that this run does not have, leaves the selection alone.
            for (int row = 0; row < results_.model()->rowCount(); ++row)
                if (mined[std::size_t(results_.position(row))].found.keyword == keyword) {
                    table_->selectRow(row);
                    table_->scrollTo(results_.model()->index(row, 0));
                }
        });
    }
    const std::vector<MinedKeyword>& mined = runner_.run().mined;
    graph_->show_graph(keyword_graph::mining_graph(mined),
                       QStringLiteral("挖掘长尾词的需求图谱（%1 个关键字）").arg(mined.size()));
    // Called after show_graph() so that the marks are set for the graph just given; the
    // connections cover only changes that come later.
    highlight();
    graph_->show();
    graph_->raise();
}

// refresh_resumable() asks nothing while the dialog is hidden, so the kept run is looked up here,
// and again at each showing.
void MiningDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!runner_.running())
        refresh_resumable();
}

// Closing (the title bar's button, Esc) stops the run; hiding alone, as a minimised window is, does not.
void MiningDialog::done(int result) {
    // Stops the runner while the dialog is still visible; once it is hidden, refresh_resumable()
    // would take the resume button's run away instead of reading it.
    runner_.stop();
    QDialog::done(result);
}

} // namespace collect
