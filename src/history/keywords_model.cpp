#include "history/keywords_model.h"

#include <QFont>

#include <algorithm>

namespace history {

void KeywordsModel::set_keywords(std::vector<KeywordSummary> keywords) {
    beginResetModel();
    keywords_ = std::move(keywords);
    select_shown();
    endResetModel();
}

void KeywordsModel::set_filter(const QString& text) {
    beginResetModel();
    filter_ = text;
    select_shown();
    endResetModel();
}

void KeywordsModel::set_watched_only(bool watched_only) {
    beginResetModel();
    watched_only_ = watched_only;
    select_shown();
    endResetModel();
}

void KeywordsModel::set_marks(Shown shown, Group group) {
    beginResetModel();
    shown_by_roots_ = std::move(shown);
    group_ = std::move(group);
    select_shown();
    endResetModel();
}

bool KeywordsModel::is_watched(const QString& keyword) const {
    return std::any_of(keywords_.begin(), keywords_.end(), [&keyword](const KeywordSummary& summary) {
        return summary.watched && summary.keyword == keyword;
    });
}

void KeywordsModel::select_shown() {
    shown_.clear();
    shown_.reserve(keywords_.size());
    for (const KeywordSummary& summary : keywords_)
        if ((summary.watched || !watched_only_) && summary.keyword.contains(filter_, Qt::CaseInsensitive) &&
            (!shown_by_roots_ || shown_by_roots_(std::size_t(&summary - keywords_.data()))))
            shown_.push_back(&summary);
}

int KeywordsModel::row_of(const QString& keyword) const {
    const auto found = std::find_if(shown_.begin(), shown_.end(),
                                    [&keyword](const KeywordSummary* summary) { return summary->keyword == keyword; });
    return found == shown_.end() ? -1 : int(found - shown_.begin());
}

int KeywordsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(shown_.size());
}

int KeywordsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : column_count;
}

QVariant KeywordsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const KeywordSummary& summary = *shown_[size_t(index.row())];
    if (role == Qt::TextAlignmentRole && index.column() == count_column)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::FontRole && summary.watched && index.column() == keyword_column) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case keyword_column:
        return summary.keyword;
    case count_column:
        return QString::number(summary.records);
    case last_search_column:
        return summary.last_search.isValid()
                   ? summary.last_search.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))
                   : QString();
    case group_column:
        return group_ ? group_(std::size_t(&summary - keywords_.data())) : QString();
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
