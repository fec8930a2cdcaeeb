#pragma once

#include "history/store_failure.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

namespace history {

class Store;

// One keyword's records, newest first, under history_headers(). Records are read from the store a page at a
// time as the view reaches them, so a keyword searched for years opens as fast as a new one.
class RecordsModel : public QAbstractTableModel {
public:
    // `failed` hears of a read that failed, also one made while a view paints; the rows it would have given stay
    // empty.
    RecordsModel(std::shared_ptr<Store> store, std::function<void(const Failure&)> failed, QObject* parent);

    // Reads the keyword's number of records again and forgets the pages read; none for an empty keyword.
    void show_keyword(const QString& keyword);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // The row's texts; null when the file no longer holds the row (another instance deleted it).
    const QStringList* row_texts(int row) const;
    QList<QStringList> read_page(int page) const;

    std::shared_ptr<Store> store_;
    std::function<void(const Failure&)> failed_;
    const QStringList headers_;
    QString keyword_;
    int count_ = 0;
    mutable std::map<int, QList<QStringList>> pages_;
};

} // namespace history
