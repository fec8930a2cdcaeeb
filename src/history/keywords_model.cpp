/*
 * Serves a table of keywords from one of two sources, chosen by whole_. With pages, count_ gives
 * the rows, and drawing a row whose page is absent asks for that page through need_page_;
 * add_page() later fills it in and has the view redraw. With the whole list, select_shown()
 * filters keywords_ into shown_, a list of pointers, and rows are places in shown_. Both ways meet
 * in summary(), which data() uses to turn a row into its keyword.
 */
#include "history/keywords_model.h"

#include <QFont>

#include <algorithm>

namespace history {

KeywordsModel::KeywordsModel(int page_size, NeedPage need_page, QObject* parent)
    : QAbstractTableModel(parent), page_size_(page_size), need_page_(std::move(need_page)) {}

void KeywordsModel::show_count(int count, std::map<int, std::vector<KeywordSummary>> pages) {
    beginResetModel();
    whole_ = false;
    keywords_.clear();
    shown_.clear();
    count_ = count;
    pages_ = std::move(pages);
    // Forgetting what was asked lets a page that is missing after the reset be asked for again.
    asked_.clear();
    endResetModel();
}

// A page that is no longer wanted, or shorter than asked (the history changed meanwhile), fills what it can: the
// next reload tells the count again.
void KeywordsModel::add_page(int page, std::vector<KeywordSummary> rows) {
    if (whole_ || page < 0 || page * page_size_ >= count_)
        return;
    const int first = page * page_size_;
    // The last page may be partly filled: with 250 keywords and pages of 100, page 2 covers rows
    // 200 to 249, while page 3 would start past the end and is dropped above.
    const int last = std::min(count_, first + page_size_) - 1;
    pages_[page] = std::move(rows);
    emit dataChanged(index(first, 0), index(last, column_count - 1));
}

void KeywordsModel::set_count(int count) {
    if (whole_ || count == count_)
        return;
    // Rows change only at the end and no reset is made, so views keep their selection and the
    // pages that have arrived stay. Going from 250 to 300 inserts rows 250 to 299.
    if (count > count_) {
        beginInsertRows({}, count_, count - 1);
        count_ = count;
        endInsertRows();
        return;
    }
    beginRemoveRows({}, count, count_ - 1);
    count_ = count;
    endRemoveRows();
}

// The marks last set are applied to the new list at once, so they must accept its places too.
void KeywordsModel::set_keywords(std::vector<KeywordSummary> keywords) {
    beginResetModel();
    whole_ = true;
    pages_.clear();
    asked_.clear();
    keywords_ = std::move(keywords);
    // shown_ points into keywords_, so it has to be rebuilt before the reset ends and a view reads
    // rows again.
    select_shown();
    endResetModel();
}

// While pages are shown the filters are only remembered here; set_keywords() applies them.
void KeywordsModel::set_filters(const QString& text, bool watched_only) {
    beginResetModel();
    filter_ = text;
    watched_only_ = watched_only;
    select_shown();
    endResetModel();
}

void KeywordsModel::set_marks(IsShown shown, Group group) {
    beginResetModel();
    shown_by_roots_ = std::move(shown);
    group_ = std::move(group);
    select_shown();
    endResetModel();
}

bool KeywordsModel::is_watched(const QString& keyword) const {
    const auto watched = [&keyword](const KeywordSummary& summary) {
        return summary.watched && summary.keyword == keyword;
    };
    if (whole_)
        return std::any_of(keywords_.begin(), keywords_.end(), watched);
    return std::any_of(pages_.begin(), pages_.end(),
                       [&](const auto& page) { return std::any_of(page.second.begin(), page.second.end(), watched); });
}

void KeywordsModel::select_shown() {
    shown_.clear();
    if (!whole_)
        return;
    shown_.reserve(keywords_.size());
    // A keyword's place is its distance from the start of keywords_, so the third one is 2
    // whatever the filters hide. An empty filter_ is contained in every keyword.
    for (const KeywordSummary& summary : keywords_)
        if ((summary.watched || !watched_only_) && summary.keyword.contains(filter_, Qt::CaseInsensitive) &&
            (!shown_by_roots_ || shown_by_roots_(std::size_t(&summary - keywords_.data()))))
            shown_.push_back(&summary);
}

int KeywordsModel::row_of(const QString& keyword) const {
    if (whole_) {
        const auto found = std::find_if(shown_.begin(), shown_.end(), [&keyword](const KeywordSummary* summary) {
            return summary->keyword == keyword;
        });
        return found == shown_.end() ? -1 : int(found - shown_.begin());
    }
    for (const auto& [page, rows] : pages_)
        for (std::size_t at = 0; at < rows.size(); ++at)
            if (rows[at].keyword == keyword)
                return page * page_size_ + int(at);
    return -1;
}

const KeywordSummary* KeywordsModel::summary(int row) const {
    if (whole_)
        return row >= 0 && std::size_t(row) < shown_.size() ? shown_[std::size_t(row)] : nullptr;
    if (row < 0 || row >= count_)
        return nullptr;
    const int page = row / page_size_;
    const auto found = pages_.find(page);
    if (found == pages_.end()) {
        // Views ask for the same row many times, once per cell and role; insert() reports true
        // only the first time, so the page is requested once.
        if (asked_.insert(page).second && need_page_)
            need_page_(page);
        return nullptr;
    }
    // Row 230 with pages of 100 is place 30 of page 2. A page that arrived shorter than that
    // leaves the row blank and is not asked for again.
    const std::size_t at = std::size_t(row % page_size_);
    return at < found->second.size() ? &found->second[at] : nullptr;
}

int KeywordsModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return whole_ ? int(shown_.size()) : count_;
}

int KeywordsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : column_count;
}

QVariant KeywordsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    if (role == Qt::TextAlignmentRole && index.column() == count_column)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // Returning before summary() keeps roles that need no keyword from requesting a page.
    if (role != Qt::DisplayRole && role != Qt::FontRole)
        return {};
    const KeywordSummary* shown = summary(index.row());
    if (!shown)
        return {};
    if (role == Qt::FontRole) {
        if (!shown->watched || index.column() != keyword_column)
            return {};
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    switch (index.column()) {
    case keyword_column:
        return shown->keyword;
    case count_column:
        return QString::number(shown->records);
    case last_search_column:
        return shown->last_search.isValid()
                   ? shown->last_search.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                   : QString();
    case group_column:
        // The distance is a valid place only for the whole list, where `shown` points into
        // keywords_; otherwise it points into a page.
        return whole_ && group_ ? group_(std::size_t(shown - keywords_.data())) : QString();
    }
    return {};
}

QVariant KeywordsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    switch (section) {
    case keyword_column:
        return QStringLiteral("关键字");
    case count_column:
        return QStringLiteral("记录数");
    case last_search_column:
        return QStringLiteral("最近搜索");
    case group_column:
        return QStringLiteral("分组");
    }
    return {};
}

} // namespace history
