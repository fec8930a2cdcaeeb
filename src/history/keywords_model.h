#pragma once

#include "history/search_record.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

namespace history {

// The history's keywords with their number of records and last search, those that hold the filter's text (the
// watched ones in bold); a row's texts are made only when a view draws it.
class KeywordsModel : public QAbstractTableModel {
public:
    enum Column { keyword_column, count_column, last_search_column, group_column, column_count };
    // Of a keyword by its place in set_keywords().
    using Shown = std::function<bool(std::size_t keyword)>;
    using Group = std::function<QString(std::size_t keyword)>;

    using QAbstractTableModel::QAbstractTableModel;

    void set_keywords(std::vector<KeywordSummary> keywords);
    const std::vector<KeywordSummary>& keywords() const { return keywords_; }
    // Shows only the keywords `shown` accepts among those the filters keep, each with its group (分组).
    void set_marks(Shown shown, Group group);
    // Shows only the keywords that hold `text`, ignoring case; all of them for an empty text.
    void set_filter(const QString& text);
    // Shows only the watched keywords among those the filter keeps.
    void set_watched_only(bool watched_only);
    bool is_watched(const QString& keyword) const;
    // The row of `keyword` among those shown, or -1.
    int row_of(const QString& keyword) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    void select_shown();

    std::vector<KeywordSummary> keywords_;
    QString filter_;
    bool watched_only_ = false;
    Shown shown_by_roots_;
    Group group_;
    std::vector<const KeywordSummary*> shown_;
};

} // namespace history
