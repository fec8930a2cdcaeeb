#pragma once

#include "collect/root_figures_model.h"
#include "root_words/keyword_roots.h"
#include "values/word_edits.h"
#include "word_book/word_book.h"

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;
class QTableWidget;

namespace collect {

// 词根: the root words of the keywords of the table beside it, with their figures, sortable and filtered by a
// box; the roots chosen filter the table (keywords holding all of them, or any with 任一词根即可). Below, the groups
// with the same figures. Keywords holding a negative word are left out of everything, and hidden from the table
// unless 显示已排除 is on. The table asks each of its rows whether it is shown and its group. Keywords are split on
// the word book's thread, one split at a time: changes that come while one is under way make one more.
class RootsPanel : public QWidget {
    Q_OBJECT

public:
    explicit RootsPanel(roots::WordBook& book, QWidget* parent = nullptr);

    // The table's keywords, by its source rows; the panel and the marks follow a moment later, or at catch_up().
    void set_keywords(std::vector<roots::KeywordFigures> keywords);
    // Splits what is not split yet and waits for it: for an export, which must hold what the table is about to show.
    void catch_up();
    bool shown(std::size_t row) const;
    bool excluded(std::size_t row) const;
    // The row's group; 排除 for a keyword holding a negative word.
    QString group(std::size_t row) const;
    int excluded_count() const;
    // 分组汇总: a header row, then each group with its figures.
    QList<QStringList> group_summary() const;
    // Roots held by the most keywords first, at most `count`.
    QStringList top_roots(int count) const;
    void choose_roots(const QStringList& roots);
    bool roots_chosen() const { return !chosen_.empty(); }
    // The groups selected in the list of groups.
    QStringList chosen_groups() const;
    roots::WordBook& word_book() { return book_; }

signals:
    void marks_changed();
    void groups_chosen();

private:
    void build();
    void connect_controls();
    // Splits the keywords unless a split is under way, after which it comes again.
    void refresh();
    void take_split(int split, roots::SplitKeywords found);
    void show_split(roots::SplitKeywords found);
    void fill_roots();
    void fill_groups();
    void mark_rows();
    void take_chosen_roots();
    void set_groups(const QStringList& groups);
    // Appends those of `words` the list lacks.
    void add_words(QStringList roots::WordLists::*list, const QStringList& words);
    void edit_list(roots::WordList list, const QString& title, const QString& hint);
    void show_root_menu(const QPoint& at);
    QStringList selected_roots() const;

    roots::WordBook& book_;
    std::vector<roots::KeywordFigures> keywords_;
    int splits_asked_ = 0;
    std::optional<int> split_under_way_;
    bool changed_while_splitting_ = false;
    bool replaced_while_splitting_ = false; // not just added to: the split under way marks other rows
    // What the last split shown found, for the first rows of keywords_ (rows added since have no marks yet).
    roots::SplitKeywords split_;
    std::vector<QString> groups_;
    std::vector<bool> shown_;
    std::vector<std::string> chosen_;
    QTimer refresh_pacer_;

    RootFiguresModel root_rows_;
    QSortFilterProxyModel* root_view_ = nullptr;
    QLineEdit* filter_ = nullptr;
    QTableView* roots_table_ = nullptr;
    QCheckBox* any_root_ = nullptr;
    QCheckBox* show_excluded_ = nullptr;
    QLabel* summary_ = nullptr;
    QPushButton* make_group_ = nullptr;
    QPushButton* suggest_groups_ = nullptr;
    QTableWidget* groups_table_ = nullptr;
    QPushButton* remove_group_ = nullptr;
    QPushButton* excluded_words_ = nullptr;
    QPushButton* user_words_ = nullptr;
};

// `rows` (a header row, then a row per keyword) with 分组 at the end of each: `groups[i]` for the i-th keyword.
QList<QStringList> with_group_column(QList<QStringList> rows, const QStringList& groups);

} // namespace collect
