/*
 * Turns search findings into the figures that roots and groups are added up from, and lays those
 * figures out as rows of text. grouped_table() converts and splits the findings, hands both to
 * KeywordRoots, and asks it for the summary and for the group that ends a table row. Findings,
 * splits and table rows are matched by position, so their order must stay the same throughout.
 */
#include "word_book/grouped_table.h"

#include "root_words/segmenter.h"
#include "values/word_lists.h"

namespace roots {

KeywordFigures keyword_figures(const search::Findings& found) {
    // Without a row the counts are 0 and the opportunity false, whatever the other fields hold.
    return {found.keyword.toStdString(), found.has_row() ? found.total_count : 0, found.has_row() ? found.biz_count : 0,
            found.has_row() && found.opportunity};
}

QStringList figure_headers() {
    return {QStringLiteral("关键字数"), QStringLiteral("昨日百度查询数量合计"), QStringLiteral("包含明确需求数量合计"),
            QStringLiteral("蕴含商机数")};
}

QStringList figure_texts(const std::string& name, const Figures& figures) {
    return {QString::fromStdString(name), QString::number(figures.keywords), QString::number(figures.searches),
            QString::number(figures.demand), QString::number(figures.opportunities)};
}

QList<QStringList> group_summary(const KeywordRoots& roots, const QStringList& groups) {
    QList<QStringList> rows{QStringList{QStringLiteral("分组")} + figure_headers()};
    for (const RootFigures& group : roots.group_figures(utf8_words(groups)))
        rows.append(figure_texts(group.root, group.figures));
    return rows;
}

GroupedTable grouped_table(const QList<QStringList>& table, const std::vector<search::Findings>& found,
                           const QStringList& groups, Segmenter* segmenter) {
    std::vector<KeywordFigures> keywords;
    std::vector<std::vector<std::string>> split;
    for (const search::Findings& keyword : found) {
        keywords.push_back(keyword_figures(keyword));
        // Without a segmenter `split` stays empty rather than holding an empty entry per keyword.
        if (segmenter)
            split.push_back(segmenter->words(keywords.back().keyword));
    }
    const KeywordRoots roots(std::move(keywords), std::move(split));
    const std::vector<std::string> group_words = utf8_words(groups);
    GroupedTable grouped{table, group_summary(roots, groups)};
    // Row 0 is the header, so row 3 asks for the group of keyword 2.
    for (qsizetype row = 0; row < grouped.rows.size(); ++row)
        grouped.rows[row].append(row == 0 ? QStringLiteral("分组")
                                          : QString::fromStdString(roots.group_of(std::size_t(row - 1), group_words)));
    return grouped;
}

} // namespace roots
