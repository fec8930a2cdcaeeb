#include "collect/list_origin.h"

#include <QAbstractItemModel>
#include <QLineEdit>
#include <QListWidget>

namespace collect {

ListOrigin::ListOrigin(QListWidget* list, const QLineEdit* keyword_box) : QObject(list), model_(list->model()) {
    QAbstractItemModel* model = list->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, [this, keyword_box] { keyword_ = keyword_box->text(); });
    connect(model, &QAbstractItemModel::rowsRemoved, this, &ListOrigin::forget_when_empty);
    connect(model, &QAbstractItemModel::modelReset, this, &ListOrigin::forget_when_empty);
}

// Asks the model, not the list: the model empties itself while the list around it is being destroyed.
void ListOrigin::forget_when_empty() {
    if (model_->rowCount() == 0)
        keyword_.clear();
}

} // namespace collect
