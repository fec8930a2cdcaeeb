#include "word_book/grouped_table.h"

#include "root_words/segmenter.h"
#include "values/word_lists.h"

namespace roots {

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

GroupedTable grouped_table(const QList<QStringList>& table, const QStringList& groups, Segmenter* segmenter) {
    const QStringList header = table.value(0);
    const qsizetype searches = header.indexOf(QStringLiteral("昨日百度查询数量"));
    const qsizetype demand = header.indexOf(QStringLiteral("包含明确需求数量"));
    const qsizetype verdict = header.indexOf(QStringLiteral("是否有商业机会"));
    std::vector<KeywordFigures> keywords;
    std::vector<std::vector<std::string>> split;
    for (qsizetype row = 1; row < table.size(); ++row) {
        const QStringList& cells = table[row];
        keywords.push_back({cells.value(0).toStdString(), cells.value(searches).toLongLong(),
                            cells.value(demand).toLongLong(), cells.value(verdict) == QStringLiteral("蕴含商机")});
        if (segmenter)
            split.push_back(segmenter->words(keywords.back().keyword));
    }
    const KeywordRoots roots(std::move(keywords), std::move(split));
    const std::vector<std::string> group_words = utf8_words(groups);
    GroupedTable grouped{table, group_summary(roots, groups)};
    for (qsizetype row = 0; row < grouped.rows.size(); ++row)
        grouped.rows[row].append(row == 0 ? QStringLiteral("分组")
                                          : QString::fromStdString(roots.group_of(std::size_t(row - 1), group_words)));
    return grouped;
}

} // namespace roots
