#pragma once

#include "store/store_failure.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <set>

namespace history {

class Reader;

// One keyword's records, newest first, under history_headers(). Records are read a page at a time, on the
// reader's thread, as the view reaches them, so a keyword searched for years opens as fast as a new one; a row
// is empty until its page has arrived.
class RecordsModel : public QAbstractTableModel {
public:
    // `answered` hears of each read: with its failure, or with none; the rows a failed read would have given stay
    // empty.
    RecordsModel(std::shared_ptr<Reader> reader, std::function<void(const Failure* failed)> answered, QObject* parent,
                 int page_size = 20);

    // Reads the keyword's number of records again and forgets the pages read; none for an empty keyword. On a
    // team's server, only `member`'s records when one is given.
    void show_keyword(const QString& keyword, const QString& member = {});
    const QString& keyword() const { return keyword_; }
    // True once the shown keyword's number of records has arrived.
    bool has_count() const { return counted_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // The row's texts; null while its page is on its way, or when the history no longer holds the row.
    const QStringList* row_texts(int row) const;
    void ask_for_page(int page) const;

    std::shared_ptr<Reader> reader_;
    std::function<void(const Failure*)> answered_;
    const int page_size_;
    const QStringList headers_;
    QString keyword_;
    QString member_;
    // Which keyword an answer belongs to: one for a keyword shown before is dropped.
    int shown_ = 0;
    int count_ = 0;
    bool counted_ = false;
    std::map<int, QList<QStringList>> pages_;
    mutable std::set<int> asked_;
};

} // namespace history
