/*
 * Checks the store's ordinary work against real SQLite files: migration of older layouts, refusal
 * of newer ones, concurrent writers, the watch list, the word lists and the keyword summaries. Old
 * files are made with raw SQL and a lowered or raised user_version, then opened through the store,
 * whose open step does the migrating. Results are read back through the store's own reads, a
 * second store or a plain connection, so that what reached the file is tested and not just what
 * one object remembers.
 */
#include "store_fixture.h"

#include "store/history_store.h"
#include "store/schema.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <tuple>

namespace {

// The path names a file that does not exist yet; each test creates it, through a store or with raw
// SQL.
class StoreTest : public testing::Test {
protected:
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("history.sqlite"));
};

TEST_F(StoreTest, AFileOfTheFirstVersionIsMigratedWithItsRecordsKept) {
    // The two times lie close to midnight on either side, where a day worked out wrongly would
    // show.
    const QDateTime morning(QDate(2026, 3, 1), QTime(0, 30));
    const QDateTime evening(QDate(2026, 3, 2), QTime(23, 59));
    // The first version has no count_day column, so the migration must derive it from the search
    // time. One keyword in the JSON holds a comma and an escaped quote, which a plain split at
    // commas would break.
    run_sql(
        path,
        {QStringLiteral("CREATE TABLE searches (id INTEGER PRIMARY KEY, searched_at INTEGER NOT NULL,"
                        " keyword TEXT NOT NULL, total TEXT NOT NULL, biz TEXT NOT NULL, verdict TEXT NOT NULL,"
                        " similar TEXT NOT NULL, exact TEXT NOT NULL, regions TEXT NOT NULL,"
                        " volumes TEXT NOT NULL)"),
         QStringLiteral("INSERT INTO searches VALUES (1, %1, '创业', '100', '50', '蕴含商机',"
                        " '[\"创业项目\",\"a,\\\"b\"]', '[]', '[\"北京\"]', '[\"812\"]')")
             .arg(morning.toMSecsSinceEpoch()),
         QStringLiteral("INSERT INTO searches VALUES (2, %1, '创业', '9', '10', '没有商机', '[]', '[]', '[]', '[]')")
             .arg(evening.toMSecsSinceEpoch()),
         QStringLiteral("PRAGMA user_version = 1")});

    history::Store store(path);
    ASSERT_TRUE(succeeded(store.open()));
    const std::vector<history::SearchRecord> records = store.records(QStringLiteral("创业")).rows();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].searched_at, morning);
    // The count day is the day before the search: 00:30 on 1 March gives 28 February, and 23:59 on
    // 2 March gives 1 March.
    EXPECT_EQ(records[0].count_day, QDate(2026, 2, 28));
    EXPECT_EQ(records[0].found.similar, QStringList({QStringLiteral("创业项目"), QStringLiteral("a,\"b")}));
    EXPECT_EQ(records[0].found.volumes, QStringList{QStringLiteral("812")});
    EXPECT_EQ(records[1].count_day, QDate(2026, 3, 1));
    EXPECT_EQ(records[1].found.verdict, QStringLiteral("没有商机"));
    // The verdict's flag and the counts as numbers are read from the texts of the older version.
    EXPECT_TRUE(records[0].found.opportunity);
    EXPECT_EQ(records[0].found.total_count, 100);
    EXPECT_EQ(records[0].found.biz_count, 50);
    EXPECT_FALSE(records[1].found.opportunity);
    EXPECT_EQ(records[1].found.biz_count, 10);
    // The keyword list and the chart's days are filled from the records kept.
    std::vector<history::KeywordSummary> keywords = store.keywords().rows();
    ASSERT_EQ(keywords.size(), 1u);
    EXPECT_EQ(keywords[0].records, 2);
    // The summary takes the later of the two search times.
    EXPECT_EQ(keywords[0].last_search, evening);
    const std::vector<history::TrendPoint> days = store.trend(QStringLiteral("创业")).rows();
    ASSERT_EQ(days.size(), 2u);
    // The fields are the day, the total, the biz count and the flag, as the migration read them
    // from the texts '100', '50' and '蕴含商机'.
    EXPECT_EQ(days[0], (history::TrendPoint{QDate(2026, 2, 28), 100, 50, true}));
    EXPECT_EQ(days[1].day, QDate(2026, 3, 1));
    EXPECT_EQ(days[1].biz, 10);
    // A migrated file must also take new records, and the keyword list must follow them.
    ASSERT_TRUE(succeeded(store.append(
        found(QStringLiteral("网店"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("没有商机")),
        QDateTime::currentDateTime())));
    keywords = store.keywords().rows();
    ASSERT_EQ(keywords.size(), 2u);
    EXPECT_EQ(keywords[1].keyword, QStringLiteral("网店"));
    EXPECT_EQ(keywords[1].records, 1);

    EXPECT_EQ(run_sql(path, {QStringLiteral("PRAGMA user_version")}),
              QStringList{QString::number(history::schema_version)});
    // Write-ahead logging is stored in the file itself, so even this plain connection, which never
    // asked for it, reports it.
    EXPECT_EQ(run_sql(path, {QStringLiteral("PRAGMA journal_mode")}), QStringList{QStringLiteral("wal")});
    QStringList plan;
    {
        // The block ends the handle and the query before the connection is removed by name, as Qt
        // requires.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("plan"));
        database.setDatabaseName(path);
        ASSERT_TRUE(database.open());
        QSqlQuery query(database);
        ASSERT_TRUE(query.exec(
            QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM searches WHERE keyword = '创业' ORDER BY searched_at")));
        // Column 3 of EXPLAIN QUERY PLAN holds the readable description of each step.
        while (query.next())
            plan.append(query.value(3).toString());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("plan"));
    // A single step is expected. If the index did not also deliver the rows in time order, SQLite
    // would add a second step for sorting in a temporary B-tree.
    EXPECT_EQ(plan, QStringList{QStringLiteral("SEARCH searches USING INDEX searches_by_keyword (keyword=?)")});
}

TEST_F(StoreTest, AFileOfANewerVersionIsLeftAloneWithAMessage) {
    run_sql(path, {QStringLiteral("CREATE TABLE future (x)"), QStringLiteral("PRAGMA user_version = 99")});
    // Taken after the raw connection has closed and before the store touches the file. Comparing
    // the bytes afterwards catches even a small change, such as a switch of journal mode, which
    // rewrites part of the header.
    const QByteArray bytes = file_bytes(path);
    history::Store store(path);
    const history::WriteResult open = store.open();
    ASSERT_FALSE(open);
    const history::Failure& failure = open.failure();
    EXPECT_EQ(failure.kind, history::Failure::Kind::newer_version);
    EXPECT_TRUE(failure.message().contains(path)) << failure.message().toStdString();
    EXPECT_TRUE(failure.message().contains(QStringLiteral("较新版本"))) << failure.message().toStdString();
    EXPECT_EQ(file_bytes(path), bytes);
}

TEST_F(StoreTest, TwoConnectionsWritingAtOnceLoseNothing) {
    constexpr int each = 300;
    // Each thread makes a store of its own, because a Qt database connection may be used only in
    // the thread that created it. The file does not exist when the threads start, so they also
    // compete to set it up.
    auto write_many = [this](const QString& keyword, history::WriteResult* written) {
        history::Store store(path);
        *written = history::open_patiently(store);
        // Stops at the first failure, so the result handed back is that failure and not the
        // outcome of a later append.
        for (int i = 0; i < each && *written; ++i)
            *written = store.append(found(keyword, QString::number(i), QStringLiteral("0"), QStringLiteral("没有商机")),
                                    QDateTime::currentDateTime());
    };
    history::WriteResult first_written, second_written;
    std::thread first(write_many, QStringLiteral("甲"), &first_written);
    std::thread second(write_many, QStringLiteral("乙"), &second_written);
    // Both threads write their results through pointers to locals here, so they are joined before
    // the results are read.
    first.join();
    second.join();
    EXPECT_TRUE(succeeded(first_written));
    EXPECT_TRUE(succeeded(second_written));

    for (const QString& keyword : {QStringLiteral("甲"), QStringLiteral("乙")}) {
        std::set<int> totals;
        for (const history::SearchRecord& record : stored_records(path, keyword))
            totals.insert(record.found.total.toInt());
        // The totals written are the texts 0 to 299. With 300 distinct values and 299 as the
        // largest, no append was lost.
        EXPECT_EQ(totals.size(), size_t(each));
        // Stops the test before the largest element of an empty set would be dereferenced.
        ASSERT_FALSE(totals.empty());
        EXPECT_EQ(*totals.rbegin(), each - 1);
    }
}

} // namespace

namespace {

// Puts the failure's message where the rows would be, so a comparison with the expected rows fails
// and prints the reason.
QStringList rows_or_failure(const history::ReadResult<QStringList>& outcome) {
    return outcome.ok() ? outcome.rows() : QStringList{QStringLiteral("failed: ") + outcome.failure().message()};
}

// Does the same for word lists; the message goes into the first of the three, the excluded words.
roots::WordLists rows_or_failure(const history::ReadResult<roots::WordLists>& outcome) {
    return outcome.ok() ? outcome.rows()
                        : roots::WordLists{{QStringLiteral("failed: ") + outcome.failure().message()}, {}, {}};
}

TEST_F(StoreTest, TheWatchListKeepsItsOrderAndTellsWhichKeywordsWereNotSearchedOnADay) {
    history::Store store(path);
    ASSERT_TRUE(succeeded(store.open()));
    const QDateTime monday(QDate(2030, 3, 4), QTime(8, 0));
    // All three are watched at the same moment, so their time cannot decide the order. The
    // expected 网上开店 before 创业 is the order in which they were added.
    for (const char* keyword : {"网上开店", "创业", "加盟"})
        ASSERT_TRUE(succeeded(store.watch(QString::fromUtf8(keyword), monday)));
    ASSERT_TRUE(succeeded(store.watch(QStringLiteral("网上开店"), monday.addDays(1)))); // watched already
    ASSERT_TRUE(succeeded(store.unwatch(QStringLiteral("加盟"))));
    // Unwatching a keyword that was never watched is a success that changes nothing.
    ASSERT_TRUE(succeeded(store.unwatch(QStringLiteral("从未关注"))));
    // 网上开店 is still first, so watching it a second time a day later did not move it to the end.
    EXPECT_EQ(rows_or_failure(store.watched_keywords()),
              QStringList({QStringLiteral("网上开店"), QStringLiteral("创业")}));
    EXPECT_TRUE(store.is_watched(QStringLiteral("创业")).rows());
    EXPECT_FALSE(store.is_watched(QStringLiteral("加盟")).rows());

    // 创业 searched on Tuesday just after midnight and late on Monday, 网上开店 only without counts on Tuesday,
    // which collects it that day without leaving a record; a search of a keyword not watched changes nothing.
    store_searches(
        path, {{QDateTime(QDate(2030, 3, 5), QTime(0, 1)),
                found(QStringLiteral("创业"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("没有商机"))},
               {QDateTime(QDate(2030, 3, 4), QTime(23, 59)),
                found(QStringLiteral("创业"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("没有商机"))},
               {QDateTime(QDate(2030, 3, 5), QTime(9, 0)),
                found(QStringLiteral("网上开店"), QStringLiteral(""), QStringLiteral(""), QStringLiteral(""))},
               {QDateTime(QDate(2030, 3, 6), QTime(9, 0)),
                found(QStringLiteral("加盟"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("没有商机"))}});
    // The day asked about is the day of the search itself, not the day before it that the counts
    // belong to. On the 3rd nothing was searched, so both watched keywords are returned.
    EXPECT_EQ(rows_or_failure(store.watched_not_searched_on(QDate(2030, 3, 3))),
              QStringList({QStringLiteral("网上开店"), QStringLiteral("创业")}));
    // The search at 23:59 still belongs to the 4th, so 创业 is left out.
    EXPECT_EQ(rows_or_failure(store.watched_not_searched_on(QDate(2030, 3, 4))),
              QStringList{QStringLiteral("网上开店")});
    // Both are done on the 5th: 创业 by its search at 00:01 and 网上开店 by the one that returned no
    // counts.
    EXPECT_EQ(rows_or_failure(store.watched_not_searched_on(QDate(2030, 3, 5))), QStringList{});
    EXPECT_EQ(rows_or_failure(store.watched_not_searched_on(QDate(2030, 3, 6))),
              QStringList({QStringLiteral("网上开店"), QStringLiteral("创业")}));

    // The keywords list holds the watched keywords, also one without records; deleting records keeps the watch.
    ASSERT_TRUE(succeeded(remove_records(store, QStringLiteral("创业"))));
    const history::ReadResult<std::vector<history::KeywordSummary>> keywords = store.keywords();
    ASSERT_TRUE(keywords.ok());
    // Holds the keyword, its number of records, whether it has a last search, and whether it is
    // watched.
    std::vector<std::tuple<QString, int, bool, bool>> summaries;
    for (const history::KeywordSummary& summary : keywords.rows())
        summaries.emplace_back(summary.keyword, summary.records, summary.last_search.isValid(), summary.watched);
    // 创业 lost its records and with them its last search, but not its watch. 网上开店 has no record
    // because its search had no counts. The order follows the characters' code points, U+521B,
    // U+52A0 and U+7F51, and not the time of the last search.
    EXPECT_EQ(summaries,
              (std::vector<std::tuple<QString, int, bool, bool>>{{QStringLiteral("创业"), 0, false, true},
                                                                 {QStringLiteral("加盟"), 1, true, false},
                                                                 {QStringLiteral("网上开店"), 0, false, true}}));
}

// Each edit changes the word it names in the list it names, and nothing else; the lists come back in their order,
// whichever connection reads them.
TEST_F(StoreTest, WordListEditsChangeOnlyTheWordsTheyName) {
    using Kind = roots::WordEdit::Kind;
    using roots::WordList;
    const QString free = QStringLiteral("免费"), download = QStringLiteral("下载"), join = QStringLiteral("加盟"),
                  shop = QStringLiteral("开店"), red = QStringLiteral("小红书");
    struct Case {
        const char* what;
        std::vector<roots::WordEdit> edits;
        // The whole state expected after this case, in the order excluded words, user words,
        // groups.
        roots::WordLists expected;
    };
    // The cases run one after another on the same store, and each expected state includes the
    // effect of those before it. Moving or removing a case changes what the later ones must
    // expect. For instance, placing 加盟 at 99 in 免费, 加盟, 开店 gives 免费, 开店, 加盟, since a place past
    // the end means the last one.
    const Case cases[] = {
        {"added in order",
         {{Kind::add, WordList::excluded, free},
          {Kind::add, WordList::excluded, download},
          {Kind::add, WordList::groups, join},
          {Kind::add, WordList::groups, shop},
          {Kind::add, WordList::user_words, red}},
         {{free, download}, {red}, {join, shop}}},
        {"a word added again keeps its place",
         {{Kind::add, WordList::excluded, free}},
         {{free, download}, {red}, {join, shop}}},
        {"removed from its own list alone",
         {{Kind::remove, WordList::excluded, free}, {Kind::add, WordList::groups, free}},
         {{download}, {red}, {join, shop, free}}},
        {"placed first", {{Kind::place, WordList::groups, free, 0}}, {{download}, {red}, {free, join, shop}}},
        {"placed past the end, last",
         {{Kind::place, WordList::groups, join, 99}},
         {{download}, {red}, {free, shop, join}}},
        {"a word the list lacks is neither placed nor removed",
         {{Kind::place, WordList::excluded, shop, 0}, {Kind::remove, WordList::user_words, shop}},
         {{download}, {red}, {free, shop, join}}},
    };
    history::Store store(path);
    ASSERT_TRUE(succeeded(store.open()));
    EXPECT_EQ(rows_or_failure(store.word_lists()), roots::WordLists{});
    // Opened before any edit and kept open, so each comparison shows that a connection already in
    // use sees what the other has just written.
    history::Store other(path);
    ASSERT_TRUE(succeeded(other.open()));
    // The same edits are applied in memory alongside the file. Both must reach the same lists, or
    // the word book and the stored lists would drift apart.
    roots::WordLists applied;
    for (const Case& edited : cases) {
        ASSERT_TRUE(succeeded(store.edit_word_lists(edited.edits))) << edited.what;
        EXPECT_EQ(rows_or_failure(other.word_lists()), edited.expected) << edited.what;
        roots::apply(applied, edited.edits);
        EXPECT_EQ(applied, edited.expected) << edited.what << ": as the word book applies it";
    }
}

// Version 8 kept each list by place, a word possibly twice: each word is kept once, at its first place.
TEST_F(StoreTest, AFileOfVersionEightKeepsItsWordListsWordByWord) {
    {
        // Opening creates a complete file of the current version. The block ends the store before
        // the raw connection replaces one of its tables.
        history::Store store(path);
        ASSERT_TRUE(succeeded(store.open()));
    }
    // Turns that file back into version 8: the one table gets its old layout, and the lowered
    // user_version makes the next open migrate it. The old primary key is list and position, which
    // is why 加盟 can stand in the groups at both 0 and 2.
    run_sql(path, {QStringLiteral("DROP TABLE word_lists"),
                   QStringLiteral("CREATE TABLE word_lists (list TEXT NOT NULL, position INTEGER NOT NULL,"
                                  " word TEXT NOT NULL, PRIMARY KEY (list, position)) WITHOUT ROWID"),
                   QStringLiteral("INSERT INTO word_lists VALUES ('groups', 0, '加盟'), ('groups', 1, '开店'),"
                                  " ('groups', 2, '加盟'), ('excluded', 0, '免费'), ('user_words', 0, '小红书')"),
                   QStringLiteral("PRAGMA user_version = 8")});
    history::Store store(path);
    ASSERT_TRUE(succeeded(store.open()));
    // The groups 加盟, 开店, 加盟 become 加盟, 开店: the later repeat is dropped and the order of the rest
    // stays.
    const roots::WordLists kept{
        {QStringLiteral("免费")}, {QStringLiteral("小红书")}, {QStringLiteral("加盟"), QStringLiteral("开店")}};
    EXPECT_EQ(rows_or_failure(store.word_lists()), kept);
    // Adding after the migration shows that new words still go to the end, behind the places the
    // old rows had.
    ASSERT_TRUE(succeeded(
        store.edit_word_lists({{roots::WordEdit::Kind::add, roots::WordList::groups, QStringLiteral("创业")}})));
    EXPECT_EQ(rows_or_failure(store.word_lists()).groups,
              QStringList({QStringLiteral("加盟"), QStringLiteral("开店"), QStringLiteral("创业")}));
    EXPECT_EQ(run_sql(path, {QStringLiteral("PRAGMA user_version")}),
              QStringList{QString::number(history::schema_version)});
}

// The keyword list carries what the latest day with counts said, which the roots add up; without counts, zero.
TEST_F(StoreTest, EachKeywordCarriesTheCountsOfItsLatestDay) {
    // The later search of 创业 is stored first, so picking the last row written would give 10 and 5.
    // The expected 30 and 20 come from choosing by day.
    store_searches(
        path, {{QDateTime(QDate(2030, 3, 6), QTime(9, 0)),
                found(QStringLiteral("创业"), QStringLiteral("30"), QStringLiteral("20"), QStringLiteral("蕴含商机"))},
               {QDateTime(QDate(2030, 3, 4), QTime(9, 0)),
                found(QStringLiteral("创业"), QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("没有商机"))},
               {QDateTime(QDate(2030, 3, 5), QTime(9, 0)),
                found(QStringLiteral("加盟"), QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("没有商机"))}});
    history::Store store(path);
    ASSERT_TRUE(succeeded(store.open()));
    // Watched but never searched, so it is in the list with no day to take counts from.
    ASSERT_TRUE(succeeded(store.watch(QStringLiteral("开店"), QDateTime(QDate(2030, 3, 1), QTime(8, 0)))));
    const history::ReadResult<std::vector<history::KeywordSummary>> keywords = store.keywords();
    ASSERT_TRUE(keywords.ok());
    std::vector<std::tuple<QString, int, int, bool>> counts;
    for (const history::KeywordSummary& summary : keywords.rows())
        counts.emplace_back(summary.keyword, summary.total_count, summary.biz_count, summary.opportunity);
    // The fields are the keyword, the total, the biz count and the flag. The flag comes from the
    // same latest day as the counts, so the earlier 没有商机 of 创业 does not show.
    EXPECT_EQ(counts, (std::vector<std::tuple<QString, int, int, bool>>{{QStringLiteral("创业"), 30, 20, true},
                                                                        {QStringLiteral("加盟"), 7, 1, false},
                                                                        {QStringLiteral("开店"), 0, 0, false}}));
}

} // namespace
