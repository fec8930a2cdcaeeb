#pragma once

#include "root_words/keyword_roots.h"
#include "values/findings.h"

#include <QList>
#include <QStringList>

namespace roots {

class Segmenter;

// What a search found, as the roots add it up; a keyword without a row counts nothing. The window's panel and the
// command line's exports both count through this, never from a count's text.
KeywordFigures keyword_figures(const search::Findings& found);

// The headers of a root's or a group's figures, after its name.
QStringList figure_headers();
QStringList figure_texts(const std::string& name, const Figures& figures);

// 分组汇总: a header row, then each group of `roots` with its figures (其他 last).
QList<QStringList> group_summary(const KeywordRoots& roots, const QStringList& groups);

struct GroupedTable {
    QList<QStringList> rows;
    QList<QStringList> summary;
};

// An exported table (a header row, then a row per keyword of `found`, in its order) with 分组 at the end of every
// row, and its 分组汇总. Without a segmenter every keyword is in 其他.
GroupedTable grouped_table(const QList<QStringList>& table, const std::vector<search::Findings>& found,
                           const QStringList& groups, Segmenter* segmenter);

} // namespace roots
