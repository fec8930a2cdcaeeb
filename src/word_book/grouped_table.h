#pragma once

#include "root_words/keyword_roots.h"

#include <QList>
#include <QStringList>

namespace roots {

class Segmenter;

// The headers of a root's or a group's figures, after its name.
QStringList figure_headers();
QStringList figure_texts(const std::string& name, const Figures& figures);

// 分组汇总: a header row, then each group of `roots` with its figures (其他 last).
QList<QStringList> group_summary(const KeywordRoots& roots, const QStringList& groups);

struct GroupedTable {
    QList<QStringList> rows;
    QList<QStringList> summary;
};

// An exported table (a header row, then a keyword per row, 关键字 first, with the counting columns and the verdict
// among the others) with 分组 at the end of every row, and its 分组汇总. Without a segmenter every keyword is in
// 其他.
GroupedTable grouped_table(const QList<QStringList>& table, const QStringList& groups, Segmenter* segmenter);

} // namespace roots
