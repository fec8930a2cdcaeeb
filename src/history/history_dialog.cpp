/*
 * Shows the keywords searched so far with the trend and records of the selected one, and offers
 * exports, maps, comparison, watching and deletion. The dialog's own reads and writes go through
 * reader_->run() as a pair of functions: the first works on the Store, the second takes the result
 * back, passes it by answered() and updates the widgets. shown_keyword_ ties the parts together:
 * show_selected() sets it from the list's selection and refreshes the chart, records and buttons.
 * The list is read in pages filtered by the store until the roots tab is first opened, and after
 * that as a whole, filtered in the model. Read numbers (latest_list_, listed_read_, trend_read_)
 * let late answers be dropped.
 */
#include "history/history_dialog.h"

#include "collect/keyword_graph_dialog.h"
#include "collect/report_file.h"
#include "collect/roots_panel.h"
#include "demand_map/region_demand.h"
#include "history/comparison_dialog.h"
#include "history/history_reports.h"
#include "history/history_table.h"
#include "history/keyword_demand_map.h"
#include "history/keyword_graph_searches.h"
#include "history/keywords_model.h"
#include "history/records_model.h"
#include "history/trend_chart.h"
#include "store/history_reader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace history {

namespace {

// A pause in the typing, after which the keywords the filter keeps are counted.
constexpr int count_pause_ms = 250;

// Rows handed to the export file at a time: a history of a million records is never held.
constexpr int export_chunk = 1000;

QTableView* table_view(QWidget* parent, const QString& name, QAbstractItemModel* model) {
    auto* view = new QTableView(parent);
    view->setObjectName(name);
    view->setAccessibleName(name);
    view->setModel(model);
    view->verticalHeader()->setVisible(false);
    // Rows of one height: the view then never asks every row of a long list for its size.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return view;
}

QPushButton* button(QWidget* parent, const QString& text) {
    auto* made = new QPushButton(text, parent);
    // A QPushButton in a QDialog is auto-default from the start, and Enter in the filter field
    // would then press one of these buttons.
    made->setAutoDefault(false);
    return made;
}

} // namespace

// The three steps depend on their order: lay_out() places what make_controls() created, and
// connect_controls() needs the list's selection model, which exists once the view has its model,
// as well as the tabs that lay_out() makes.
HistoryDialog::HistoryDialog(HistoryLocation place, Actions actions, const QString& keyword, QWidget* parent)
    : QDialog(parent), reader_(std::make_shared<Reader>(std::move(place))), actions_(std::move(actions)),
      shown_keyword_(keyword) {
    setObjectName(QStringLiteral("历史与趋势"));
    setWindowTitle(QStringLiteral("历史与趋势"));
    resize(1000, 660);
    make_controls();
    lay_out();
    connect_controls();
    // Nothing selected until the list has arrived; then the keyword, when the history holds it.
    show_selected();
    // show_selected() has just emptied shown_keyword_, as nothing is selected yet. It is set again
    // before the read, because read_keywords() copies it as the keyword whose row it looks for.
    shown_keyword_ = keyword;
    read_keywords(true);
    // On a server rights_ stays unset until read_members() is answered, and may_remove() refuses
    // until then. Without a server the rights are there at once, and since 全部成员 is then the one
    // entry of person_, may_remove() holds whatever the default values are.
    if (reader_->on_server())
        read_members();
    else
        rights_ = TeamRights{};
    show_removal_rights();
}

// An export under way is given up at its next record rather than waited for to its end.
HistoryDialog::~HistoryDialog() {
    *closing_ = true;
    // Comes after closing_ is set, so that an export still running on the reader finds the flag
    // when it looks at it with its next record.
    stop_reading();
}

void HistoryDialog::stop_reading() {
    reader_->stop();
}

void HistoryDialog::make_controls() {
    count_pacer_ = new QTimer(this);
    count_pacer_->setSingleShot(true);
    count_pacer_->setInterval(count_pause_ms);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("服务器状态"));
    status_->setAccessibleName(QStringLiteral("服务器状态"));
    status_->setWordWrap(true);
    status_->hide();
    person_ = new QComboBox(this);
    person_->setObjectName(QStringLiteral("成员"));
    person_->setAccessibleName(QStringLiteral("成员"));
    // The empty name kept with this entry is what chosen_member() returns for everyone. The entry
    // stays first and is never removed: read_members() replaces those after it and falls back to
    // it.
    person_->addItem(QStringLiteral("全部成员"), QString());
    person_->setVisible(reader_->on_server());
    filter_ = new QLineEdit(this);
    filter_->setObjectName(QStringLiteral("筛选关键字"));
    filter_->setAccessibleName(QStringLiteral("筛选关键字"));
    filter_->setPlaceholderText(QStringLiteral("筛选关键字"));
    filter_->setClearButtonEnabled(true);
    watched_only_ = new QCheckBox(QStringLiteral("只看关注"), this);
    watched_only_->setObjectName(QStringLiteral("只看关注"));
    // The model asks for a page by its number when it lacks the rows; read_page() fetches it and
    // hands it back with add_page().
    keywords_model_ = new KeywordsModel(
        actions_.keyword_page_size, [this](int page) { read_page(page); }, this);
    keywords_ = table_view(this, QStringLiteral("关键字列表"), keywords_model_);
    // Several rows can be selected for the comparison, the summed map and the report on a set;
    // trend and records still show a single one, picked by selected_keyword().
    keywords_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    keywords_->horizontalHeader()->setSectionResizeMode(KeywordsModel::keyword_column, QHeaderView::Stretch);
    keywords_->setColumnWidth(KeywordsModel::count_column, 56);
    keywords_->setColumnWidth(KeywordsModel::last_search_column, 120);
    // Without a word book roots_ stays null, and so does tabs_. Code that uses either has to test
    // roots_ first, as lay_out() and connect_controls() do.
    if (actions_.word_book)
        roots_ = new collect::RootsPanel(*actions_.word_book, this);

    chart_ = new TrendChart(this);
    chart_->setObjectName(QStringLiteral("趋势图"));
    chart_->setAccessibleName(QStringLiteral("趋势图"));
    chart_->setMinimumHeight(280);
    // A page the view reaches while it paints is read on the reader's thread: its answer arrives after the paint.
    records_model_ = new RecordsModel(
        reader_, [this](const Failure* failure) { answered(failure); }, this, actions_.record_page_size);
    records_view_ = table_view(this, QStringLiteral("记录表"), records_model_);
    records_view_->horizontalHeader()->setDefaultSectionSize(110);
    records_view_->horizontalHeader()->setStretchLastSection(true);
    records_view_->setColumnWidth(0, 140);

    export_keyword_ = button(this, QStringLiteral("导出此关键字的记录…"));
    export_all_ = button(this, QStringLiteral("导出全部历史…"));
    watch_ = button(this, QStringLiteral("关注"));
    watch_->setObjectName(QStringLiteral("关注"));
    demand_map_ = button(this, QStringLiteral("需求地图…"));
    demand_map_->setObjectName(QStringLiteral("需求地图…"));
    compare_ = button(this, QStringLiteral("趋势对比…"));
    compare_->setObjectName(QStringLiteral("趋势对比…"));
    report_ = button(this, QStringLiteral("导出报告…"));
    report_->setObjectName(QStringLiteral("导出报告…"));
    keyword_graph_ = button(this, QStringLiteral("需求图谱…"));
    keyword_graph_->setObjectName(QStringLiteral("需求图谱…"));
    delete_keyword_ = button(this, QStringLiteral("删除此关键字的记录"));
    clear_all_ = button(this, QStringLiteral("清空全部历史"));
    clear_all_->setObjectName(QStringLiteral("清空"));
    close_ = button(this, QStringLiteral("关闭"));
}

void HistoryDialog::lay_out() {
    auto* left = new QWidget(this);
    auto* left_layout = new QVBoxLayout(left);
    left_layout->setContentsMargins(0, 0, 0, 0);
    left_layout->addWidget(person_);
    auto* filter_row = new QHBoxLayout;
    filter_row->addWidget(filter_, 1);
    filter_row->addWidget(watched_only_);
    left_layout->addLayout(filter_row);
    left_layout->addWidget(keywords_);
    auto* right = new QSplitter(Qt::Vertical, this);
    right->addWidget(chart_);
    right->addWidget(records_view_);
    auto* panes = new QSplitter(Qt::Horizontal, this);
    panes->addWidget(left);
    // The tabs exist to hold the roots panel beside the trend; without the panel the trend and
    // records go straight into the splitter.
    if (roots_) {
        tabs_ = new QTabWidget(this);
        tabs_->setAccessibleName(QStringLiteral("趋势与词根"));
        tabs_->addTab(right, QStringLiteral("趋势与记录"));
        tabs_->addTab(roots_, QStringLiteral("词根与分组"));
        panes->addWidget(tabs_);
    } else {
        panes->addWidget(right);
    }
    panes->setStretchFactor(1, 1);
    panes->setSizes({300, 700});
    auto* buttons = new QHBoxLayout;
    for (QPushButton* action : {watch_, demand_map_, compare_, keyword_graph_, report_, export_keyword_, export_all_,
                                delete_keyword_, clear_all_})
        buttons->addWidget(action);
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(panes, 1);
    layout->addLayout(buttons);
}

void HistoryDialog::connect_controls() {
    connect(count_pacer_, &QTimer::timeout, this, &HistoryDialog::read_count);
    connect(filter_, &QLineEdit::textChanged, this, &HistoryDialog::apply_filter);
    connect(watched_only_, &QCheckBox::toggled, this, &HistoryDialog::apply_filter);
    // The deletion buttons follow the new member at once, from rights already held, while the list
    // has to wait for its read. The read is asked to show again, because the same keyword has
    // other records under another member.
    connect(person_, &QComboBox::currentIndexChanged, this, [this] {
        show_removal_rights();
        read_keywords(true);
    });
    if (roots_) {
        connect(roots_, &collect::RootsPanel::marks_changed, this, &HistoryDialog::apply_roots);
        // The figures of every keyword are read when the roots tab is first opened, not with the
        // dialog. read_whole_list() sets whole_list_, so coming back to the tab reads nothing
        // more.
        connect(tabs_, &QTabWidget::currentChanged, this, [this] {
            if (tabs_->currentWidget() == roots_ && !whole_list_)
                read_whole_list();
        });
    }
    connect(watch_, &QPushButton::clicked, this, &HistoryDialog::toggle_watch);
    connect(demand_map_, &QPushButton::clicked, this, &HistoryDialog::open_chosen_demand_map);
    // A lambda, so that the selection is looked up at the click, and so that the button's checked
    // flag is not passed on as an argument.
    connect(compare_, &QPushButton::clicked, this, [this] { open_comparison(selected_keywords()); });
    connect(report_, &QPushButton::clicked, this, &HistoryDialog::export_chosen_report);
    connect(keyword_graph_, &QPushButton::clicked, this, [this] { open_keyword_graph(shown_keyword_); });
    connect(keywords_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &HistoryDialog::show_selected);
    // A row chosen before its page had arrived showed nothing: its keyword is shown once the page is here.
    connect(keywords_model_, &QAbstractItemModel::dataChanged, this, [this] {
        if (shown_keyword_.isEmpty() && !selected_keyword().isEmpty())
            show_selected();
    });
    connect(export_keyword_, &QPushButton::clicked, this, [this] { export_records(shown_keyword_, shown_keyword_); });
    // An empty keyword stands for all records, still narrowed to the chosen member. The second
    // argument does no more than propose the file's name.
    connect(export_all_, &QPushButton::clicked, this, [this] { export_records({}, QStringLiteral("全部历史")); });
    connect(delete_keyword_, &QPushButton::clicked, this, &HistoryDialog::delete_keyword);
    connect(clear_all_, &QPushButton::clicked, this, &HistoryDialog::clear_history);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
}

// Answers pass through here before they are used: null means success, and true means that the
// caller may take the rows. A server that is away is told in the status line and the dialog goes
// on working; the next success hides the line again. Another kind of failure goes to fail(), which
// reports it once, and from then on each answer is refused, good ones included.
bool HistoryDialog::answered(const Failure* failure) {
    if (failed_)
        return false;
    if (!failure) {
        status_->hide();
        return true;
    }
    if (failure->kind == Failure::Kind::server_away) {
        status_->setText(QStringLiteral("团队服务器暂时无法连接：") + failure->reason +
                         QStringLiteral("。显示的不是最新内容。"));
        status_->show();
        return false;
    }
    fail(*failure);
    return false;
}

void HistoryDialog::fail(const Failure& failure) {
    if (failed_)
        return;
    // Set before the callback, so that a failure arriving while store_failed() runs is not
    // reported a second time.
    failed_ = true;
    actions_.store_failed(failure);
}

QString HistoryDialog::chosen_member() const {
    return person_->currentData().toString();
}

KeywordQuery HistoryDialog::query() const {
    return {filter_->text().trimmed(), watched_only_->isChecked(), chosen_member()};
}

// Reads the first page of the filtered list and the page holding the shown keyword, so that its
// row can be selected without loading what lies between. show_again has trend and records read
// anew even when the keyword is still listed: true after changed records or another member, false
// when just the filter changed.
void HistoryDialog::read_keywords(bool show_again) {
    if (whole_list_)
        return read_whole_list();
    // The number is shared with the function on the reader's thread, which can thus see that a
    // newer read was asked for while it waited. Query, keyword and page size are copied, as the
    // widgets may change or be gone by then.
    const int read = ++*latest_list_;
    const KeywordQuery asked = query();
    reader_->run<ReadResult<ListAnswer>>(
        [read, latest = latest_list_, asked, wanted = shown_keyword_,
         page_size = keywords_model_->page_size()](Store& store) -> ReadResult<ListAnswer> {
            ListAnswer answer;
            // Typed over since: a later read is waiting behind this one.
            if (*latest != read) {
                answer.superseded = true;
                return answer;
            }
            const ReadResult<int> row = store.keyword_row(asked, wanted);
            if (!row.ok())
                return row.failure();
            answer.row = row.rows();
            // With pages of 100 and the keyword in row 250, pages 0 and 2 are read. In row 40, or
            // with no row at all (below zero, taken as 0), both numbers are 0 and the second turn
            // is skipped.
            for (const int page : {0, std::max(0, answer.row) / page_size}) {
                if (answer.pages.count(page))
                    continue;
                ReadResult<std::vector<KeywordSummary>> rows = store.keyword_page(asked, page * page_size, page_size);
                if (!rows.ok())
                    return rows.failure();
                answer.pages[page] = std::move(rows).rows();
            }
            // A first page that is not full is the whole list, so its size is the count: 37 rows
            // on a page of 100 means 37 keywords. Otherwise the count is left open and show_list()
            // has read_count() fetch it later.
            if (answer.pages.size() == 1 && int(answer.pages[0].size()) < page_size)
                answer.count = int(answer.pages[0].size());
            return answer;
        },
        [this, read, asked, show_again](ReadResult<ListAnswer> answer) {
            // The order of the tests matters. A stale answer is dropped before answered() can show
            // or hide anything for it, and rows() is touched only once answered() has let a
            // successful answer through.
            if (read != *latest_list_ || !answered(answer.ok() ? nullptr : &answer.failure()) ||
                answer.rows().superseded)
                return;
            show_list(read, asked, answer.rows(), show_again);
        });
}

// A model reset drops the selection without a word: the shown keyword is selected again when the filters keep it.
void HistoryDialog::show_list(int read, const KeywordQuery& asked, const ListAnswer& answer, bool show_again) {
    // Later pages and the count belong to the list on show, not to what has been typed since. Both
    // are asked for with listed_query_, and their answers are kept only while listed_read_ is
    // still the same.
    listed_read_ = read;
    listed_query_ = asked;
    const int page_size = keywords_model_->page_size();
    // Until the count is known the list is made as long as the last page read: with pages 0 and 2
    // of 100 rows it has 300 rows, enough for the keyword's row to be selected. set_count() puts
    // in the true length later.
    keywords_model_->show_count(answer.count >= 0 ? answer.count : (answer.pages.rbegin()->first + 1) * page_size,
                                answer.pages);
    // Stopped and started for each new list, so the pause begins anew and the count is asked for
    // once typing has rested for 250 ms. A list whose count is known needs no reading.
    count_pacer_->stop();
    if (answer.count < 0)
        count_pacer_->start();
    select_quietly(answer.row);
    // select_quietly() sends no signal, so the change has to be shown from here: when the keyword
    // is no longer listed, or when its records may have changed. Otherwise chart and records stay
    // as they are, and typing in the filter does not reread them.
    if (answer.row < 0 || show_again)
        show_selected();
}

void HistoryDialog::read_page(int page) {
    const int page_size = keywords_model_->page_size();
    reader_->run<ReadResult<std::vector<KeywordSummary>>>(
        [asked = listed_query_, page, page_size](Store& store) {
            return store.keyword_page(asked, page * page_size, page_size);
        },
        [this, read = listed_read_, page](ReadResult<std::vector<KeywordSummary>> rows) {
            // A page of an earlier list would put its keywords into the wrong rows of the present
            // one, so it is dropped.
            if (read == listed_read_ && answered(rows.ok() ? nullptr : &rows.failure()))
                keywords_model_->add_page(page, std::move(rows).rows());
        });
}

void HistoryDialog::read_count() {
    reader_->run<ReadResult<int>>(
        [asked = listed_query_, read = listed_read_, latest = latest_list_](Store& store) {
            // Typed over since: the list it would count is gone.
            return *latest == read ? store.keyword_count(asked) : ReadResult<int>(-1);
        },
        [this, read = listed_read_](ReadResult<int> count) {
            // The reading function gives -1 when a newer list was asked for meanwhile; that is no
            // count and is not shown.
            if (read == listed_read_ && answered(count.ok() ? nullptr : &count.failure()) && count.rows() >= 0)
                keywords_model_->set_count(count.rows());
        });
}

// The figures of every keyword, which the 词根 tab works on; the list is then filtered here.
void HistoryDialog::read_whole_list() {
    // Set when the read is asked for and not when it is answered: from here on read_keywords()
    // leads back to this function, and filter changes are applied in the model without a read.
    whole_list_ = true;
    const int read = ++*latest_list_;
    reader_->run<ReadResult<std::vector<KeywordSummary>>>(
        [member = chosen_member(), read, latest = latest_list_](Store& store) {
            // A burst of records reloads the list as often: a later read is waiting behind this one.
            return *latest == read ? store.keywords(member)
                                   : ReadResult<std::vector<KeywordSummary>>(std::vector<KeywordSummary>());
        },
        [this, read](ReadResult<std::vector<KeywordSummary>> keywords) {
            if (read != *latest_list_ || !answered(keywords.ok() ? nullptr : &keywords.failure()))
                return;
            keywords_model_->set_keywords(std::move(keywords).rows());
            // The filters are taken from the widgets as they stand now, not as they stood at the
            // request. The read itself was narrowed by member alone, so nothing typed in the
            // meantime is lost.
            keywords_model_->set_filters(filter_->text().trimmed(), watched_only_->isChecked());
            std::vector<roots::KeywordFigures> figures;
            figures.reserve(keywords_model_->keywords().size());
            for (const KeywordSummary& summary : keywords_model_->keywords())
                figures.push_back(
                    {summary.keyword.toStdString(), summary.total_count, summary.biz_count, summary.opportunity});
            roots_->set_keywords(std::move(figures));
            // New rows drop the selection, so the shown keyword is looked up again.
            // show_selected() follows in any case and empties the right side when the keyword is
            // gone.
            select_quietly(keywords_model_->row_of(shown_keyword_));
            show_selected();
        });
}

void HistoryDialog::read_members() {
    struct Team {
        TeamRights rights;
        std::vector<Member> members;
    };
    reader_->run<ReadResult<Team>>(
        [](Store& store) -> ReadResult<Team> {
            // Rights and members are read as one answer: if either fails, the combo box and the
            // rights stay as they were, and the two never come from different reads.
            ReadResult<TeamRights> rights = store.rights();
            if (!rights.ok())
                return rights.failure();
            ReadResult<std::vector<Member>> members = store.members();
            if (!members.ok())
                return members.failure();
            return Team{rights.rows(), std::move(members).rows()};
        },
        [this](ReadResult<Team> team) {
            if (!answered(team.ok() ? nullptr : &team.failure()))
                return;
            rights_ = team.rows().rights;
            // Without the blocker, removing entries and setting the index would send
            // currentIndexChanged, and each signal would start another read of the list.
            const QSignalBlocker quiet(person_);
            const QString chosen = chosen_member();
            while (person_->count() > 1)
                person_->removeItem(1);
            for (const Member& member : team.rows().members)
                person_->addItem(shown_name(member), member.role);
            // findData() gives -1 when the member chosen before is no longer there, and the choice
            // then falls back to entry 0, 全部成员.
            person_->setCurrentIndex(std::max(0, person_->findData(chosen)));
            show_removal_rights();
        });
}

// The role names the member; the name their records are shown by, when it differs, tells who that is.
QString HistoryDialog::shown_name(const Member& member) {
    // A role a1 shown as 甲 becomes 甲（a1）; with no display name, or one equal to the role, a1
    // stands alone.
    if (member.display_name.isEmpty() || member.display_name == member.role)
        return member.role;
    return member.display_name + QStringLiteral("（") + member.role + QStringLiteral("）");
}

// Whose records a deletion takes: the chosen member's; with everyone shown, the whole team's for its owner and a
// member's own for a member.
QString HistoryDialog::removal_member() const {
    const QString chosen = chosen_member();
    // Without rights the choice is returned as it is, and an empty one would mean everybody's
    // records. Callers therefore ask may_remove() as well, which refuses while the rights are
    // unknown.
    if (!chosen.isEmpty() || !rights_ || rights_->team_owner)
        return chosen;
    return rights_->member;
}

// The server would delete none of another member's records: a member is not offered it.
bool HistoryDialog::may_remove() const {
    // For a member who is not the owner, 全部成员 gives their own name and is allowed, while another
    // member chosen in person_ gives a different name and is not.
    return rights_ && (rights_->team_owner || removal_member() == rights_->member);
}

void HistoryDialog::show_removal_rights() {
    delete_keyword_->setEnabled(!shown_keyword_.isEmpty() && may_remove());
    clear_all_->setEnabled(may_remove());
    if (!reader_->on_server())
        return;
    const QString member = removal_member();
    // Unknown rights come first, since the later branches read rights_. An empty member is tested
    // before the comparison with one's own name, because it stands for the whole team.
    if (!rights_)
        clear_all_->setText(QStringLiteral("清空历史"));
    else if (member.isEmpty())
        clear_all_->setText(QStringLiteral("清空整个团队的历史"));
    else if (member == rights_->member)
        clear_all_->setText(QStringLiteral("清空我的历史"));
    else
        clear_all_->setText(QStringLiteral("清空此成员的历史"));
}

// Selects the row without selectionChanged reaching show_selected(), so that putting a selection
// back does not reread the trend and records. Callers that want them refreshed call
// show_selected() themselves. A row of -1, for a keyword not in the list, makes an invalid index
// and clears the selection.
void HistoryDialog::select_quietly(int row) {
    const QSignalBlocker quiet(keywords_->selectionModel());
    const QModelIndex found = keywords_model_->index(row, KeywordsModel::keyword_column);
    if (!found.isValid())
        return keywords_->clearSelection();
    keywords_->selectRow(found.row());
    keywords_->scrollTo(found);
}

void HistoryDialog::reload() {
    read_keywords(true);
    if (reader_->on_server())
        read_members();
}

// Of the two ways to filter, the store does it while the list is paged, and the model once it is
// whole. Either way trend and records are left alone unless the shown keyword falls out of the
// list.
void HistoryDialog::apply_filter() {
    if (!whole_list_)
        return read_keywords(false);
    keywords_model_->set_filters(filter_->text().trimmed(), watched_only_->isChecked());
    const int row = keywords_model_->row_of(shown_keyword_);
    select_quietly(row);
    if (row < 0)
        show_selected();
}

void HistoryDialog::apply_roots() {
    // The model is given functions and not a copy of the marks, so it asks the panel itself which
    // keywords to show and which group each is in.
    keywords_model_->set_marks([this](std::size_t keyword) { return roots_->shown(keyword); },
                               [this](std::size_t keyword) { return roots_->group(keyword); });
    const int row = keywords_model_->row_of(shown_keyword_);
    select_quietly(row);
    if (row < 0)
        show_selected();
}

// Both filters are cleared, since either could hide the keyword asked for. Their signals are
// blocked, as each would otherwise start apply_filter() while the other is still set and
// shown_keyword_ still names the old keyword.
void HistoryDialog::select_keyword(const QString& keyword) {
    const QSignalBlocker quiet_filter(filter_);
    const QSignalBlocker quiet_watched(watched_only_);
    filter_->clear();
    watched_only_->setChecked(false);
    // Set before read_keywords(), which copies it as the keyword to find and select in the new
    // list.
    shown_keyword_ = keyword;
    if (!whole_list_)
        return read_keywords(true);
    keywords_model_->set_filters({}, false);
    select_quietly(keywords_model_->row_of(keyword));
    show_selected();
}

// Of several selected, the one the keyboard or the mouse is on, so that Ctrl and Shift leave the trend shown
// where they are.
QString HistoryDialog::selected_keyword() const {
    const QItemSelectionModel* selection = keywords_->selectionModel();
    const QModelIndex current = selection->currentIndex();
    if (current.isValid() && selection->isRowSelected(current.row()))
        return current.siblingAtColumn(KeywordsModel::keyword_column).data().toString();
    // The current row can be an unselected one, for instance after Ctrl has taken it out of the
    // selection; the first of the selected rows is then used.
    const QModelIndexList selected = selection->selectedRows(KeywordsModel::keyword_column);
    return selected.isEmpty() ? QString() : selected.front().data().toString();
}

QStringList HistoryDialog::selected_keywords() const {
    QModelIndexList selected = keywords_->selectionModel()->selectedRows(KeywordsModel::keyword_column);
    // selectedRows() promises no order; sorted by row, the keywords reach the comparison and the
    // report in the order of the list.
    std::sort(selected.begin(), selected.end());
    QStringList keywords;
    // A row whose page has not arrived has no keyword to give yet and is passed over.
    for (const QModelIndex& row : selected)
        if (const QString keyword = row.data().toString(); !keyword.isEmpty())
            keywords << keyword;
    return keywords;
}

// The point where a changed selection takes effect: shown_keyword_ is set first, because the
// trend, the records and the states of the buttons below are all worked out from it. With nothing
// selected it becomes empty, and the actions that need a keyword are switched off.
void HistoryDialog::show_selected() {
    shown_keyword_ = selected_keyword();
    records_model_->show_keyword(shown_keyword_, chosen_member());
    show_trend();
    export_keyword_->setEnabled(!shown_keyword_.isEmpty());
    // Map and report also work on a set of keywords, so chosen roots are enough to enable them
    // with no keyword selected. The graph and the export of records need the one keyword.
    demand_map_->setEnabled(!shown_keyword_.isEmpty() || roots_narrow_the_list());
    report_->setEnabled(!shown_keyword_.isEmpty() || roots_narrow_the_list());
    keyword_graph_->setEnabled(!shown_keyword_.isEmpty());
    show_removal_rights();
    show_watch_state();
}

void HistoryDialog::show_watch_state() {
    watch_->setEnabled(!shown_keyword_.isEmpty());
    watch_->setText(keywords_model_->is_watched(shown_keyword_) ? QStringLiteral("取消关注") : QStringLiteral("关注"));
}

// Unwatched under 只看关注, the keyword leaves the list and nothing stays selected.
void HistoryDialog::toggle_watch() {
    if (shown_keyword_.isEmpty())
        return;
    // The button's text is not changed here. write() reloads the list after a success, and
    // show_selected() then sets the text from what the store holds.
    if (keywords_model_->is_watched(shown_keyword_))
        write([keyword = shown_keyword_](Store& store) { return store.unwatch(keyword); });
    else
        write(
            [keyword = shown_keyword_](Store& store) { return store.watch(keyword, QDateTime::currentDateTimeUtc()); });
}

void HistoryDialog::show_trend() {
    // Counted up even when no keyword is shown, so that a trend still being read for the previous
    // one cannot replace the prompt set below.
    const int read = ++trend_read_;
    const QString keyword = shown_keyword_;
    if (keyword.isEmpty())
        return chart_->show_trend(QStringLiteral("请在左侧选择关键字"), {});
    reader_->run<ReadResult<std::vector<TrendPoint>>>(
        [keyword, member = chosen_member()](Store& store) { return store.trend(keyword, member); },
        [this, read, keyword](ReadResult<std::vector<TrendPoint>> days) {
            if (read == trend_read_ && answered(days.ok() ? nullptr : &days.failure()))
                chart_->show_trend(QStringLiteral("「") + keyword + QStringLiteral("」的趋势"), std::move(days).rows());
        });
}

// Written as it is read, on the reader's thread, into a file that takes its place only when whole.
void HistoryDialog::export_records(const QString& keyword, const QString& name) {
    const QString path = actions_.choose_export_file(
        collect::proposed_export_path(name, QDateTime::currentDateTime(), collect::ExportFormat::csv));
    // An empty path means that no file was chosen; nothing is read then.
    if (path.isEmpty())
        return;
    reader_->run<ReadResult<std::optional<QString>>>(
        [keyword, member = chosen_member(), path,
         closing = closing_](Store& store) -> ReadResult<std::optional<QString>> {
            collect::CsvExport file(path);
            // The header row counts as one of the first 1000: with 2500 records the file is given
            // the header and 999 records, then 1000, then the last 501.
            QList<QStringList> rows{history_headers()};
            const auto hand_over = [&file, &rows] {
                const bool written = file.add(rows);
                rows.clear();
                return written;
            };
            const ReadResult<int> taken =
                store.each_record(keyword, member, [&rows, &hand_over, &closing](const SearchRecord& record) {
                    rows.append(history_row(record));
                    // Returning false ends the reading, either because the dialog is closing or
                    // because the file did not take the rows. hand_over() is reached only when
                    // 1000 rows have gathered, and it empties the list for the next ones.
                    return !*closing && (rows.size() < export_chunk || hand_over());
                });
            if (!taken.ok())
                return taken.failure();
            // Given up: the file is left as it was.
            if (*closing)
                return std::optional<QString>();
            // Hands over what is left below a full chunk; with no records at all this is the
            // header alone.
            hand_over();
            return file.finish();
        },
        [this](ReadResult<std::optional<QString>> saved) {
            if (answered(saved.ok() ? nullptr : &saved.failure()) && saved.rows())
                actions_.show_message(*saved.rows());
        });
}

void HistoryDialog::open_demand_map(const QString& keyword) {
    if (keyword.isEmpty())
        return;
    reader_->run<ReadResult<std::optional<SearchRecord>>>(
        [keyword, member = chosen_member()](Store& store) {
            return newest_record_with_regions(store, keyword, member);
        },
        [this, keyword](ReadResult<std::optional<SearchRecord>> newest) {
            if (!answered(newest.ok() ? nullptr : &newest.failure()))
                return;
            // A keyword may have records and still none with regions, so the message speaks of
            // regions and not of missing records.
            if (!newest.rows())
                return actions_.show_message(QStringLiteral("「") + keyword +
                                             QStringLiteral("」没有带需求地区的记录。"));
            show_record_demand_map(keyword, *newest.rows(), {actions_.choose_export_file, actions_.show_message}, this);
        });
}

void HistoryDialog::open_comparison(const QStringList& keywords) {
    // The comparison shares the reader and keeps the member chosen now; changing person_ later
    // does not affect it. Its failed reads come back to answered() here, so the status line and
    // the single report of a failure serve both dialogs.
    auto* comparison = new ComparisonDialog(
        reader_, chosen_member(),
        {actions_.choose_export_file, actions_.show_message, [this](const Failure& failure) { answered(&failure); }},
        keywords, this);
    // With this dialog as parent, a closed comparison would otherwise stay in memory until the
    // history dialog itself is destroyed.
    comparison->setAttribute(Qt::WA_DeleteOnClose);
    comparison->show();
}

void HistoryDialog::export_report(const QString& keyword) {
    if (keyword.isEmpty())
        return;
    const QString path =
        actions_.choose_export_file(collect::proposed_report_path(keyword, QDateTime::currentDateTime()));
    if (path.isEmpty())
        return;
    reader_->run<ReadResult<std::optional<QString>>>(
        [keyword, member = chosen_member(), path](Store& store) -> ReadResult<std::optional<QString>> {
            ReadResult<std::optional<report::KeywordSection>> newest = newest_keyword_section(store, keyword, member);
            if (!newest.ok())
                return newest.failure();
            // Having no records is not a failure: the sentence travels back in the place of the
            // message from save_report(), is shown the same way, and no report is saved.
            if (!newest.rows())
                return std::optional<QString>(QStringLiteral("「") + keyword + QStringLiteral("」没有记录。"));
            return collect::save_report(
                path, {QStringLiteral("关键字「") + keyword + QStringLiteral("」"),
                       history_provenance(store, QStringLiteral("历史与趋势：这个关键字最近一次的搜索"), {}, member),
                       {*std::move(newest).rows()}});
        },
        [this](ReadResult<std::optional<QString>> saved) {
            if (answered(saved.ok() ? nullptr : &saved.failure()) && saved.rows())
                actions_.show_message(*saved.rows());
        });
}

void HistoryDialog::open_keyword_graph(const QString& keyword) {
    if (keyword.isEmpty())
        return;
    reader_->run<ReadResult<GraphSearches>>(
        [keyword, member = chosen_member()](Store& store) { return graph_searches(store, keyword, member); },
        [this, keyword](ReadResult<GraphSearches> read) {
            if (!answered(read.ok() ? nullptr : &read.failure()))
                return;
            // Without a centre there is no search to draw from, and the title below needs the
            // centre's time.
            if (!read.rows().centre)
                return actions_.show_message(QStringLiteral("「") + keyword + QStringLiteral("」没有记录。"));
            auto* graph =
                new collect::KeywordGraphDialog(keyword, {actions_.choose_export_file, actions_.show_message}, this);
            graph->setAttribute(Qt::WA_DeleteOnClose);
            // A keyword chosen in the graph goes through select_keyword(), which clears the
            // filters so that they cannot keep it out of the list.
            connect(graph, &collect::KeywordGraphDialog::keyword_chosen, this,
                    [this](const QString& chosen) { select_keyword(chosen); });
            graph->show_graph(graph_of(read.rows()), QStringLiteral("「") + keyword + QStringLiteral("」的需求图谱（") +
                                                         read.rows().centre->searched_at.toLocalTime().toString(
                                                             QStringLiteral("yyyy-MM-dd HH:mm")) +
                                                         QStringLiteral(" 的搜索）"));
            graph->show();
        });
}

bool HistoryDialog::roots_narrow_the_list() const {
    // whole_list_ is required because chosen_keyword_set() reads the text of each listed row, and
    // in a paged list rows may still be waiting for theirs.
    return roots_ && whole_list_ && roots_->roots_chosen();
}

// Decides whether the map and the report work on a set or on one keyword. Two or more selected
// rows win over the roots; with one or none selected, chosen roots stand for all the rows they
// leave in the list. Without either the result is empty and the callers use shown_keyword_. Three
// selected rows give the name 选中的 3 个关键字.
std::optional<HistoryDialog::KeywordSet> HistoryDialog::chosen_keyword_set() const {
    if (const QStringList selected = selected_keywords(); selected.size() > 1)
        return KeywordSet{selected, QStringLiteral("选中的 %1 个关键字").arg(selected.size())};
    if (!roots_narrow_the_list())
        return std::nullopt;
    QStringList listed;
    for (int row = 0; row < keywords_model_->rowCount(); ++row)
        listed << keywords_model_->index(row, KeywordsModel::keyword_column).data().toString();
    return KeywordSet{listed, QStringLiteral("所选词根的 %1 个关键字").arg(listed.size())};
}

void HistoryDialog::open_chosen_demand_map() {
    if (const std::optional<KeywordSet> chosen = chosen_keyword_set())
        return open_summed_demand_map(chosen->keywords, chosen->name + QStringLiteral("的需求地图"));
    open_demand_map(shown_keyword_);
}

// Each keyword's latest search that found regions, read on the reader's thread, summed on one map.
void HistoryDialog::open_summed_demand_map(const QStringList& keywords, const QString& title) {
    reader_->run<ReadResult<std::vector<demand_map::RegionVolumes>>>(
        [keywords, member = chosen_member()](Store& store) -> ReadResult<std::vector<demand_map::RegionVolumes>> {
            std::vector<demand_map::RegionVolumes> searches;
            // One failed read ends the whole sum, so a map is never drawn from part of the
            // keywords because of a failure. A keyword without regions is no failure and just adds
            // nothing.
            for (const QString& keyword : keywords) {
                const ReadResult<std::optional<SearchRecord>> newest =
                    newest_record_with_regions(store, keyword, member);
                if (!newest.ok())
                    return newest.failure();
                if (newest.rows())
                    searches.push_back({newest.rows()->found.regions, newest.rows()->found.volumes});
            }
            return searches;
        },
        [this, title](ReadResult<std::vector<demand_map::RegionVolumes>> searches) {
            if (!answered(searches.ok() ? nullptr : &searches.failure()))
                return;
            if (searches.rows().empty())
                return actions_.show_message(QStringLiteral("这些关键字没有带需求地区的记录。"));
            auto* map = new collect::DemandMapDialog(title, QStringLiteral("需求地图"),
                                                     demand_map::region_demand(searches.rows()),
                                                     {actions_.choose_export_file, actions_.show_message}, this);
            map->setAttribute(Qt::WA_DeleteOnClose);
            map->show();
        });
}

void HistoryDialog::export_chosen_report() {
    if (const std::optional<KeywordSet> chosen = chosen_keyword_set())
        return export_set_report(chosen->keywords, chosen->name);
    export_report(shown_keyword_);
}

// Each keyword as its latest search found it, its regions those of its latest search that found any, in one
// section: the table, the figures summed and the map of their regions summed.
void HistoryDialog::export_set_report(const QStringList& keywords, const QString& title) {
    const QString path = actions_.choose_export_file(
        collect::proposed_report_path(QStringLiteral("历史与趋势"), QDateTime::currentDateTime()));
    if (path.isEmpty())
        return;
    reader_->run<ReadResult<std::optional<QString>>>(
        [keywords, title, member = chosen_member(), path](Store& store) -> ReadResult<std::optional<QString>> {
            report::KeywordSetSection section{title, {}};
            for (const QString& keyword : keywords) {
                ReadResult<std::optional<report::KeywordSection>> newest =
                    newest_keyword_section(store, keyword, member);
                if (!newest.ok())
                    return newest.failure();
                // A keyword without records is left out of the section and does not stop the
                // report.
                if (newest.rows())
                    section.keywords.push_back(std::move(newest.rows()->found));
            }
            return collect::save_report(
                path, {title,
                       history_provenance(store, QStringLiteral("历史与趋势：每个关键字最近一次的搜索"), {}, member),
                       {std::move(section)}});
        },
        [this](ReadResult<std::optional<QString>> saved) {
            if (answered(saved.ok() ? nullptr : &saved.failure()) && saved.rows())
                actions_.show_message(*saved.rows());
        });
}

// Watching, unwatching and removal come through here. On success, or when was_run_replaced()
// holds, a status line about the server is cleared and everything is read again, so that the
// widgets show what the store now has. On another failure nothing is reloaded, and answered()
// decides how it is told.
void HistoryDialog::write(std::function<WriteResult(Store&)> writing) {
    reader_->run<WriteResult>(std::move(writing), [this](const WriteResult& written) {
        if (written || written.was_run_replaced()) {
            answered(nullptr);
            reload();
        } else {
            answered(&written.failure());
        }
    });
}

void HistoryDialog::delete_keyword() {
    // The conditions that enable the button are tested again at the click. removal_member() and
    // not chosen_member() is passed on, so that a member viewing everyone removes just their own
    // records.
    if (!shown_keyword_.isEmpty() && may_remove())
        remove_asking(shown_keyword_, removal_member());
}

void HistoryDialog::clear_history() {
    if (may_remove())
        remove_asking({}, removal_member());
}

// Counted first, on the reader's thread: the question says how many records go, and those are the ones that go.
void HistoryDialog::remove_asking(const QString& keyword, const QString& member) {
    reader_->run<ReadResult<Removal>>([keyword, member](Store& store) { return store.removal(keyword, member); },
                                      [this](ReadResult<Removal> counted) {
                                          if (!answered(counted.ok() ? nullptr : &counted.failure()))
                                              return;
                                          const Removal& removal = counted.rows();
                                          if (removal.records == 0)
                                              return actions_.show_message(QStringLiteral("没有可删除的记录。"));
                                          // The counted removal is copied into the write, as the
                                          // answer it came from is gone by the time the store runs
                                          // it.
                                          if (actions_.confirm(removal_question(removal)))
                                              write([removal](Store& store) { return store.remove(removal); });
                                      });
}

// On a server the question says whose records go: the whole team's, mine (the others' stay), or one member's.
QString HistoryDialog::removal_question(const Removal& removal) const {
    const QString records = QString::number(removal.records);
    const QString cannot_undo = QStringLiteral("删除后无法恢复。");
    // Without a server there is nobody else to name, so the question does without an owner;
    // clearing everything also leaves out the number.
    if (!reader_->on_server())
        return removal.keyword.isEmpty() ? QStringLiteral("清空全部历史记录？") + cannot_undo
                                         : QStringLiteral("删除「") + removal.keyword + QStringLiteral("」的全部 ") +
                                               records + QStringLiteral(" 条记录？") + cannot_undo;
    const bool whole_team = removal.member.isEmpty();
    const bool mine = !whole_team && rights_ && removal.member == rights_->member;
    // The name as the combo box shows it. It is used only when a single other member is meant; for
    // the whole team or oneself the wording below does without it.
    const QString member = person_->itemText(person_->findData(removal.member));
    if (removal.keyword.isEmpty()) {
        const QString whose = whole_team ? QStringLiteral("整个团队")
                              : mine     ? QStringLiteral("我")
                                         : QStringLiteral("成员 ") + member + u' ';
        const QString note = whole_team ? QStringLiteral("（所有成员的）")
                             : mine     ? QStringLiteral("（其他成员的记录保留）")
                                        : QString();
        // For 12 of one's own records this reads 清空我的全部 12 条历史记录（其他成员的记录保留）？删除后无法恢复。
        return QStringLiteral("清空") + whose + QStringLiteral("的全部 ") + records + QStringLiteral(" 条历史记录") +
               note + QStringLiteral("？") + cannot_undo;
    }
    const QString whose = whole_team ? QStringLiteral("整个团队所有成员的")
                          : mine     ? QStringLiteral("我的，其他成员的记录保留")
                                     : QStringLiteral("成员 ") + member + QStringLiteral(" 的");
    // For 12 records of the member 甲（a1） this reads 删除「加盟」的全部 12 条记录（成员 甲（a1） 的）？删除后无法恢复。
    return QStringLiteral("删除「") + removal.keyword + QStringLiteral("」的全部 ") + records +
           QStringLiteral(" 条记录（") + whose + QStringLiteral("）？") + cannot_undo;
}

} // namespace history
