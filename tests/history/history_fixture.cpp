#include "history_fixture.h"

#include "history/history_store.h"
#include "history/search_history.h"

#include <QHeaderView>

#include <gtest/gtest.h>

collect::KeywordRecord found(const QString& keyword, const QString& total, const QString& biz, const QString& verdict) {
    collect::KeywordRecord record;
    record.keyword = keyword;
    record.total = total;
    record.biz = biz;
    record.verdict = verdict;
    record.similar = QStringList{keyword + QStringLiteral("项目"), QStringLiteral("大学生") + keyword};
    record.exact = QStringList{keyword + QStringLiteral("加盟")};
    record.regions = QStringList{QStringLiteral("北京"), QStringLiteral("广东")};
    record.volumes = QStringList{QStringLiteral("812"), QStringLiteral("640")};
    return record;
}

void store_searches(const QString& path, const std::vector<std::pair<QDateTime, collect::KeywordRecord>>& searches) {
    history::Store store(path);
    ASSERT_EQ(store.open(), std::nullopt);
    for (const auto& search : searches)
        ASSERT_EQ(store.append(search.second, search.first), std::nullopt);
}

std::vector<history::SearchRecord> stored_records(const QString& path, const QString& keyword) {
    history::Store store(path);
    EXPECT_EQ(store.open(), std::nullopt);
    return store.records(keyword);
}

QStringList HistoryTest::use_results_menu(int row, const QString& action) {
    QTableWidget* results = control<QTableWidget>("超级列表框1");
    const QPoint position = row >= 0 ? results->visualRect(results->model()->index(row, 0)).center()
                                     : QPoint(5, results->viewport()->height() - 5);
    return use_context_menu(results->viewport(), position, action);
}

history::HistoryDialog* HistoryTest::dialog() const {
    return window->search_history().dialog();
}

void HistoryTest::search(const QString& keyword) {
    const int rows_before = row_count();
    type_keyword(keyword);
    click("按钮1");
    ASSERT_EQ(row_count(), rows_before + 1);
}
