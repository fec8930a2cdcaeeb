/*
 * Feeds a table view from a reader that answers later. show_keyword() empties the model and asks
 * for the number of records; once that arrives the view sees its rows, and data() asks for a page
 * the first time one of its rows is needed. An arriving page is stored and announced through
 * dataChanged, which makes the view ask for those cells again. Each request carries the value of
 * shown_ at the time, and an answer whose value no longer matches is ignored.
 */
#include "history/records_model.h"

#include "history/history_table.h"
#include "store/history_reader.h"

#include <QPointer>

namespace history {

RecordsModel::RecordsModel(std::shared_ptr<Reader> reader, std::function<void(const Failure*)> answered,
                           QObject* parent, int page_size)
    : QAbstractTableModel(parent), reader_(std::move(reader)), answered_(std::move(answered)), page_size_(page_size),
      headers_(history_headers()) {}

void RecordsModel::show_keyword(const QString& keyword, const QString& member) {
    beginResetModel();
    keyword_ = keyword;
    member_ = member;
    ++shown_;
    count_ = 0;
    // An empty keyword has its count, zero, at once, as no read follows.
    counted_ = keyword.isEmpty();
    pages_.clear();
    asked_.clear();
    endResetModel();
    if (keyword.isEmpty())
        return;
    reader_->run<ReadResult<int>>([keyword, member](Store& store) { return store.record_count(keyword, member); },
                                  [this, shown = shown_](ReadResult<int> count) {
                                      // Checked before answered_, so a late failure for an earlier
                                      // keyword is not reported either.
                                      if (shown != shown_)
                                          return;
                                      answered_(count.ok() ? nullptr : &count.failure());
                                      if (!count.ok())
                                          return;
                                      // A full reset, since the row count jumps from zero to its
                                      // final value.
                                      beginResetModel();
                                      count_ = count.rows();
                                      counted_ = true;
                                      endResetModel();
                                  });
}

int RecordsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count_;
}

int RecordsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(headers_.size());
}

QVariant RecordsModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    const QStringList* texts = row_texts(index.row());
    return texts ? texts->value(index.column()) : QVariant();
}

QVariant RecordsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    return headers_.value(section);
}

const QStringList* RecordsModel::row_texts(int row) const {
    if (row < 0 || row >= count_)
        return nullptr;
    // With pages of 20, row 45 is entry 5 of page 2.
    const int page = row / page_size_;
    const auto found = pages_.find(page);
    if (found == pages_.end()) {
        ask_for_page(page);
        return nullptr;
    }
    const qsizetype at = row % page_size_;
    // A page can hold fewer rows than the count promised, if records went away in between; those
    // rows stay blank.
    return at < found->second.size() ? &found->second[at] : nullptr;
}

// The texts are made on the reader's thread, once per record: a view asks for each cell again at every repaint.
void RecordsModel::ask_for_page(int page) const {
    // Marked before the read starts, so repaints while it is under way don't ask again.
    if (!asked_.insert(page).second)
        return;
    // data() is const, yet the answer has to fill pages_ and emit a signal.
    auto* self = const_cast<RecordsModel*>(this);
    reader_->run<ReadResult<QList<QStringList>>>(
        [keyword = keyword_, member = member_, offset = page * page_size_,
         count = page_size_](Store& store) -> ReadResult<QList<QStringList>> {
            const ReadResult<std::vector<SearchRecord>> records = store.newest_records(keyword, offset, count, member);
            if (!records.ok())
                return records.failure();
            QList<QStringList> rows;
            for (const SearchRecord& record : records.rows())
                rows.append(history_row(record));
            return rows;
        },
        [self, page, shown = shown_](ReadResult<QList<QStringList>> rows) {
            if (shown != self->shown_)
                return;
            self->answered_(rows.ok() ? nullptr : &rows.failure());
            if (!rows.ok()) {
                // Asked again when the view next reaches it: a server that was away may be back.
                self->asked_.erase(page);
                return;
            }
            self->pages_[page] = std::move(rows).rows();
            const int first = page * self->page_size_;
            // The last page is cut at the count: with 45 records, page 2 covers rows 40 to 44, as
            // index() gives an invalid index for row 59.
            emit self->dataChanged(
                self->index(first, 0),
                self->index(std::min(self->count_, first + self->page_size_) - 1, self->columnCount() - 1));
        });
}

} // namespace history
