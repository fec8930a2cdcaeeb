#pragma once

#include <QObject>
#include <QString>

class QAbstractItemModel;
class QLineEdit;
class QListWidget;

namespace collect {

// The keyword a list's entries came from: what the keyword box held when the search filled the list, which
// the user may have edited since. Empty while the list is empty.
class ListOrigin : public QObject {
public:
    ListOrigin(QListWidget* list, const QLineEdit* keyword_box);

    const QString& keyword() const { return keyword_; }

private:
    void forget_when_empty();

    const QAbstractItemModel* model_;
    QString keyword_;
};

} // namespace collect
