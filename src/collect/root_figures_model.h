#pragma once

#include "root_words/keyword_roots.h"

#include <QAbstractTableModel>
#include <QString>

#include <vector>

namespace collect {

// Roots or groups with their figures, a row each: 词根, 关键字数, the two sums and 蕴含商机数, the numbers as numbers
// so that a sorting view sorts them as such. Replaced whole, in one reset however many rows: a team's history has
// tens of thousands of roots.
class RootFiguresModel : public QAbstractTableModel {
public:
    explicit RootFiguresModel(QString name_header, QObject* parent = nullptr);

    // `names[i]`: the text of `rows[i].root`.
    void set_rows(const std::vector<roots::RootFigures>& rows, const std::vector<QString>& names);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        QString name;
        roots::Figures figures;
    };

    QStringList headers_;
    std::vector<Row> rows_;
};

} // namespace collect
