#pragma once

#include "store/search_record.h"

#include <QAbstractTableModel>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace history {

// The history's keywords with their number of records and last search (the watched ones in bold); a row's texts
// are made only when a view draws it. Either a page at a time: the number of keywords the filters keep is told
// first, and each page of them, read elsewhere, arrives when a view has reached it; or the whole list, held and
// filtered here, which the 词根 tab works on.
class KeywordsModel : public QAbstractTableModel {
public:
    enum Column { keyword_column, count_column, last_search_column, group_column, column_count };
    // Of a keyword by its place in set_keywords().
    using IsShown = std::function<bool(std::size_t keyword)>;
    using Group = std::function<QString(std::size_t keyword)>;
    // Asked once for each page a view reaches that has not arrived.
    using NeedPage = std::function<void(int page)>;

    KeywordsModel(int page_size, NeedPage need_page, QObject* parent);

    // A page at a time: `count` keywords, of which the pages given so far.
    void show_count(int count, std::map<int, std::vector<KeywordSummary>> pages = {});
    void add_page(int page, std::vector<KeywordSummary> rows);
    // The number of keywords, told later than the first pages: rows are added or taken away at the end.
    void set_count(int count);
    int page_size() const { return page_size_; }

    // The whole list, from now on.
    void set_keywords(std::vector<KeywordSummary> keywords);
    bool is_whole() const { return whole_; }
    const std::vector<KeywordSummary>& keywords() const { return keywords_; }
    // Of the whole list: shows only the keywords `shown` accepts among those the filters keep, each with its group
    // (分组).
    void set_marks(IsShown shown, Group group);
    // Of the whole list: shows only the keywords that hold `text`, ignoring case (all of them for an empty text),
    // and only the watched ones.
    void set_filters(const QString& text, bool watched_only);

    // Among the rows that have arrived.
    bool is_watched(const QString& keyword) const;
    // The row of `keyword` among those shown and arrived, or -1.
    int row_of(const QString& keyword) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void select_shown();
    // The row's keyword, or null when its page has not arrived (it is then asked for).
    const KeywordSummary* summary(int row) const;

    const int page_size_;
    NeedPage need_page_;
    int count_ = 0;
    std::map<int, std::vector<KeywordSummary>> pages_;
    mutable std::set<int> asked_;

    bool whole_ = false;
    std::vector<KeywordSummary> keywords_;
    QString filter_;
    bool watched_only_ = false;
    IsShown shown_by_roots_;
    Group group_;
    std::vector<const KeywordSummary*> shown_;
};

} // namespace history
