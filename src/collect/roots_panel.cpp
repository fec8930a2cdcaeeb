/*
 * Splits keywords into roots, lists roots and groups, and marks for each keyword row its group and
 * whether it is shown. Keywords enter through set_keywords(), wait for the pacer and are split by
 * the word book, which answers take_split(). show_split() then fills both tables and mark_rows()
 * sets the marks and emits marks_changed. One split is awaited at a time, while two flags remember
 * what changed meanwhile. Choosing roots or ticking a box redoes only the marks; word edits go to
 * the book, whose changed signal leads back to refresh().
 */
#include "collect/roots_panel.h"

#include "collect/dialog_controls.h"
#include "collect/word_list_dialog.h"
#include "word_book/grouped_table.h"
#include "word_book/word_book.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace collect {

namespace {

constexpr int suggested_groups = 10;
// A mining run adds keywords several times a second: the roots follow at this pace.
constexpr int refresh_interval_ms = 300;

QString excluded_mark() {
    return QStringLiteral("排除");
}

// setModel() is what gives the table the selection model used later, so a table must come from
// here before connect_controls() reaches for it.
QTableView* figures_table(QAbstractItemModel* model, const char* object_name, const char* accessible_name) {
    auto* table = named(new QTableView, object_name, accessible_name);
    table->setModel(model);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return table;
}

} // namespace

QList<QStringList> with_group_column(QList<QStringList> rows, const QStringList& groups) {
    // Row 0 is the header, so row r takes groups[r - 1]. With three rows and one group the added
    // cells are the header, that group and an empty text, since value() gives an empty string past
    // the end.
    for (qsizetype row = 0; row < rows.size(); ++row)
        rows[row].append(row == 0 ? QStringLiteral("分组") : groups.value(row - 1));
    return rows;
}

RootsPanel::RootsPanel(roots::WordBook& book, QWidget* parent)
    : QWidget(parent), book_(book), root_rows_(QStringLiteral("词根")) {
    refresh_pacer_.setSingleShot(true);
    refresh_pacer_.setInterval(refresh_interval_ms);
    // The order matters: the controls must exist before they are connected, and the book is
    // connected before it loads so that a change it announces while loading is not missed. The
    // last call asks for a first split even though no keywords are set yet.
    build();
    connect_controls();
    book_.load();
    refresh();
}

void RootsPanel::build() {
    root_view_ = new QSortFilterProxyModel(this);
    root_view_->setSourceModel(&root_rows_);
    // The filter looks at column 0 only, the proxy's default, so typing a number does not match
    // the figures.
    root_view_->setFilterCaseSensitivity(Qt::CaseInsensitive);
    filter_ = named(new QLineEdit, "root_filter", "筛选词根");
    filter_->setPlaceholderText(QStringLiteral("筛选词根"));
    filter_->setClearButtonEnabled(true);
    roots_table_ = figures_table(root_view_, "roots", "词根");
    roots_table_->setSortingEnabled(true);
    roots_table_->sortByColumn(-1, Qt::AscendingOrder); // most keywords first until a header is clicked
    roots_table_->setContextMenuPolicy(Qt::CustomContextMenu);
    any_root_ = named(new QCheckBox(QStringLiteral("任一词根即可")), "any_root", "任一词根即可");
    show_excluded_ = named(new QCheckBox(QStringLiteral("显示已排除")), "show_excluded", "显示已排除");
    make_group_ = named(new QPushButton(QStringLiteral("设为分组")), "make_group", "设为分组");
    suggest_groups_ = named(new QPushButton(QStringLiteral("建议分组")), "suggest_groups", "建议分组");
    groups_table_ = named(new QTableWidget(0, 5), "groups", "分组");
    groups_table_->setHorizontalHeaderLabels(QStringList{QStringLiteral("分组")} + roots::figure_headers());
    groups_table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    groups_table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    groups_table_->verticalHeader()->setVisible(false);
    groups_table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    remove_group_ = named(new QPushButton(QStringLiteral("取消分组")), "remove_group", "取消分组");
    excluded_words_ = named(new QPushButton(QStringLiteral("排除词…")), "excluded_words", "排除词");
    user_words_ = named(new QPushButton(QStringLiteral("自定义词…")), "user_words", "自定义词");
    summary_ = named(new QLabel, "roots_summary", "词根概况");
    summary_->setWordWrap(true);

    auto* switches = new QHBoxLayout;
    switches->addWidget(any_root_);
    switches->addWidget(show_excluded_);
    switches->addStretch();
    auto* root_buttons = new QHBoxLayout;
    root_buttons->addWidget(make_group_);
    root_buttons->addWidget(suggest_groups_);
    root_buttons->addStretch();
    auto* list_buttons = new QHBoxLayout;
    list_buttons->addWidget(remove_group_);
    list_buttons->addStretch();
    list_buttons->addWidget(excluded_words_);
    list_buttons->addWidget(user_words_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(filter_);
    layout->addWidget(roots_table_, 3);
    layout->addLayout(switches);
    layout->addLayout(root_buttons);
    layout->addWidget(groups_table_, 2);
    layout->addLayout(list_buttons);
    layout->addWidget(summary_);
}

void RootsPanel::connect_controls() {
    connect(&refresh_pacer_, &QTimer::timeout, this, &RootsPanel::refresh);
    // A change in the book is followed at once, without the pacer, because it comes from an edit
    // and not from a stream of keywords.
    connect(&book_, &roots::WordBook::changed, this, &RootsPanel::refresh);
    connect(filter_, &QLineEdit::textChanged, root_view_, &QSortFilterProxyModel::setFilterFixedString);
    connect(roots_table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &RootsPanel::take_chosen_roots);
    connect(groups_table_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &RootsPanel::groups_chosen);
    connect(roots_table_, &QWidget::customContextMenuRequested, this, &RootsPanel::show_root_menu);
    // Both boxes affect which rows match but not the split itself, so the marks are recomputed
    // from the split already held.
    connect(any_root_, &QCheckBox::toggled, this, &RootsPanel::mark_rows);
    connect(show_excluded_, &QCheckBox::toggled, this, &RootsPanel::mark_rows);
    connect(make_group_, &QPushButton::clicked, this,
            [this] { add_words(&roots::WordLists::groups, selected_roots()); });
    connect(suggest_groups_, &QPushButton::clicked, this, [this] {
        const std::vector<std::string> suggested =
            split_.roots.suggest_groups(roots::utf8_words(book_.lists().groups), suggested_groups);
        QStringList roots;
        for (const std::string& root : suggested)
            roots.append(QString::fromStdString(root));
        add_words(&roots::WordLists::groups, roots);
    });
    connect(remove_group_, &QPushButton::clicked, this, [this] {
        // The names are removed from a copy, so the table and its selection stay as they are while
        // the loop reads them. A selected row whose text is not in the list removes nothing.
        QStringList groups = book_.lists().groups;
        for (const QModelIndex& index : groups_table_->selectionModel()->selectedRows())
            groups.removeAll(groups_table_->item(index.row(), 0)->text());
        set_groups(groups);
    });
    connect(excluded_words_, &QPushButton::clicked, this, [this] {
        edit_list(roots::WordList::excluded, QStringLiteral("排除词"),
                  QStringLiteral("含有这些词的关键字不列出、不导出，挖掘时也不搜索。每行一个词。"));
    });
    connect(user_words_, &QPushButton::clicked, this, [this] {
        edit_list(roots::WordList::user_words, QStringLiteral("自定义词"),
                  QStringLiteral("分词时这些词不会被拆开，如“小红书”“直播带货”。每行一个词。"));
    });
}

void RootsPanel::set_keywords(std::vector<roots::KeywordFigures> keywords) {
    // True when the old keywords are the beginning of the new ones: {a, b} to {a, b, c} is an
    // addition, {a, b} to {b, a} or to {a} a replacement. The size is tested first because
    // std::equal would otherwise read past the end of a shorter list. Only the texts are compared,
    // so changed figures alone do not count as a replacement.
    const bool added_to = keywords.size() >= keywords_.size() &&
                          std::equal(keywords_.begin(), keywords_.end(), keywords.begin(),
                                     [](const roots::KeywordFigures& a, const roots::KeywordFigures& b) {
                                         return a.keyword == b.keyword;
                                     });
    // The split under way numbers its rows by the old list. After an addition those numbers still
    // fit, after a replacement they do not, and take_split() must discard the result.
    if (split_under_way_ && !added_to)
        replaced_while_splitting_ = true;
    keywords_ = std::move(keywords);
    // A running pacer is not restarted: keywords arriving faster than its interval would otherwise
    // put the refresh off for as long as they kept coming.
    if (!refresh_pacer_.isActive())
        refresh_pacer_.start();
}

// Brings the split and the marks level with keywords_ before returning, by splitting on the
// calling thread. It returns at once when no refresh is waiting or under way.
void RootsPanel::catch_up() {
    if (!refresh_pacer_.isActive() && !split_under_way_ && !changed_while_splitting_)
        return;
    refresh_pacer_.stop();
    // Forgetting the number makes take_split() ignore the answer still to come, which would
    // otherwise replace this newer result.
    split_under_way_.reset();
    changed_while_splitting_ = false;
    replaced_while_splitting_ = false;
    show_split(book_.split_now(keywords_));
}

bool RootsPanel::shown(std::size_t row) const {
    // Rows added since the last marking have no mark yet and count as shown. With 50 rows marked
    // and 53 in the run, rows 50 to 52 are shown, not excluded and without a group.
    return row >= shown_.size() || shown_[row];
}

bool RootsPanel::excluded(std::size_t row) const {
    return row < split_.excluded.size() && split_.excluded[row];
}

QString RootsPanel::group(std::size_t row) const {
    return row < groups_.size() ? groups_[row] : QString();
}

int RootsPanel::excluded_count() const {
    return static_cast<int>(std::count(split_.excluded.begin(), split_.excluded.end(), true));
}

QList<QStringList> RootsPanel::group_summary() const {
    return roots::group_summary(split_.roots, book_.lists().groups);
}

QStringList RootsPanel::top_roots(int count) const {
    QStringList roots;
    // Takes the split's own order, so the user's filter and sorting do not affect the result.
    // Fewer come back when the split has fewer roots.
    for (const roots::RootFigures& root : split_.roots.roots()) {
        if (roots.size() == count)
            break;
        roots.append(QString::fromStdString(root.root));
    }
    return roots;
}

// Works on the rows of the filtered view, so a root the filter hides is not selected. Unless the
// selection model's signals are blocked, each selected row runs take_chosen_roots() and so a full
// marking.
void RootsPanel::choose_roots(const QStringList& roots) {
    QItemSelectionModel* selection = roots_table_->selectionModel();
    selection->clearSelection();
    for (int row = 0; row < root_view_->rowCount(); ++row)
        if (roots.contains(root_view_->index(row, 0).data().toString()))
            selection->select(root_view_->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void RootsPanel::refresh() {
    // This call does the work the pacer was waiting for, so a pending timeout would only repeat
    // it.
    refresh_pacer_.stop();
    if (split_under_way_) {
        // No second split is asked while one is under way; take_split() sees the flag and
        // refreshes again, so any number of changes in between costs one more split.
        changed_while_splitting_ = true;
        return;
    }
    // Each split asked gets its own number, by which its answer is recognised.
    const int split = ++splits_asked_;
    split_under_way_ = split;
    replaced_while_splitting_ = false;
    // The answer may come after the panel is gone, and the guarded pointer is then null.
    book_.split(keywords_, [panel = QPointer(this), split](roots::SplitKeywords found) {
        if (panel)
            panel->take_split(split, std::move(found));
    });
}

// A split of rows since replaced is not shown; one of rows since added to is, the new rows following.
void RootsPanel::take_split(int split, roots::SplitKeywords found) {
    // If catch_up() ran while split 4 was under way and split 5 has been asked since, the answer
    // to 4 stops here and 5 stays awaited.
    if (split_under_way_ != split)
        return;
    split_under_way_.reset();
    if (!replaced_while_splitting_)
        show_split(std::move(found));
    // The flag is cleared before refresh(), which would leave it set and cause a needless further
    // split. refresh() clears the other flag itself.
    if (changed_while_splitting_ || replaced_while_splitting_) {
        changed_while_splitting_ = false;
        refresh();
    }
}

// Freeing a team's split takes the window's thread some 20 ms: the book's thread frees the one shown before.
void RootsPanel::show_split(roots::SplitKeywords found) {
    // The new split must be in place before the three calls below, which all read split_. Roots
    // come before marks because fill_roots() may shorten chosen_, which mark_rows() matches
    // against.
    book_.free_on_its_thread(std::exchange(split_, std::move(found)));
    fill_roots();
    fill_groups();
    mark_rows();
}

void RootsPanel::fill_roots() {
    // Without the blocker, restoring the selection row by row would run take_chosen_roots() with a
    // half-restored choice, overwriting chosen_ and marking all rows each time. show_split() marks
    // once at the end instead.
    const QSignalBlocker quiet(roots_table_->selectionModel());
    root_rows_.set_rows(split_.roots.roots(), split_.root_names);
    // A chosen root that the new split no longer has is dropped; kept, it would go on filtering
    // the rows by a root the user can neither see nor deselect.
    std::erase_if(chosen_, [this](const std::string& root) {
        return std::none_of(split_.roots.roots().begin(), split_.roots.roots().end(),
                            [&](const roots::RootFigures& known) { return known.root == root; });
    });
    QStringList chosen;
    for (const std::string& root : chosen_)
        chosen.append(QString::fromStdString(root));
    choose_roots(chosen);
}

void RootsPanel::fill_groups() {
    const std::vector<roots::RootFigures> groups = split_.roots.group_figures(roots::utf8_words(book_.lists().groups));
    groups_table_->setRowCount(static_cast<int>(groups.size()));
    for (std::size_t row = 0; row < groups.size(); ++row) {
        const QStringList texts = roots::figure_texts(groups[row].root, groups[row].figures);
        // The table owns its items and deletes the one replaced. Column 0 is read back as the
        // group's name when groups are removed or listed as chosen, so it must stay the plain
        // name.
        for (int column = 0; column < texts.size(); ++column)
            groups_table_->setItem(static_cast<int>(row), column, new QTableWidgetItem(texts[column]));
    }
}

// Counted and excluded keywords are numbered apart, each from 0. With excluded = {no, yes, no,
// yes}, counted holds rows 0 and 2: counted number 1 is row 2, and excluded number 1 is row 3. The
// first loop translates through split_.counted, the second by counting the excluded rows it
// passes.
void RootsPanel::mark_rows() {
    const std::vector<std::string> groups = roots::utf8_words(book_.lists().groups);
    const roots::RootMatch match = any_root_->isChecked() ? roots::RootMatch::any : roots::RootMatch::all;
    const std::size_t rows = split_.excluded.size();
    groups_.assign(rows, QString());
    shown_.assign(rows, false);
    std::unordered_map<std::string, QString> group_texts; // a few groups for many keywords
    for (std::size_t counted = 0; counted < split_.counted.size(); ++counted) {
        const std::size_t row = split_.counted[counted];
        // The text is converted once for each group; later rows find it in the map and share the
        // same string.
        auto [group, added] = group_texts.try_emplace(split_.roots.group_of(counted, groups));
        if (added)
            group->second = QString::fromStdString(group->first);
        groups_[row] = group->second;
        shown_[row] = split_.roots.matches(counted, chosen_, match);
    }
    std::size_t excluded = 0;
    for (std::size_t row = 0; row < rows; ++row)
        if (split_.excluded[row]) {
            groups_[row] = excluded_mark();
            // The number advances only when the box is ticked, because && stops before it
            // otherwise. That suffices: with the box clear no excluded row is matched, so the
            // number is not used.
            shown_[row] = show_excluded_->isChecked() && split_.excluded_roots.matches(excluded++, chosen_, match);
        }
    // Unavailable is tested before not ready, so that a dictionary that was not found is not
    // announced as still loading.
    if (book_.unavailable())
        summary_->setText(QStringLiteral("未找到分词词典，无法列出词根。"));
    else if (!book_.ready())
        summary_->setText(QStringLiteral("正在载入分词词典…"));
    else
        summary_->setText(QStringLiteral("%1 个词根，已排除 %2 个关键字")
                              .arg(split_.roots.roots().size())
                              .arg(rows - split_.counted.size()));
    // Emitted last, so that a listener calling shown(), excluded() or group() reads the finished
    // marks.
    emit marks_changed();
}

void RootsPanel::take_chosen_roots() {
    // The choice is kept as UTF-8 text and not as row numbers, so that it survives the table being
    // refilled and sorted.
    chosen_ = roots::utf8_words(selected_roots());
    mark_rows();
}

void RootsPanel::set_groups(const QStringList& groups) {
    roots::WordLists lists = book_.lists();
    lists.groups = groups;
    book_.set_lists(lists);
}

// The member pointer picks the list to extend. Words already in it are skipped, as are repeats
// within `words`, since each appended word is seen by the next test. The book is given the lists
// once, after the loop, and not for each word.
void RootsPanel::add_words(QStringList roots::WordLists::*list, const QStringList& words) {
    roots::WordLists lists = book_.lists();
    for (const QString& word : words)
        if (!(lists.*list).contains(word))
            (lists.*list).append(word);
    book_.set_lists(lists);
}

// What the user changed in the dialog, as edits: words that arrive while it is open stay.
void RootsPanel::edit_list(roots::WordList list, const QString& title, const QString& hint) {
    const QStringList before = roots::words_of(book_.lists(), list);
    // No value from the dialog leaves the book untouched.
    if (const std::optional<QStringList> words = edit_word_list(this, title, hint, before))
        book_.edit(roots::edits_between(list, before, *words));
}

void RootsPanel::show_root_menu(const QPoint& at) {
    // The menu acts on the selected roots, not on the one under the pointer, and does not open
    // when none is selected. The actions hold their own copy of the list, so a refresh while the
    // menu is open does not change what they add.
    const QStringList roots = selected_roots();
    if (roots.isEmpty())
        return;
    QMenu menu(this);
    connect(menu.addAction(QStringLiteral("设为排除词")), &QAction::triggered, this,
            [this, roots] { add_words(&roots::WordLists::excluded, roots); });
    connect(menu.addAction(QStringLiteral("设为分组")), &QAction::triggered, this,
            [this, roots] { add_words(&roots::WordLists::groups, roots); });
    // The position arrives in the viewport's coordinates, so it is mapped from the viewport;
    // mapping from the table would be off by the header's height.
    menu.exec(roots_table_->viewport()->mapToGlobal(at));
}

QStringList RootsPanel::chosen_groups() const {
    QStringList groups;
    // selectedRows() gives the index in column 0 of each fully selected row, which here holds the
    // group's name.
    for (const QModelIndex& index : groups_table_->selectionModel()->selectedRows())
        groups.append(index.data().toString());
    return groups;
}

QStringList RootsPanel::selected_roots() const {
    QStringList roots;
    // These indexes belong to the filtered and sorted view, so the text is read through them and
    // not looked up in root_rows_ by row number.
    for (const QModelIndex& index : roots_table_->selectionModel()->selectedRows())
        roots.append(index.data().toString());
    return roots;
}

} // namespace collect
