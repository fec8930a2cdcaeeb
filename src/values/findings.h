#pragma once

#include <QString>
#include <QStringList>

namespace search {

// What one search found for its keyword, exactly as the window shows it: handed on as a value to whatever keeps
// or exports it, so that nothing reads results back out of the widgets.
struct Findings {
    QString keyword;
    // The results row; its texts are empty when the service gave no statistics and no row was added.
    QString total;       // searches yesterday, as the row shows it
    QString biz;         // searches with an explicit demand, as the row shows it
    QString verdict;     // "蕴含商机" or "没有商机", as the row shows it
    int total_count = 0; // the counts as the verdict was judged
    int biz_count = 0;
    bool opportunity = false; // the verdict as a flag
    QStringList similar;
    QStringList exact;
    QStringList regions;
    QStringList volumes; // paired with `regions` by position

    bool has_row() const { return !verdict.isEmpty(); }
};

inline QString verdict_text(bool opportunity) {
    return opportunity ? QStringLiteral("蕴含商机") : QStringLiteral("没有商机");
}

} // namespace search
