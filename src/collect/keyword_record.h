#pragma once

#include <QString>
#include <QStringList>

namespace collect {

// What one search showed for one keyword, kept after the next search has wiped the window's lists.
struct KeywordRecord {
    QString keyword;
    QString total;   // searches yesterday, as the results row shows it
    QString biz;     // searches with an explicit demand
    QString verdict; // "蕴含商机" or "没有商机"; empty when the service gave no statistics and no row was added
    QStringList similar;
    QStringList exact;
    QStringList regions;
    QStringList volumes; // paired with `regions` by position

    bool holds_opportunity() const { return verdict == QStringLiteral("蕴含商机"); }
};

} // namespace collect
