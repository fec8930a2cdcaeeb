/*
 * Serves a flat, read-only table of names and their figures to a view. set_rows() replaces the
 * contents within a model reset, and the other methods answer from rows_ and headers_. The column
 * count comes from the headers, while data() maps each column to a figure, so the two must keep
 * the same order.
 */
#include "collect/root_figures_model.h"

#include "word_book/grouped_table.h"

namespace collect {

RootFiguresModel::RootFiguresModel(QString name_header, QObject* parent)
    : QAbstractTableModel(parent), headers_(QStringList{std::move(name_header)} + roots::figure_headers()) {}

// The reset makes attached views forget their selection, so a caller that wants it kept must
// select again afterwards. Rows beyond the shorter of the two lists are dropped.
void RootFiguresModel::set_rows(const std::vector<roots::RootFigures>& rows, const std::vector<QString>& names) {
    beginResetModel();
    rows_.clear();
    rows_.reserve(rows.size());
    for (std::size_t row = 0; row < rows.size() && row < names.size(); ++row)
        rows_.push_back({names[row], rows[row].figures});
    endResetModel();
}

int RootFiguresModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a cell, and cells have no children in a flat table.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RootFiguresModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant RootFiguresModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount())
        return {};
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    // The order of the cases must follow figure_headers(), shifted by one for the name: its first
    // header belongs to case 1.
    switch (index.column()) {
    case 0:
        return row.name;
    case 1:
        return row.figures.keywords;
    case 2:
        return row.figures.searches;
    case 3:
        return row.figures.demand;
    case 4:
        return row.figures.opportunities;
    default:
        return {};
    }
}

QVariant RootFiguresModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // What is not a column title, such as the row numbers of a vertical header, is left to the
    // base class.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 || section >= headers_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return headers_[section];
}

} // namespace collect
