#include "collect/list_origin.h"

#include <QLineEdit>
#include <QListWidget>

namespace collect {

ListOrigin::ListOrigin(QListWidget* list, const QLineEdit* keyword_box) : QObject(list), list_(list) {
    QAbstractItemModel* model = list->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, [this, keyword_box] { keyword_ = keyword_box->text(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, &ListOrigin::forget_when_empty);
    connect(model, &QAbstractItemModel::modelReset, this, &ListOrigin::forget_when_empty);
}

void ListOrigin::forget_when_empty() {
    if (list_->count() == 0)
        keyword_.clear();
}

} // namespace collect
