#include "word_book/grouped_table.h"

#include <gtest/gtest.h>

namespace {

search::Findings found(const char* keyword, int total, int biz, bool opportunity) {
    search::Findings findings;
    findings.keyword = QString::fromUtf8(keyword);
    // As a service may write them: full-width digits and a thousands separator, which the counts do not depend on.
    findings.total = QStringLiteral("１,２００");
    findings.biz = QStringLiteral("３０");
    findings.total_count = total;
    findings.biz_count = biz;
    findings.opportunity = opportunity;
    findings.verdict = search::verdict_text(opportunity);
    return findings;
}

QList<QStringList> table_of(const std::vector<search::Findings>& keywords) {
    QList<QStringList> table{{QStringLiteral("关键字"), QStringLiteral("昨日百度查询数量"),
                              QStringLiteral("包含明确需求数量"), QStringLiteral("是否有商业机会")}};
    for (const search::Findings& keyword : keywords)
        table.append({keyword.keyword, keyword.total, keyword.biz, keyword.verdict});
    return table;
}

// The command line's 分组汇总 adds up what the searches found, as the window's panel does, never the texts shown.
TEST(GroupedTableTest, TheSummaryAddsUpTheCountsNotTheirTexts) {
    const std::vector<search::Findings> keywords{found("奶茶加盟", 1200, 30, true), found("奶茶做法", 800, 0, false),
                                                 found("开店流程", 50, 5, false)};
    const roots::GroupedTable grouped =
        roots::grouped_table(table_of(keywords), keywords, {QStringLiteral("奶茶")}, nullptr);

    // Without a segmenter every keyword is in 其他.
    ASSERT_EQ(grouped.rows.size(), 4);
    EXPECT_EQ(grouped.rows[0].last(), QStringLiteral("分组"));
    for (qsizetype row = 1; row < grouped.rows.size(); ++row)
        EXPECT_EQ(grouped.rows[row].last(), QStringLiteral("其他"));
    EXPECT_EQ(grouped.summary.last(), (QStringList{QStringLiteral("其他"), QStringLiteral("3"), QStringLiteral("2050"),
                                                   QStringLiteral("35"), QStringLiteral("1")}));
}

// A keyword whose search found no row counts as a keyword and adds nothing, whatever its counts hold.
TEST(GroupedTableTest, AKeywordWithoutARowAddsNothing) {
    search::Findings without_row = found("无人搜索", 99, 9, true);
    without_row.verdict.clear();
    EXPECT_EQ(roots::keyword_figures(without_row).searches, 0);
    EXPECT_EQ(roots::keyword_figures(without_row).demand, 0);
    EXPECT_FALSE(roots::keyword_figures(without_row).opportunity);
}

} // namespace
