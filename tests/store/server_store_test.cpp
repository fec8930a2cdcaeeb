/*
 * Runs history::Store against a real PostgreSQL test server and checks what the team's shared
 * history keeps, shows and refuses. A test usually makes a Store for a login, lets open() make or
 * migrate the schema, writes through the Store, and then reads back through it or with plain SQL
 * that goes past it. The single-file store serves as the reference for the answers, and schemas of
 * older versions are built first where migration is the subject. Later tests use real roles to see
 * what the server itself allows a member and the team's owner. Tests of the error texts and
 * connection strings need no server. The order of opening matters throughout: the schema must
 * exist before a login without the owner's rights can use it.
 */
#include "postgres_server.h"
#include "store_fixture.h"

#include "patience.h"

#include "store/history_store.h"
#include "store/server_schema.h"
#include "store/team_server.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

#include <thread>

namespace {

using history::Failure;
using history::Server;
using history::ServerProblem;
using history::Store;

// The fourth field is the path of the queue file. It stays empty because these tests write through
// Store itself, with no RecordWriter that would queue records on disk first.
Server as_recorder(const QString& conninfo) {
    return {conninfo, QStringLiteral("王小明"), QStringLiteral("office-pc"), QString()};
}

// Flattens a record into one line, so that two back ends can be compared as lists of strings and a
// mismatch shows the differing field in gtest's output. Bars part the fields and slashes the
// entries of a list; the opportunity flag comes out as 0 or 1. A field left out here is a field in
// which the back ends could differ unnoticed.
QString text_of(const history::SearchRecord& record) {
    const search::Findings& found = record.found;
    return QStringList{record.searched_at.toString(Qt::ISODateWithMs),
                       record.count_day.toString(Qt::ISODate),
                       found.keyword,
                       found.total,
                       found.biz,
                       found.verdict,
                       QString::number(found.opportunity),
                       QString::number(found.total_count),
                       QString::number(found.biz_count),
                       found.similar.join(u'/'),
                       found.exact.join(u'/'),
                       found.regions.join(u'/'),
                       found.volumes.join(u'/')}
        .join(u'|');
}

// Every read of the store, as lines of text.
QStringList everything_read(Store& store) {
    // Each read starts with a label line of its own, and a failed read adds its message or a
    // marker instead of stopping. A failure on one back end therefore shows up as a differing line
    // rather than as a shorter list that is hard to place.
    QStringList lines;
    const auto records = [&lines](const QString& what,
                                  const history::ReadResult<std::vector<history::SearchRecord>>& read) {
        lines.append(what + (read.ok() ? QString() : read.failure().message()));
        if (read.ok())
            for (const history::SearchRecord& record : read.rows())
                lines.append(text_of(record));
    };
    // The summaries drive the reads below: trend, count, pages and watched state are asked for
    // each keyword in the order the store lists them. The order of the keywords is thus part of
    // what is compared.
    const history::ReadResult<std::vector<history::KeywordSummary>> keywords = store.keywords();
    lines.append(QStringLiteral("keywords ") + (keywords.ok() ? QString() : keywords.failure().message()));
    if (keywords.ok())
        for (const history::KeywordSummary& keyword : keywords.rows()) {
            // A keyword that is watched but has no counted record has no time of a last search,
            // which gives an empty text. Zebra's line is therefore "Zebra 0  1", with two spaces
            // between the count and the watched flag.
            lines.append(QStringLiteral("%1 %2 %3 %4")
                             .arg(keyword.keyword)
                             .arg(keyword.records)
                             .arg(keyword.last_search.toString(Qt::ISODateWithMs))
                             .arg(keyword.watched));
            lines.append(QStringLiteral("latest %1 %2 %3")
                             .arg(keyword.total_count)
                             .arg(keyword.biz_count)
                             .arg(keyword.opportunity));
            // One line for each day on the chart, as day, total, biz and opportunity. The day is
            // the one counted, not the day of the search: a search on 3 March stands under
            // 2026-03-02.
            const history::ReadResult<std::vector<history::TrendPoint>> trend = store.trend(keyword.keyword);
            lines.append(QStringLiteral("trend ") + (trend.ok() ? QString() : trend.failure().message()));
            if (trend.ok())
                for (const history::TrendPoint& point : trend.rows())
                    lines.append(QStringLiteral("%1 %2 %3 %4")
                                     .arg(point.day.toString(Qt::ISODate))
                                     .arg(point.total)
                                     .arg(point.biz)
                                     .arg(point.opportunity));
            // A failed count gives -1, which no real count can be, so it cannot pass for a keyword
            // without records.
            const history::ReadResult<int> count = store.record_count(keyword.keyword);
            lines.append(QStringLiteral("count %1").arg(count.ok() ? count.rows() : -1));
            // Two overlapping windows test both the order and the offset. For 创业 with its three
            // records, the first asks for the newest two, with totals 7 and 100; the second skips
            // one and has room for five, so it gets 100 and 300.
            records(QStringLiteral("newest first two"), store.newest_records(keyword.keyword, 0, 2));
            records(QStringLiteral("newest after one"), store.newest_records(keyword.keyword, 1, 5));
            const history::ReadResult<bool> watched = store.is_watched(keyword.keyword);
            lines.append(QStringLiteral("watched %1").arg(watched.ok() ? int(watched.rows()) : -1));
        }
    records(QStringLiteral("all records"), store.records());
    // The three lists are appended one after the other, a word to a line, in the order excluded,
    // user words, groups. That lets a test look for a single word with contains(), which matches
    // whole lines only.
    const history::ReadResult<roots::WordLists> lists = store.word_lists();
    if (lists.ok())
        lines << QStringLiteral("word lists") << lists.rows().excluded << lists.rows().user_words
              << lists.rows().groups;
    else
        lines << lists.failure().message();
    const history::ReadResult<QStringList> watched = store.watched_keywords();
    lines.append(QStringLiteral("watch list ") + (watched.ok() ? watched.rows().join(u',') : QStringLiteral("failed")));
    // history_made_on searches on 2 and 3 March and not on 4 March, so these days cover both days
    // with searches and one on which nothing was collected.
    for (const QDate day : {QDate(2026, 3, 2), QDate(2026, 3, 3), QDate(2026, 3, 4)}) {
        const history::ReadResult<QStringList> to_collect = store.watched_not_searched_on(day);
        lines.append(day.toString(Qt::ISODate) + QStringLiteral(" to collect ") +
                     (to_collect.ok() ? to_collect.rows().join(u',') : QStringLiteral("failed")));
    }
    return lines;
}

// Day and hour are meant in the machine's local time, and the result is the same instant in UTC.
// The tests then speak of local calendar days whatever the zone, while the times they compare as
// text are all in UTC.
QDateTime at(int day, int hour) {
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0)).toUTC();
}

// Findings with nothing but the keyword, as for a search that brought no figures. Appending them
// adds no record to the keyword's count; for a watched keyword they mark its day as collected.
search::Findings no_data(const QString& keyword) {
    search::Findings found;
    found.keyword = keyword;
    return found;
}

// The same writes on either back end, and what reading everything gives after each step.
QStringList history_made_on(Store& store) {
    // Collects three snapshots in one list: after the searches, after the edits and removals, and
    // after the records are cleared. The checks here are EXPECT and not ASSERT, because gtest's
    // fatal checks return without a value and so do not compile in a function that returns one.
    QStringList read;
    const QDateTime watched_at(QDate(2026, 3, 1), QTime(8, 0));
    // Watched in one millisecond: they stay in the order given.
    for (const QString& keyword : {QStringLiteral("开店"), QStringLiteral("Zebra"), QStringLiteral("创业")})
        EXPECT_TRUE(succeeded(store.watch(keyword, watched_at)));
    // Watching a keyword again must not move it. Although this second call gives a time a day
    // later, 开店 is still expected first in the watch list.
    EXPECT_TRUE(succeeded(store.watch(QStringLiteral("开店"), watched_at.addDays(1))));
    // This search and the next fall on the same day, at 9 and at 18 hours. The chart has one point
    // for a day and takes the later search, so the day reads 7 1 0 and not 100 50 1.
    EXPECT_TRUE(succeeded(store.append(
        found(QStringLiteral("创业"), QStringLiteral("100"), QStringLiteral("50"), search::verdict_text(true)),
        at(3, 9))));
    EXPECT_TRUE(succeeded(store.append(
        found(QStringLiteral("创业"), QStringLiteral("7"), QStringLiteral("1"), search::verdict_text(false)),
        at(3, 18))));
    // Written last but searched a day earlier. It must become a point of its own on the chart
    // without replacing the keyword's latest figures, which stay those with total 7: the time of
    // the search decides, not the order of writing.
    EXPECT_TRUE(succeeded(store.append(
        found(QStringLiteral("创业"), QStringLiteral("300"), QStringLiteral("90"), search::verdict_text(true)),
        at(2, 12))));
    // This keyword is never watched, and its total carries a thousands separator. Both back ends
    // have to read the same number out of that text, since the counts are compared beside the
    // texts.
    EXPECT_TRUE(succeeded(store.append(
        found(QStringLiteral("apple"), QStringLiteral("1,024"), QStringLiteral("0"), search::verdict_text(false)),
        at(3, 10))));
    // A keyword with a quote and a statement inside must come back as plain text. Were it pasted
    // into the SQL, the table that the following reads need would be at risk.
    EXPECT_TRUE(succeeded(store.append(found(QStringLiteral("Zebra'; DROP TABLE searches; --"), QStringLiteral("5"),
                                             QStringLiteral("5"), search::verdict_text(true)),
                                       at(3, 11))));
    // A watched keyword without data is collected for its day; an older such search does not move that back.
    EXPECT_TRUE(succeeded(store.append(no_data(QStringLiteral("Zebra")), at(3, 12))));
    EXPECT_TRUE(succeeded(store.append(no_data(QStringLiteral("Zebra")), at(2, 12))));
    read += everything_read(store);
    // edits_between turns the step from empty lists to the wanted ones into single word edits,
    // which is the form in which the store takes changes.
    EXPECT_TRUE(succeeded(store.edit_word_lists(roots::edits_between(
        {},
        {{QStringLiteral("招聘")}, {QStringLiteral("小红书")}, {QStringLiteral("加盟"), QStringLiteral("开店")}}))));
    EXPECT_TRUE(succeeded(remove_records(store, QStringLiteral("apple"))));
    EXPECT_TRUE(succeeded(store.unwatch(QStringLiteral("开店"))));
    read += everything_read(store);
    EXPECT_TRUE(succeeded(remove_records(store)));
    read += everything_read(store);
    return read;
}

// Gives each test a database of its own on the one shared server, so what a test writes does not
// reach the next. The members are initialised in the order they stand: the database is made on the
// server, and the connection string is built from its name, so the three cannot change places.
class ServerStoreTest : public testing::Test {
protected:
    // If the server did not start, the test ends here with the server's own error text instead of
    // failing later on some statement.
    void SetUp() override { ASSERT_TRUE(server.running()) << server.error().toStdString(); }

    PostgresServer& server = test_server();
    QString database = server.new_database();
    QString conninfo = server.conninfo(database);
};

// Puts the same writes through both engines and compares everything that can be read. Equality
// alone would also hold for two stores that both kept nothing, so the checks after it pin down
// chosen lines of the file's answer, and through the equality those of the server too.
TEST_F(ServerStoreTest, TheStoresStatementsGiveTheServerTheAnswersOfTheFile) {
    QTemporaryDir folder;
    Store file(folder.filePath(QStringLiteral("history.sqlite")));
    ASSERT_TRUE(succeeded(file.open()));
    Store team(as_recorder(conninfo));
    ASSERT_TRUE(succeeded(team.open()));

    // The helper runs to its end on one store before it starts on the other. Its times are fixed
    // and not taken from the clock, which is what makes the two results comparable as text.
    const QStringList from_file = history_made_on(file);
    const QStringList from_server = history_made_on(team);
    EXPECT_EQ(from_server, from_file);
    // Not two empty histories alike: the keywords in code-point order, the day's last search on the chart.
    const QString apple = QStringLiteral("apple 1 ") + at(3, 10).toString(Qt::ISODateWithMs) + QStringLiteral(" 0");
    // The expected line holds the time as UTC text, so the summary must hand its time back in UTC
    // as well. The trailing 0 says that apple is not watched.
    EXPECT_TRUE(from_file.contains(apple)) << from_file.join(u'\n').toStdString();
    // Zebra comes before apple because a capital Z has a lower code point than a small a. A server
    // sorting by a language's rules would put apple first, and its pages would no longer match the
    // file's.
    EXPECT_LT(from_file.indexOf(QStringLiteral("Zebra 0  1")), from_file.indexOf(apple));
    // The day's point comes from the search at 18 hours on 3 March: total 7, biz 1, no
    // opportunity. The earlier one, with 100 and 50, must not show for that day.
    EXPECT_TRUE(from_file.contains(QStringLiteral("2026-03-02 7 1 0")));
    EXPECT_TRUE(from_file.contains(QStringLiteral("latest 7 1 0")));
    EXPECT_TRUE(from_file.contains(QStringLiteral("小红书")));
    // This is the list of the first snapshot, before 开店 is unwatched. It shows the order in which
    // the keywords were first watched, in spite of equal times and of the repeated watch.
    EXPECT_TRUE(from_file.contains(QStringLiteral("watch list 开店,Zebra,创业")));
}

// What a page of the dialog's list reads for the query: the keywords' number, the first page of them, and the place
// of each among them and of one the query leaves out.
QStringList list_read(Store& store, const history::KeywordQuery& query) {
    // The count, the page and the row come from three separate reads that have to agree on the
    // filter and on the order. If they did not, a list that selects a keyword by its row would
    // land on another one.
    const history::ReadResult<int> count = store.keyword_count(query);
    const history::ReadResult<std::vector<history::KeywordSummary>> page = store.keyword_page(query, 0, 100);
    if (!count.ok() || !page.ok())
        return {QStringLiteral("failed")};
    // Banana is recorded but matches none of the filters tried, so its row has to be -1, the
    // answer for a keyword the query leaves out.
    QStringList read{QString::number(count.rows()),
                     QStringLiteral("Banana ") +
                         QString::number(store.keyword_row(query, QStringLiteral("Banana")).rows())};
    // Rows count from zero, so on a first page the row of each keyword must equal its place on
    // that page.
    for (const history::KeywordSummary& summary : page.rows())
        read.append(summary.keyword + u' ' + QString::number(store.keyword_row(query, summary.keyword).rows()));
    return read;
}

// The filter is each engine's own condition: the server keeps what the file keeps, whatever the case of Latin
// letters, and LIKE's wildcards typed are taken as they are.
TEST_F(ServerStoreTest, TheKeywordFilterKeepsOnTheServerWhatItKeepsInTheFile) {
    // Fills both stores with the same keywords, then compares each with a list written out by hand
    // and not merely with the other, so that an error both engines share would still show.
    QTemporaryDir folder;
    Store file(folder.filePath(QStringLiteral("history.sqlite")));
    ASSERT_TRUE(succeeded(file.open()));
    Store team(as_recorder(conninfo));
    ASSERT_TRUE(succeeded(team.open()));
    for (Store* store : {&file, &team}) {
        // The literals are UTF-8 bytes, hence fromUtf8: a Latin-1 conversion would spoil the
        // Chinese keywords. Two of the keywords contain a LIKE wildcard, which the filter has to
        // find as an ordinary character.
        for (const char* keyword : {"Apple", "apple pie", "PINEAPPLE", "Banana", "苹果", "100%纯", "a_b"})
            ASSERT_TRUE(succeeded(store->append(found(QString::fromUtf8(keyword), QStringLiteral("5"),
                                                      QStringLiteral("1"), search::verdict_text(false)),
                                                at(3, 9))));
        // Apple is watched as well as recorded, while 未搜索 is watched without a record. The second
        // must turn up in the list too, so the list cannot be drawn from recorded keywords alone.
        ASSERT_TRUE(succeeded(store->watch(QStringLiteral("Apple"), at(3, 9))));
        ASSERT_TRUE(succeeded(store->watch(QStringLiteral("未搜索"), at(3, 9))));
    }

    // The kept keywords stand in the order the list must show them, capitals before small letters:
    // Apple, PINEAPPLE, apple pie. An unescaped percent sign or underscore would match all eight
    // keywords instead of one. The exclamation mark occurs in no keyword and so must find nothing.
    const struct {
        const char* contains;
        bool watched_only;
        QStringList kept;
    } cases[] = {
        {"aPP", false, {"Apple", "PINEAPPLE", "apple pie"}},
        {"APP", true, {"Apple"}},
        {"%", false, {"100%纯"}},
        {"_", false, {"a_b"}},
        {"!", false, {}},
        {"果", false, {"苹果"}},
        {"未", false, {"未搜索"}},
        {"梨", false, {}},
    };
    for (const auto& each : cases) {
        const history::KeywordQuery query{QString::fromUtf8(each.contains), each.watched_only, {}};
        // Builds what list_read should give. For "aPP" that is 3, then "Banana -1", then "Apple
        // 0", "PINEAPPLE 1" and "apple pie 2"; for a filter without a match it is just 0 and the
        // line of Banana.
        QStringList expected{QString::number(each.kept.size()), QStringLiteral("Banana -1")};
        for (qsizetype row = 0; row < each.kept.size(); ++row)
            expected.append(each.kept[row] + u' ' + QString::number(row));
        EXPECT_EQ(list_read(file, query), expected) << each.contains;
        EXPECT_EQ(list_read(team, query), expected) << each.contains;
    }
}

// Reads the tables with plain SQL, because the question is what stands on the server and not what
// the Store makes of it. The helper gives a row as one string with its columns joined by bars.
TEST_F(ServerStoreTest, AFreshServerGetsTheSchemaAndEachRecordNamesWhoMadeIt) {
    Store store(as_recorder(conninfo));
    ASSERT_TRUE(succeeded(store.open()));
    // Compared with the program's own constant, so a new schema version needs no change here. A
    // fresh database has to go through all steps in one open().
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT version FROM schema_version")),
              QStringList{QString::number(history::server_schema_version)});
    ASSERT_TRUE(succeeded(store.append(
        found(QStringLiteral("创业"), QStringLiteral("100"), QStringLiteral("50"), search::verdict_text(true)),
        QDateTime::currentDateTimeUtc())));
    ASSERT_TRUE(succeeded(store.watch(QStringLiteral("创业"), QDateTime::currentDateTimeUtc())));
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT keyword, user_name, machine_name FROM searches")),
              QStringList{QStringLiteral("创业|王小明|office-pc")});
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT keyword, user_name, machine_name FROM watched")),
              QStringList{QStringLiteral("创业|王小明|office-pc")});
    // A second program finds the schema made and leaves it as it is.
    Store again(Server{conninfo, QStringLiteral("李四"), QStringLiteral("laptop"), QString()});
    ASSERT_TRUE(succeeded(again.open()));
    ASSERT_TRUE(succeeded(again.append(
        found(QStringLiteral("创业"), QStringLiteral("9"), QStringLiteral("1"), search::verdict_text(false)),
        QDateTime::currentDateTimeUtc())));
    // Ordered by id and not by time: the records were made moments apart from the clock, and the
    // ids give the order in which the server took them.
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT user_name FROM searches ORDER BY id")),
              QStringList({QStringLiteral("王小明"), QStringLiteral("李四")}));
    // Asked without a member, the count takes in everyone's records: one of the first program and
    // one of the second.
    EXPECT_EQ(again.record_count(QStringLiteral("创业")).rows(), 2);
}

// Both programs are held at the migration's lock, so that they go on together the moment it is free: without
// the lock, both would create the same tables and one would fail.
TEST_F(ServerStoreTest, TwoProgramsMigratingAtOnceBothOpenOneSchema) {
    {
        // A separate named connection plays the third party that holds the lock. It lies in a
        // block of its own, so that the query and the connection are gone before the name is
        // removed at the end.
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("holder"));
        holder.setConnectOptions(conninfo);
        ASSERT_TRUE(holder.open()) << holder.lastError().text().toStdString();
        QSqlQuery hold(holder);
        // The advisory lock taken next belongs to the transaction, so it is held until the COMMIT
        // further down. Without BEGIN it would be released as soon as its own statement ended.
        ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN")));
        ASSERT_TRUE(hold.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(history::server_migration_lock)));

        // Each thread writes its own element, and the elements are read only after both threads
        // are joined, so no mutex is needed.
        history::WriteResult opened[2];
        std::thread programs[2];
        for (int i = 0; i < 2; ++i)
            programs[i] = std::thread([&, i] {
                // The Store is made inside the thread because a Qt database connection may be used
                // only by the thread that created it. The index is captured by value; by
                // reference, the thread would see the loop's variable change or end.
                Store store(as_recorder(conninfo));
                opened[i] = store.open();
                // The append follows only a successful open. Otherwise its result would overwrite
                // the failure of the open, which is the one worth reporting.
                if (opened[i])
                    opened[i] = store.append(found(QStringLiteral("创业"), QStringLiteral("100"), QStringLiteral("50"),
                                                   search::verdict_text(true)),
                                             QDateTime::currentDateTimeUtc());
            });
        QElapsedTimer waited;
        waited.start();
        // Asks the server itself whether two sessions are queued for an advisory lock, which a
        // fixed pause could not tell. Only when both wait is it certain that neither has migrated
        // yet. The loop gives up after patience_ms.
        while (server.sql(database, QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory'"
                                                   " AND NOT granted")) != QStringList{QStringLiteral("2")} &&
               waited.elapsed() < patience_ms)
            QThread::msleep(10);
        // A plain EXPECT, as is the one on the COMMIT: a fatal check would leave the test with
        // both threads unjoined, and destroying a joinable std::thread terminates the whole
        // program.
        EXPECT_LT(waited.elapsed(), patience_ms) << "the two programs never waited for the lock";
        EXPECT_TRUE(hold.exec(QStringLiteral("COMMIT")));
        for (std::thread& program : programs)
            program.join();
        for (const history::WriteResult& open : opened)
            EXPECT_TRUE(succeeded(open));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("holder"));
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT version FROM schema_version")),
              QStringList{QString::number(history::server_schema_version)});
    // One row with the count 2 shows that both programs wrote into the same tables and that the
    // second to migrate did not make them anew.
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT records FROM keywords")), QStringList{QStringLiteral("2")});
}

// The version is raised by hand to one that no program of this schema knows. The open must then
// fail, name that version in its message and change nothing on the server.
TEST_F(ServerStoreTest, AServerWrittenByANewerVersionIsRefusedAndLeftAlone) {
    {
        // The first Store exists to make the schema. It ends with the block, so the next one
        // starts with a connection that has not yet read a version.
        Store store(as_recorder(conninfo));
        ASSERT_TRUE(succeeded(store.open()));
    }
    server.sql(database, QStringLiteral("UPDATE schema_version SET version = 99"));
    Store store(as_recorder(conninfo));
    const history::WriteResult open = store.open();
    ASSERT_FALSE(open);
    EXPECT_EQ(open.failure().kind, Failure::Kind::newer_version);
    EXPECT_EQ(open.failure().message(), QStringLiteral("团队服务器“") + history::server_name(conninfo) +
                                            QStringLiteral("”上的历史记录由较新版本的本程序写入（格式版本 99），本版本"
                                                           "无法使用它。本次运行不再记录搜索历史，搜索照常进行。"));
    // The number must still be 99. Had the refused program written its own version over it, the
    // newer program would later migrate tables that already have its form.
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT version FROM schema_version")),
              QStringList{QStringLiteral("99")});
    // After a refused open the reads report a failure. An empty list would look like a history
    // without keywords.
    EXPECT_FALSE(store.keywords().ok());
}

} // namespace

namespace {

// libpq reads the password from the file PGPASSFILE names, for as long as the guard lives.
class PasswordFile {
public:
    // Keeps apart a variable that was unset and one that was set to an empty text, since qgetenv
    // returns an empty array for both; the destructor needs the difference. The old value is read
    // before the new one is set.
    PasswordFile(const QString& line) : before_(qgetenv("PGPASSFILE")), had_(qEnvironmentVariableIsSet("PGPASSFILE")) {
        const QString path = folder_.filePath(QStringLiteral("pgpass"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(line.toUtf8() + '\n');
        // Closing writes out what is buffered, so libpq finds the whole line when it connects.
        file.close();
        // libpq ignores a password file that others may read.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        qputenv("PGPASSFILE", QFile::encodeName(path));
    }
    // The variable is put back in the body, before the members are destroyed, so it does not point
    // into the folder once that is deleted. The environment belongs to the whole process, so
    // without this every later connection would look for its password here.
    ~PasswordFile() {
        if (had_)
            qputenv("PGPASSFILE", before_);
        else
            qunsetenv("PGPASSFILE");
    }

private:
    // Owns the folder of the password file and deletes it with the guard, so the password stays on
    // disk no longer than it is needed.
    QTemporaryDir folder_;
    QByteArray before_;
    bool had_;
};

// Tries ways in which a connection can fail and checks both the kind and the words. The kind
// decides what happens next: server_away is to be tried again, while cannot_open is not cured by
// waiting.
TEST_F(ServerStoreTest, AServerThatRefusesOrIsAwaySaysWhatHappened) {
    // Roles belong to the whole server and not to one database, so this name must not be created
    // by another test on the same server. The role may log in but is given no other right.
    server.sql(QStringLiteral("postgres"), QStringLiteral("CREATE ROLE reader LOGIN"));
    const QString loopback = server.loopback_conninfo(database);
    // Takes the port next to the server's own as one where nothing listens. Adding one to 65535
    // would leave the valid range, so in that case it steps down to 65534. The timeout of two
    // seconds bounds the wait.
    const QString no_one_listening = QStringLiteral("host=127.0.0.1 port=%1 dbname=x user=scout connect_timeout=2")
                                         .arg(server.port() == 65535 ? 65534 : server.port() + 1);
    const struct {
        const char* name;
        QString conninfo;
        QString password_line; // of the password file
        Failure::Kind kind;
        // The words that must follow directly on the quoted server name, so a cause that appeared
        // only further on in the message would not pass.
        QString said;
    } cases[] = {
        {"a wrong password", loopback, QStringLiteral("*:*:*:scout:not-the-password"), Failure::Kind::cannot_open,
         QStringLiteral("拒绝了登录：用户名或密码不对")},
        {"no password at all", loopback, QStringLiteral("*:*:*:someone-else:x"), Failure::Kind::cannot_open,
         QStringLiteral("拒绝了登录：用户名或密码不对")},
        {"TLS required of a server without it", loopback + QStringLiteral(" sslmode=require"),
         QStringLiteral("*:*:*:scout:scout-secret"), Failure::Kind::cannot_open,
         QStringLiteral("无法建立 TLS 加密连接")},
        {"a database that is not there",
         server.conninfo(QStringLiteral("no_such_database")),
         {},
         Failure::Kind::cannot_open,
         QStringLiteral("上没有这个数据库")},
        {"a role that may not create the schema",
         server.conninfo(database).replace(QStringLiteral("user=scout"), QStringLiteral("user=reader")),
         {},
         Failure::Kind::cannot_open,
         QStringLiteral("拒绝了访问：这个用户没有权限")},
        {"no server listening",
         no_one_listening,
         {},
         Failure::Kind::server_away,
         QStringLiteral("无法连接：主机不可达，或服务器没有运行")},
    };
    // The bound name conninfo hides the fixture's member of the same name: inside the loop it is
    // the string of the case.
    for (const auto& [name, conninfo, password_line, kind, said] : cases) {
        SCOPED_TRACE(name);
        // A case without a line still gets a file, with an entry for a user who does not log in
        // here. libpq then does not turn to the password file of whoever runs the tests, whose
        // contents could change the outcome.
        const PasswordFile passwords(password_line.isEmpty() ? QStringLiteral("*:*:*:nobody:x") : password_line);
        Store store(as_recorder(conninfo));
        const history::WriteResult open = store.open();
        ASSERT_FALSE(open);
        EXPECT_EQ(open.failure().kind, kind);
        // Marks the failure as one of the team server, which is why its message names the server
        // and not a local file.
        EXPECT_TRUE(open.failure().on_server);
        const QString message = open.failure().message();
        EXPECT_TRUE(message.startsWith(QStringLiteral("团队服务器“") + history::server_name(conninfo) +
                                       QStringLiteral("”") + said))
            << message.toStdString();
        // Matters most for the TLS case, the one whose password file holds the real password. A
        // message may be shown or logged, so the password must not appear in it.
        EXPECT_FALSE(message.contains(QStringLiteral("scout-secret")));
    }
    // The right password from the password file lets the same connection in.
    const PasswordFile passwords(QStringLiteral("127.0.0.1:*:*:scout:scout-secret"));
    // The fields of the line are host, port, database, user and password, with a star for any
    // value. This is the same loopback string that was refused above, so the password is the one
    // thing that differs.
    Store store(as_recorder(loopback));
    EXPECT_TRUE(succeeded(store.open()));
}

// What libpq says when a server restarts or the network goes under a connection in use, or the server when a
// statement meets a passing trouble: the server is away, to be tried again, never refused for good.
TEST(ServerProblemTest, AConnectionCutWhileInUseIsAwayAndARefusalIsNot) {
    // Feeds made-up driver errors to the classifier, so no server is needed. Three outcomes are
    // told apart: away is tried again, refused ends the attempts, and unfit concerns the records
    // sent, which would fail the same way each time.
    const struct {
        const char* said;
        QSqlError::ErrorType type;
        // The SQLSTATE, passed as the error's native code. It is empty where no state came with
        // the text, as when libpq itself finds the connection broken, and then the text and the
        // type have to decide.
        const char* state;
        ServerProblem::Kind kind;
    } cases[] = {
        {"could not send data to server: Broken pipe", QSqlError::StatementError, "", ServerProblem::Kind::away},
        {"could not receive data from server: Connection timed out", QSqlError::TransactionError, "",
         ServerProblem::Kind::away},
        {"SSL SYSCALL error: EOF detected", QSqlError::StatementError, "", ServerProblem::Kind::away},
        {"FATAL:  the database system is shutting down", QSqlError::StatementError, "", ServerProblem::Kind::away},
        {"FATAL:  terminating connection due to administrator command", QSqlError::StatementError, "57P01",
         ServerProblem::Kind::away},
        {"server closed the connection unexpectedly", QSqlError::StatementError, "", ServerProblem::Kind::away},
        {"", QSqlError::NoError, "", ServerProblem::Kind::away},
        {"permission denied for table searches", QSqlError::StatementError, "42501", ServerProblem::Kind::refused},
        {"password authentication failed for user \"wang\"", QSqlError::ConnectionError, "28P01",
         ServerProblem::Kind::refused},
        // What passes is tried again, whatever the text says: the SQLSTATE is read first.
        {"deadlock detected", QSqlError::StatementError, "40P01", ServerProblem::Kind::away},
        {"could not serialize access due to concurrent update", QSqlError::StatementError, "40001",
         ServerProblem::Kind::away},
        {"canceling statement due to statement timeout", QSqlError::StatementError, "57014", ServerProblem::Kind::away},
        {"canceling statement due to lock timeout", QSqlError::StatementError, "55P03", ServerProblem::Kind::away},
        {"out of memory", QSqlError::StatementError, "53200", ServerProblem::Kind::away},
        {"could not resize shared memory segment: No space left on device", QSqlError::StatementError, "53100",
         ServerProblem::Kind::away},
        {"terminating connection due to administrator command", QSqlError::StatementError, "57P01",
         ServerProblem::Kind::away},
        {"SSL connection has been closed unexpectedly", QSqlError::StatementError, "08006", ServerProblem::Kind::away},
        {"permission denied for table searches; terminating connection", QSqlError::StatementError, "42501",
         ServerProblem::Kind::refused},
        // What the server cannot take of what was sent: the same records would fail again.
        {"index row size 3016 exceeds btree version 4 maximum 2704 for index \"searches_by_keyword\"",
         QSqlError::StatementError, "54000", ServerProblem::Kind::unfit},
        {"character with byte sequence 0xe5 0x88 0x9b in encoding \"UTF8\" has no equivalent in encoding "
         "\"LATIN1\"",
         QSqlError::StatementError, "22P05", ServerProblem::Kind::unfit},
        {"null value in column \"keyword\" violates not-null constraint", QSqlError::StatementError, "23502",
         ServerProblem::Kind::unfit},
    };
    // The two permission errors and the terminated connections show the order of the checks.
    // "permission denied for table searches; terminating connection" has the words of a cut
    // connection but the state 42501, and is refused; the words "terminating connection due to
    // administrator command" with 57P01 are away.
    for (const auto& error : cases) {
        SCOPED_TRACE(error.said);
        EXPECT_EQ(history::server_problem(QSqlError(QStringLiteral("QPSQL"), QString::fromUtf8(error.said), error.type,
                                                    QString::fromUtf8(error.state)))
                      .kind,
                  error.kind);
    }
}

// Checks two functions on the same strings: conninfo_problem, which gives no value for a usable
// string and otherwise a text to show, and server_name, which gives the string in a form fit for
// messages. Neither connects to anything.
TEST(ServerConninfoTest, AConnectionStringIsTakenAsLibpqReadsItAndNeverWithAPassword) {
    const struct {
        QString conninfo;
        std::optional<QString> problem; // part of it
        // The text that stands for the server in messages. Spaces are tidied, so "  service = team
        // " becomes "service=team", quoted values keep their quotes, and password settings are
        // dropped while the rest stays. Where it is empty, the test does not compare the name.
        QString name;
    } cases[] = {
        {QStringLiteral("host=db.example.com port=5432 dbname=history user=wang sslmode=verify-full"), std::nullopt,
         QStringLiteral("host=db.example.com port=5432 dbname=history user=wang sslmode=verify-full")},
        {QStringLiteral("  service = team  "), std::nullopt, QStringLiteral("service=team")},
        {QStringLiteral("host=db dbname='团队 历史' user='o\\'brien'"), std::nullopt,
         QStringLiteral("host=db dbname='团队 历史' user='o\\'brien'")},
        {QStringLiteral("host=db password=secret"), QStringLiteral("不能含有密码"), QStringLiteral("host=db")},
        {QStringLiteral("host=db password='a b'"), QStringLiteral("不能含有密码"), QStringLiteral("host=db")},
        {QStringLiteral("host=db sslmode=verify-full sslpassword=secret"), QStringLiteral("不能含有私钥的密码"),
         QStringLiteral("host=db sslmode=verify-full")},
        {QStringLiteral("host=db PassWord=secret"), QStringLiteral("不能含有密码"), QStringLiteral("host=db")},
        {QStringLiteral("postgresql://wang:secret@db/history"), QStringLiteral("而不是网址"), {}},
        {QStringLiteral("host=db;dbname=x"), QStringLiteral("不能含有分号"), {}},
        {QStringLiteral("host=db dbname='unterminated"), QStringLiteral("无法读懂"), {}},
        {QStringLiteral("host"), QStringLiteral("无法读懂"), {}},
        {QStringLiteral("   "), QStringLiteral("是空的"), {}},
    };
    for (const auto& [conninfo, problem, name] : cases) {
        SCOPED_TRACE(conninfo.toStdString());
        const std::optional<QString> found = history::conninfo_problem(conninfo);
        // Compares first whether there is a problem at all, and the wording only if both sides
        // have one. This way a needless complaint and a missing one both fail, and neither leads
        // to reading an empty optional.
        EXPECT_EQ(found.has_value(), problem.has_value()) << found.value_or(QString()).toStdString();
        if (found && problem) {
            EXPECT_TRUE(found->contains(*problem)) << found->toStdString();
        }
        if (!name.isEmpty()) {
            EXPECT_EQ(history::server_name(conninfo), name);
        }
        // Holds for every row, also for those whose name is not compared. For the web address,
        // which cannot be read as settings, the name must still not give the password away.
        EXPECT_FALSE(history::server_name(conninfo).contains(QStringLiteral("secret")));
    }
}

} // namespace

namespace {

// The administrator's way: the database belongs to the team's role, and each person logs in as a member.
TEST_F(ServerStoreTest, TheFirstMemberOfTheTeamMakesTheSchemaForTheWholeTeam) {
    // The owning role cannot log in, and the two people are members who inherit its rights. The
    // statements go through the postgres database because the team's own does not exist yet and
    // roles are common to the whole server.
    server.sql(QStringLiteral("postgres"), QStringLiteral("CREATE ROLE team NOLOGIN"));
    server.sql(QStringLiteral("postgres"), QStringLiteral("CREATE ROLE wang LOGIN IN ROLE team"));
    server.sql(QStringLiteral("postgres"), QStringLiteral("CREATE ROLE li LOGIN IN ROLE team"));
    server.sql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE team_history OWNER team"));
    // The helper's string logs in as scout, so the user is exchanged in the text and the rest of
    // the connection stays as the test server needs it.
    const QString as_wang = server.conninfo(QStringLiteral("team_history"))
                                .replace(QStringLiteral("user=scout"), QStringLiteral("user=wang"));
    const QString as_li = server.conninfo(QStringLiteral("team_history"))
                              .replace(QStringLiteral("user=scout"), QStringLiteral("user=li"));
    Store wang(as_recorder(as_wang));
    ASSERT_TRUE(succeeded(wang.open()));
    ASSERT_TRUE(succeeded(wang.watch(QStringLiteral("创业"), QDateTime::currentDateTimeUtc())));
    // One distinct owner, the role, shows that no table was left in wang's own name. Tables owned
    // by wang would be closed to li, who shares the role's rights but not those of wang.
    EXPECT_EQ(server.sql(QStringLiteral("team_history"),
                         QStringLiteral("SELECT DISTINCT tableowner FROM pg_tables WHERE schemaname = 'public'")),
              QStringList{QStringLiteral("team")});
    Store li(as_recorder(as_li));
    ASSERT_TRUE(succeeded(li.open()));
    ASSERT_TRUE(succeeded(li.append(
        found(QStringLiteral("创业"), QStringLiteral("100"), QStringLiteral("50"), search::verdict_text(true)),
        QDateTime::currentDateTimeUtc())));
    // Each now reads what the other wrote: li the watched keyword, and wang the record. That both
    // opens succeeded would not yet prove that they share the tables.
    EXPECT_EQ(li.watched_keywords().rows(), QStringList{QStringLiteral("创业")});
    EXPECT_EQ(wang.record_count(QStringLiteral("创业")).rows(), 1);
}

} // namespace

namespace {

// A server as an older program left it: the schema of `version`, made by a connection of `conninfo`.
void make_server_of_version(const QString& conninfo, int version) {
    {
        // The ASSERTs in this helper return from the helper alone. Callers therefore wrap it in
        // ASSERT_NO_FATAL_FAILURE; without that, a test would carry on against a server whose
        // schema was not made.
        QSqlDatabase older = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("older"));
        older.setConnectOptions(conninfo);
        ASSERT_TRUE(older.open()) << older.lastError().text().toStdString();
        int found = 0;
        // Uses the program's own migration but stops it at the version asked for, so the old
        // schema is made by the same steps as a real one. An empty optional means success.
        const std::optional<QSqlError> error = history::migrate_server(older, found, version);
        ASSERT_FALSE(error) << error->text().toStdString();
    }
    // Comes after the block, when the connection object is gone: Qt warns about removing a
    // connection still in use. It also frees the name for the next call.
    QSqlDatabase::removeDatabase(QStringLiteral("older"));
}

// A record as a program of version 3 or older wrote it: by the name it was given, whatever its login.
QString old_record_sql(const QString& keyword, const QString& user_name, qint64 searched_at) {
    // Names no member column, because these versions have none; filling it in is the migration's
    // work. The time replaces %1 first, then the two texts replace %2 and %3 in one call, so a
    // percent sign in the keyword is not taken for a place to fill. The texts go in as they are
    // and must not contain a single quote.
    return QStringLiteral(
               "INSERT INTO searches (searched_at, keyword, total, biz, verdict, \"similar\", exact, regions,"
               " volumes, count_day, opportunity, total_count, biz_count, user_name, machine_name)"
               " VALUES (%1, '%2', '100', '50', '蕴含商机', '[]', '[]', '[]', '[]', '2026-03-01', true, 100,"
               " 50, '%3', 'old-pc')")
        .arg(searched_at)
        .arg(keyword, user_name);
}

// Version 1 is the current one without the word lists, the members and their rights.
TEST_F(ServerStoreTest, AServerOfThePreviousVersionIsMigratedWithItsRecordsKept) {
    // The old record is written between making the schema and opening the Store, so open() finds a
    // table with content and has to carry it over.
    ASSERT_NO_FATAL_FAILURE(make_server_of_version(conninfo, 1));
    server.sql(database, old_record_sql(QStringLiteral("创业"), QStringLiteral("王小明"), 1772326800000));

    Store store(as_recorder(conninfo));
    ASSERT_TRUE(succeeded(store.open()));
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT version FROM schema_version")),
              QStringList{QString::number(history::server_schema_version)});
    EXPECT_EQ(store.record_count(QStringLiteral("创业")).rows(), 1);
    const roots::WordLists lists{
        {QStringLiteral("招聘")}, {QStringLiteral("小红书")}, {QStringLiteral("加盟"), QStringLiteral("开店")}};
    // Writing and reading the lists proves that the migration really made their table, which the
    // version number alone would not show.
    ASSERT_TRUE(succeeded(store.edit_word_lists(roots::edits_between({}, lists))));
    EXPECT_EQ(store.word_lists().rows(), lists);
}

} // namespace

namespace {

// Version 2 lacks the index that finds one member's records; version 4 finds them by role.
TEST_F(ServerStoreTest, AServerOfVersionTwoGetsTheIndexOfEachMembersRecords) {
    ASSERT_NO_FATAL_FAILURE(make_server_of_version(conninfo, 2));
    server.sql(database, old_record_sql(QStringLiteral("创业"), QStringLiteral("王小明"), 1772326800000));

    Store store(as_recorder(conninfo));
    ASSERT_TRUE(succeeded(store.open()));
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT version FROM schema_version")),
              QStringList{QString::number(history::server_schema_version)});
    // Reads the definitions and not merely the names. An index by the old column under the same
    // name would pass a check of names, yet would not serve a search by member.
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT indexdef FROM pg_indexes WHERE indexname LIKE 'searches_by_%'"
                                                  " ORDER BY indexname")),
              QStringList({QStringLiteral("CREATE INDEX searches_by_keyword ON public.searches USING btree (keyword, "
                                          "searched_at)"),
                           QStringLiteral("CREATE INDEX searches_by_member ON public.searches USING btree (member, "
                                          "keyword, searched_at)")}));
    // The second argument is the login role and not the name shown. The record carries 王小明, which
    // is no role on this server, so the migration gives it to the owner's role, scout: asking for
    // scout finds one record and asking for the name finds none.
    EXPECT_EQ(store.record_count(QStringLiteral("创业"), QStringLiteral("scout")).rows(), 1);
    EXPECT_EQ(store.record_count(QStringLiteral("创业"), QStringLiteral("王小明")).rows(), 0);
}

} // namespace

namespace {

// A database of someone else's where an older program made the tables as a login granted the right to, no member
// of the owner's role: that login migrates them still.
TEST_F(ServerStoreTest, TablesMadeByALoginOutsideTheOwnersRoleAreMigratedByIt) {
    // Derived from the fixture's database name, which is new for each test, so the second database
    // cannot clash with another test's.
    const QString made = database + QStringLiteral("_of_postgres");
    server.sql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1 OWNER postgres").arg(made));
    server.sql(made, QStringLiteral("GRANT CREATE ON SCHEMA public TO scout"));
    // Makes the version 3 schema as postgres, which owns this database. The statements after it
    // hand the tables and the function to scout, which leaves the same ownership as if scout had
    // made them.
    ASSERT_NO_FATAL_FAILURE(make_server_of_version(server.conninfo(made, QStringLiteral("postgres")), 3));
    for (const char* table : {"schema_version", "searches", "keywords", "days", "watched", "word_lists"})
        server.sql(made, QStringLiteral("ALTER TABLE %1 OWNER TO scout").arg(QLatin1String(table)));
    // The function has to change hands as well: PostgreSQL lets only its owner, a member of the
    // owning role or a superuser replace or drop it, so a migration by scout could not touch it
    // otherwise.
    server.sql(made, QStringLiteral("ALTER FUNCTION search_counted() OWNER TO scout"));
    server.sql(made, old_record_sql(QStringLiteral("创业"), QStringLiteral("scout"), 1772326800000));

    Store store(as_recorder(server.conninfo(made)));
    ASSERT_TRUE(succeeded(store.open()));
    EXPECT_EQ(server.sql(made, QStringLiteral("SELECT version FROM schema_version")),
              QStringList{QString::number(history::server_schema_version)});
    EXPECT_EQ(store.record_count(QStringLiteral("创业"), QStringLiteral("scout")).rows(), 1);
}

} // namespace

namespace {

using Team = PostgresServer::Team;

// A team of real roles on the test server: its owner, two members, each recording as the settings say.
class TeamStoreTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.running()) << server.error().toStdString(); }

    // The role is who logs in, and the display name is what the records show. The two are kept
    // different here so that a test can tell which of them the server goes by.
    Server as(const QString& role, const QString& display_name) const {
        return {server.conninfo(team.database, role), display_name, QStringLiteral("pc"), QString()};
    }
    // The member's records of the keyword, on the server, as the superuser reads them.
    QStringList on_server(const QString& statement) const { return server.sql(team.database, statement); }
    // One line for each member and keyword, such as "role|创业|2", read past the Store so that the
    // rules for the logged-in member do not colour the result.
    QStringList records_by_member() const {
        return on_server(QStringLiteral("SELECT member, keyword, count(*) FROM searches GROUP BY member, keyword"
                                        " ORDER BY member, keyword"));
    }
    // What keywords, days and members hold, beside what the records say they should.
    QStringList derived() const {
        // Joins three tables that the server keeps up to date beside the records. Their rows must
        // come in the same order and with the same columns as in derived_from_records, or equal
        // contents would compare as different.
        return on_server(QStringLiteral("SELECT keyword, records, last_search FROM keywords ORDER BY keyword")) +
               on_server(QStringLiteral("SELECT keyword, count_day, total FROM days ORDER BY keyword, count_day")) +
               on_server(QStringLiteral("SELECT member, display_name FROM members ORDER BY member"));
    }
    QStringList derived_from_records() const {
        // Works the three tables out anew from the records alone. DISTINCT ON keeps the first row
        // of each group, so the sorting picks the latest search, and the higher id where times are
        // equal: of two records of one keyword, both on 2 March at 9 hours, the one written later
        // gives the day's total. A member without records appears nowhere.
        return on_server(QStringLiteral("SELECT keyword, count(*), max(searched_at) FROM searches GROUP BY keyword"
                                        " ORDER BY keyword")) +
               on_server(QStringLiteral("SELECT DISTINCT ON (keyword, count_day) keyword, count_day, total"
                                        " FROM searches ORDER BY keyword, count_day, searched_at DESC, id DESC")) +
               on_server(QStringLiteral("SELECT DISTINCT ON (member) member, user_name FROM searches"
                                        " ORDER BY member, searched_at DESC, id DESC"));
    }
    // The hour is fixed, so two records on the same day have the same time and are told apart by
    // their id. Since the ASSERT returns only from this helper, the tests call it inside
    // ASSERT_NO_FATAL_FAILURE.
    void record(Store& store, const QString& keyword, const QString& total, int day) {
        ASSERT_TRUE(succeeded(store.append(found(keyword, total, QStringLiteral("1"), search::verdict_text(false)),
                                           QDateTime(QDate(2026, 3, day), QTime(9, 0)).toUTC())));
    }

    PostgresServer& server = test_server();
    // A new team for each test, with its own database and roles. It is made from the server
    // reference declared above it and so must come after it.
    Team team = server.new_team();
};

// Deleting is the server's to allow: through the program or by hand in psql, a member's delete takes only their
// own records, and keywords and days stay right for the others; the team's owner's clear takes everyone's.
TEST_F(TeamStoreTest, AMemberDeletesOnlyTheirOwnRecordsAndTheOwnersClearEmptiesTheTeam) {
    // The lead opens first because the lead has the owner's rights and can make the tables; the
    // two members could not open before that.
    Store lead(as(team.lead, QStringLiteral("组长")));
    ASSERT_TRUE(succeeded(lead.open()));
    Store zhao(as(team.zhao, QStringLiteral("赵一")));
    ASSERT_TRUE(succeeded(zhao.open()));
    Store qian(as(team.qian, QStringLiteral("钱二")));
    ASSERT_TRUE(succeeded(qian.open()));
    // Sets up overlaps on purpose: 创业 is shared by both members, also on the same day, and 加盟 by a
    // member and the lead. Deleting one person's share then has to correct the totals and not just
    // drop rows.
    ASSERT_NO_FATAL_FAILURE(record(zhao, QStringLiteral("创业"), QStringLiteral("100"), 2));
    ASSERT_NO_FATAL_FAILURE(record(zhao, QStringLiteral("创业"), QStringLiteral("110"), 3));
    ASSERT_NO_FATAL_FAILURE(record(zhao, QStringLiteral("网店"), QStringLiteral("9"), 2));
    ASSERT_NO_FATAL_FAILURE(record(qian, QStringLiteral("创业"), QStringLiteral("300"), 2));
    ASSERT_NO_FATAL_FAILURE(record(qian, QStringLiteral("加盟"), QStringLiteral("7"), 2));
    ASSERT_NO_FATAL_FAILURE(record(lead, QStringLiteral("加盟"), QStringLiteral("8"), 3));

    EXPECT_EQ(zhao.rights().rows().member, team.zhao);
    EXPECT_FALSE(zhao.rights().rows().team_owner);
    EXPECT_TRUE(lead.rights().rows().team_owner);
    // With everyone's records asked for, a member's deletion counts and takes their own.
    const history::ReadResult<history::Removal> counted = zhao.removal(QStringLiteral("创业"));
    ASSERT_TRUE(counted.ok());
    // Two and not three: the table holds a third record of 创业, made by the other member, and it
    // must not be promised for deletion.
    EXPECT_EQ(counted.rows().records, 2);
    ASSERT_TRUE(succeeded(zhao.remove(counted.rows())));
    EXPECT_EQ(records_by_member(),
              QStringList({team.lead + QStringLiteral("|加盟|1"), team.qian + QStringLiteral("|创业|1"),
                           team.qian + QStringLiteral("|加盟|1"), team.zhao + QStringLiteral("|网店|1")}));
    EXPECT_EQ(derived(), derived_from_records());
    // Two days were on the chart before. The later one came from the deleted records alone and
    // goes; the earlier one stays, now with the other member's total of 300.
    EXPECT_EQ(qian.trend(QStringLiteral("创业")).rows().size(), 1u);
    EXPECT_EQ(qian.record_count(QStringLiteral("创业")).rows(), 1);
    // Another member's records, asked for by name, are none of theirs to delete.
    EXPECT_EQ(zhao.removal(QStringLiteral("加盟"), team.qian).rows().records, 0);

    // By hand, the member can neither delete the others' records nor reach round the rules.
    const struct {
        // Run directly on the server, without the program between. The result says whether the
        // server carried the statement out, not how many rows it touched. The plain DELETE counts
        // as done because row level security passes over the others' rows silently, while the rest
        // must end in an error.
        QString statement;
        bool done;
    } by_hand[] = {
        {QStringLiteral("DELETE FROM searches"), true},
        {QStringLiteral("DELETE FROM keywords"), false},
        {QStringLiteral("DELETE FROM members"), false},
        {QStringLiteral("TRUNCATE searches"), false},
        {QStringLiteral("UPDATE days SET total = '0'"), false},
        {QStringLiteral("UPDATE searches SET member = current_user"), false},
        {QStringLiteral("ALTER TABLE searches DISABLE ROW LEVEL SECURITY"), false},
        {QStringLiteral("DROP POLICY own_or_owners_deletes ON searches"), false},
        {QStringLiteral("DROP TRIGGER searches_removed ON searches"), false},
        {QStringLiteral("SET ROLE ") + team.owner, false},
    };
    for (const auto& [statement, done] : by_hand) {
        SCOPED_TRACE(statement.toStdString());
        const PostgresServer::Answer answer = server.sql_as(team.qian, team.database, statement);
        EXPECT_EQ(answer.done, done) << answer.said.toStdString();
    }
    // The permitted DELETE took the member's two remaining records and nothing else: the lead's
    // and the other member's are still there.
    EXPECT_EQ(records_by_member(),
              QStringList({team.lead + QStringLiteral("|加盟|1"), team.zhao + QStringLiteral("|网店|1")}));
    EXPECT_EQ(derived(), derived_from_records());
    // A record written by hand in another member's name is its maker's.
    EXPECT_TRUE(
        server
            .sql_as(team.qian, team.database,
                    QStringLiteral("INSERT INTO searches (searched_at, keyword, total, biz, verdict, \"similar\","
                                   " exact, regions, volumes, count_day, opportunity, total_count, biz_count,"
                                   " user_name, machine_name, member) VALUES (1, '冒名', '1', '1', '没有商机',"
                                   " '[]', '[]', '[]', '[]', '2026-03-01', false, 1, 1, '赵一', 'pc', '") +
                        team.zhao + QStringLiteral("')"))
            .done);
    // The statement named another role as member, yet the row belongs to the login that sent it.
    // The shown name stays as typed, so it is the member column and not the name that tells whose
    // record it is.
    EXPECT_EQ(on_server(QStringLiteral("SELECT member, user_name FROM searches WHERE keyword = '冒名'")),
              QStringList{team.qian + QStringLiteral("|赵一")});

    // The team's owner clears everyone's.
    const history::ReadResult<history::Removal> everyone = lead.removal({});
    ASSERT_TRUE(everyone.ok());
    // Three are left at this point: one of the lead, one of zhao and the one just inserted by
    // hand. Unlike a member's, the owner's count includes them all.
    EXPECT_EQ(everyone.rows().records, 3);
    ASSERT_TRUE(succeeded(lead.remove(everyone.rows())));
    EXPECT_EQ(records_by_member(), QStringList{});
    // With the last record gone, the tables of keywords, days and members must be empty too, with
    // no rows left at a count of zero.
    EXPECT_EQ(derived(), QStringList{});
}

// What a deletion counted is what goes: a record made after the count stays.
TEST_F(TeamStoreTest, ARecordMadeAfterTheCountIsKept) {
    Store lead(as(team.lead, QStringLiteral("组长")));
    ASSERT_TRUE(succeeded(lead.open()));
    Store zhao(as(team.zhao, QStringLiteral("赵一")));
    ASSERT_TRUE(succeeded(zhao.open()));
    ASSERT_NO_FATAL_FAILURE(record(zhao, QStringLiteral("创业"), QStringLiteral("100"), 2));
    // Here the owner names the member whose records are meant, which the owner may do for anyone.
    const history::ReadResult<history::Removal> counted = lead.removal(QStringLiteral("创业"), team.zhao);
    ASSERT_TRUE(counted.ok());
    EXPECT_EQ(counted.rows().records, 1);
    ASSERT_NO_FATAL_FAILURE(record(zhao, QStringLiteral("创业"), QStringLiteral("120"), 3));
    // The deletion gets the result of the earlier count and not the keyword again. Two records
    // match the keyword by now, but just the first was counted, so the one with total 120 stays.
    ASSERT_TRUE(succeeded(lead.remove(counted.rows())));
    EXPECT_EQ(on_server(QStringLiteral("SELECT total FROM searches")), QStringList{QStringLiteral("120")});
    EXPECT_EQ(derived(), derived_from_records());
}

// The watch list and the word lists are the team's: every member watches, unwatches and keeps them.
TEST_F(TeamStoreTest, EveryMemberKeepsTheTeamsWatchListAndWordLists) {
    Store lead(as(team.lead, QStringLiteral("组长")));
    ASSERT_TRUE(succeeded(lead.open()));
    Store zhao(as(team.zhao, QStringLiteral("赵一")));
    ASSERT_TRUE(succeeded(zhao.open()));
    Store qian(as(team.qian, QStringLiteral("钱二")));
    ASSERT_TRUE(succeeded(qian.open()));
    const QDateTime since(QDate(2026, 3, 1), QTime(8, 0));
    ASSERT_TRUE(succeeded(zhao.watch(QStringLiteral("创业"), since)));
    ASSERT_TRUE(succeeded(qian.watch(QStringLiteral("加盟"), since.addSecs(1))));
    // Offers a keyword that is already watched, with an earlier time and from another member. The
    // entry must remain as its first watcher made it, which the row read below shows.
    ASSERT_TRUE(succeeded(qian.join_watch_list({{QStringLiteral("创业"), since.addDays(-1), {}}})));
    ASSERT_TRUE(succeeded(qian.append(no_data(QStringLiteral("创业")), since)));
    // Removes a keyword that the other member put on the list: the list has no owner for each
    // entry, unlike the records.
    ASSERT_TRUE(succeeded(zhao.unwatch(QStringLiteral("加盟"))));
    // The day without data is 28 February because a search on 1 March counts for the day before.
    // It was entered by one member on a keyword watched by the other, whose name the row keeps.
    EXPECT_EQ(on_server(QStringLiteral("SELECT keyword, member, user_name, no_data_day FROM watched")),
              QStringList{QStringLiteral("创业|") + team.zhao + QStringLiteral("|赵一|2026-02-28")});
    const roots::WordLists lists{{QStringLiteral("招聘")}, {QStringLiteral("小红书")}, {QStringLiteral("加盟")}};
    ASSERT_TRUE(succeeded(qian.edit_word_lists(roots::edits_between({}, lists))));
    // The same additions a second time, from another member. The words are there already, so they
    // must be neither doubled nor refused.
    ASSERT_TRUE(succeeded(zhao.edit_word_lists(roots::edits_between({}, lists))));
    EXPECT_EQ(lead.word_lists().rows(), lists);
}

// Only the team's owner makes or changes the tables: a member who comes first is told who must.
TEST_F(TeamStoreTest, AMemberBeforeTheOwnerIsToldTheOwnerMustConnectFirst) {
    Store zhao(as(team.zhao, QStringLiteral("赵一")));
    const history::WriteResult refused = zhao.open();
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.failure().kind, Failure::Kind::cannot_open);
    // The message names the owning role, so the member knows whom to ask and does not go looking
    // for a fault in their own login.
    EXPECT_TRUE(
        refused.failure().message().contains(QStringLiteral("只能由团队的所有者（数据库所有者角色 ") + team.owner))
        << refused.failure().message().toStdString();
    Store lead(as(team.lead, QStringLiteral("组长")));
    ASSERT_TRUE(succeeded(lead.open()));
    // The same Store is opened again after its refusal. A failed open must leave it able to try
    // once more when the tables exist.
    EXPECT_TRUE(succeeded(zhao.open()));
}

// A team set up the old way, every login a member of the owner's role, on a server of version 3: each record's
// member is the role of the name it carries, else the owner's; the name stays as it was shown. Until the
// administrator runs the README's lines once, everyone is the team's owner; after them, a member is a member.
TEST(OldTeamTest, AnOldTeamsRecordsKeepTheirMemberAndTheAdministratorsLinesMakeMembersOfThem) {
    PostgresServer& server = test_server();
    const Team team = server.new_team(PostgresServer::TeamSetup::members_in_owner_role);
    ASSERT_NO_FATAL_FAILURE(make_server_of_version(server.conninfo(team.database, team.lead), 3));
    // Three records for three situations: a name that is also zhao's role, a name that is no role,
    // and a name that is qian's role. The times differ by one millisecond, so the reading sorted
    // by time returns them in this order.
    server.sql(team.database, old_record_sql(QStringLiteral("创业"), team.zhao, 1772326800000));
    server.sql(team.database, old_record_sql(QStringLiteral("创业"), QStringLiteral("钱二"), 1772326800001));
    server.sql(team.database, old_record_sql(QStringLiteral("加盟"), team.qian, 1772326800002));
    server.sql(team.database,
               QStringLiteral("INSERT INTO watched (keyword, since, user_name, machine_name) VALUES ('创业', 1, '") +
                   team.zhao + QStringLiteral("', 'old-pc')"));

    // An ordinary login may migrate here, because in this older setup each member belongs to the
    // owner's role.
    Store zhao(Server{server.conninfo(team.database, team.zhao), QStringLiteral("赵一"), QStringLiteral("pc"), {}});
    ASSERT_TRUE(succeeded(zhao.open()));
    // The migration leaves a table of which name it gave to which member. The name 钱二 matches no
    // role and goes to the owner.
    EXPECT_EQ(server.sql(team.database, QStringLiteral("SELECT user_name, member FROM members_mapped ORDER BY 1")),
              QStringList(
                  {team.qian + u'|' + team.qian, team.zhao + u'|' + team.zhao, QStringLiteral("钱二|") + team.owner}));
    EXPECT_EQ(
        server.sql(team.database,
                   QStringLiteral("SELECT keyword, user_name, member FROM searches ORDER BY searched_at")),
        QStringList({QStringLiteral("创业|") + team.zhao + u'|' + team.zhao, QStringLiteral("创业|钱二|") + team.owner,
                     QStringLiteral("加盟|") + team.qian + u'|' + team.qian}));
    EXPECT_EQ(server.sql(team.database, QStringLiteral("SELECT member FROM watched")), QStringList{team.zhao});
    const history::ReadResult<std::vector<history::Member>> members = zhao.members();
    ASSERT_TRUE(members.ok());
    // Each member is shown by the name on their records. The owner therefore appears as 钱二,
    // although the owner's role wrote nothing itself.
    EXPECT_EQ(members.rows(),
              (std::vector<history::Member>{
                  {team.owner, QStringLiteral("钱二")}, {team.qian, team.qian}, {team.zhao, team.zhao}}));
    EXPECT_TRUE(zhao.rights().rows().team_owner);

    // README's lines for a team set up before: the members' own role, the owner's role taken from them.
    const QString members_role = team.database + QStringLiteral("_members");
    // The order matters: the members' role has to exist before it can be granted. Taking the
    // owner's role away ends the members' rights over the tables. By default everyone may connect
    // to a database, so that right is withdrawn from PUBLIC and then given to the members' role
    // alone.
    for (const QString& line :
         {QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(members_role),
          QStringLiteral("GRANT %1 TO %2, %3").arg(members_role, team.zhao, team.qian),
          QStringLiteral("REVOKE %1 FROM %2, %3").arg(team.owner, team.zhao, team.qian),
          QStringLiteral("REVOKE CONNECT, TEMPORARY ON DATABASE %1 FROM PUBLIC").arg(team.database),
          QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(team.database, members_role)})
        server.sql(QStringLiteral("postgres"), line);
    // A second Store with a connection of its own, so that the rights are looked up after the
    // roles have changed.
    Store again(Server{server.conninfo(team.database, team.zhao), QStringLiteral("赵一"), QStringLiteral("pc"), {}});
    ASSERT_TRUE(succeeded(again.open()));
    EXPECT_FALSE(again.rights().rows().team_owner);
    EXPECT_TRUE(server.sql_as(team.zhao, team.database, QStringLiteral("DELETE FROM searches")).done);
    // The delete by hand took zhao's own record and left the owner's and qian's. Before the roles
    // changed, the same login counted as the team's owner.
    EXPECT_EQ(server.sql(team.database, QStringLiteral("SELECT member FROM searches ORDER BY member")),
              QStringList({team.owner, team.qian}));
    EXPECT_FALSE(server.sql_as(team.zhao, team.database, QStringLiteral("DELETE FROM keywords")).done);
}

} // namespace

namespace {

// A watched keyword of a day is one run's to search: another run's claim is refused until the claim is given up or
// has lasted its minutes, and a keyword searched that day is nobody's to search again.
TEST_F(ServerStoreTest, AWatchedKeywordIsOneRunsToSearchUntilItsClaimIsGivenUpOrOld) {
    Store store(as_recorder(conninfo));
    ASSERT_TRUE(succeeded(store.open()));
    const QString keyword = QStringLiteral("创业");
    ASSERT_TRUE(succeeded(store.watch(keyword, QDateTime::currentDateTimeUtc())));
    // A fixed day, apart from the clock: the day is handed to each claim, while the age of a claim
    // is measured by the server's own time.
    const QDate today(2030, 3, 1);
    const QUuid first = QUuid::createUuid();
    const QUuid second = QUuid::createUuid();
    // Checks separately that the call worked, so that a refused claim, which is a proper answer,
    // is not confused with a failed statement.
    const auto claims = [&](const QDate& day, const QUuid& run) {
        const history::ReadResult<bool> claimed = store.claim_watched(keyword, day, run);
        EXPECT_TRUE(claimed.ok());
        return claimed.ok() && claimed.rows();
    };
    EXPECT_TRUE(claims(today, first));
    EXPECT_FALSE(claims(today, second));
    EXPECT_FALSE(claims(today, first)) << "a run claims a keyword once";
    EXPECT_TRUE(claims(today.addDays(1), second)) << "another day";
    // Giving up a claim takes the run that holds it. If any run could release it, a run that was
    // refused would open the keyword to a third while the first is still searching.
    ASSERT_TRUE(succeeded(store.release_watched(keyword, today, second))) << "not its claim: nothing is given up";
    EXPECT_FALSE(claims(today, second));
    ASSERT_TRUE(succeeded(store.release_watched(keyword, today, first)));
    EXPECT_TRUE(claims(today, second));
    // Ages the claims in the table instead of waiting. After 16 minutes a claim no longer protects
    // its keyword, so one left by a run that ended early does not block it for the day.
    server.sql(database, QStringLiteral("UPDATE watch_claims SET claimed_at = now() - interval '16 minutes'"));
    EXPECT_TRUE(claims(today, first)) << "a claim of a run that died";
    // Taking over an old claim starts it afresh for the new holder; otherwise the next run could
    // take it over at once.
    EXPECT_FALSE(claims(today, second));

    ASSERT_TRUE(
        succeeded(store.append(found(keyword, QStringLiteral("100"), QStringLiteral("50"), search::verdict_text(true)),
                               QDateTime(today.addDays(1), QTime(10, 0)))));
    // Clears the claims so that nothing but the recorded search can be the reason for the refusals
    // that follow, both for a run that claimed before and for a new one.
    server.sql(database, QStringLiteral("DELETE FROM watch_claims"));
    EXPECT_FALSE(claims(today.addDays(1), first)) << "searched that day";
    EXPECT_FALSE(claims(today.addDays(1), QUuid::createUuid()));
    // A keyword that is not on the watch list cannot be claimed: the answer is a plain no.
    EXPECT_FALSE(store.claim_watched(QStringLiteral("没有关注"), today, first).rows());
}

// Version 5 kept each list by place, a word possibly twice: each word is kept once, at its first place.
TEST_F(ServerStoreTest, AServerOfVersionFiveKeepsItsWordListsWordByWord) {
    {
        Store store(as_recorder(conninfo));
        ASSERT_TRUE(succeeded(store.open()));
    }
    // Turns the current table back by hand into the older form. The key goes first, since the rows
    // inserted below hold a word twice in one list, and the new key is by place, which allows
    // that.
    server.sql(database, QStringLiteral("ALTER TABLE word_lists DROP CONSTRAINT word_lists_pkey"));
    server.sql(database, QStringLiteral("ALTER TABLE word_lists ALTER COLUMN word TYPE TEXT COLLATE \"default\""));
    server.sql(database, QStringLiteral("ALTER TABLE word_lists ADD PRIMARY KEY (list, position)"));
    server.sql(database,
               QStringLiteral("INSERT INTO word_lists VALUES ('groups', 0, '加盟'), ('groups', 1, '开店'),"
                              " ('groups', 2, '加盟'), ('excluded', 0, '免费'), ('user_words', 0, '小红书')"));
    // Set last, once the table has its old form. The next open goes by this number and migrates
    // from there.
    server.sql(database, QStringLiteral("UPDATE schema_version SET version = 5"));

    Store store(as_recorder(conninfo));
    ASSERT_TRUE(succeeded(store.open()));
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT version FROM schema_version")),
              QStringList{QString::number(history::server_schema_version)});
    // 加盟 stood at places 0 and 2 of the groups. Keeping its first place leaves 加盟, 开店; keeping the
    // last would have reversed them.
    const roots::WordLists kept{
        {QStringLiteral("免费")}, {QStringLiteral("小红书")}, {QStringLiteral("加盟"), QStringLiteral("开店")}};
    EXPECT_EQ(store.word_lists().rows(), kept);
    // Adds a word after the migration, to see that the new form also takes edits and that a new
    // word goes to the end of its list.
    ASSERT_TRUE(succeeded(
        store.edit_word_lists({{roots::WordEdit::Kind::add, roots::WordList::groups, QStringLiteral("创业")}})));
    EXPECT_EQ(store.word_lists().rows().groups,
              QStringList({QStringLiteral("加盟"), QStringLiteral("开店"), QStringLiteral("创业")}));
}

// Two members add words to one list at the same moment, each through a connection of their own: every word is
// kept, once.
TEST_F(ServerStoreTest, WordsAddedAtOnceByTwoMembersAreAllKept) {
    constexpr int words_each = 20;
    // Runs on two threads and reports by its return value, so the test itself can stop on a
    // failure after joining. Each thread has a Store of its own, because a connection cannot be
    // shared between threads.
    const auto add_words = [this](const QString& prefix) {
        Store store(as_recorder(conninfo));
        if (!store.open())
            return false;
        // One edit to a call, so that the two threads have many chances to meet on the same list.
        // Each sends the word it adds and not the list as it last saw it, which would drop the
        // words the other added meanwhile.
        for (int i = 0; i < words_each; ++i)
            if (!store.edit_word_lists(
                    {{roots::WordEdit::Kind::add, roots::WordList::groups, prefix + QString::number(i)}}))
                return false;
        return true;
    };
    {
        // Makes the schema beforehand, so the threads compete over the words alone and not over
        // the migration.
        Store store(as_recorder(conninfo));
        ASSERT_TRUE(succeeded(store.open()));
    }
    bool wang_added = false, li_added = false;
    std::thread wang([&] { wang_added = add_words(QStringLiteral("王")); });
    std::thread li([&] { li_added = add_words(QStringLiteral("李")); });
    // Both threads are joined before the first fatal check, so leaving the test early cannot
    // destroy a running thread. The flags are read only after this point.
    wang.join();
    li.join();
    ASSERT_TRUE(wang_added);
    ASSERT_TRUE(li_added);
    Store store(as_recorder(conninfo));
    ASSERT_TRUE(succeeded(store.open()));
    const QStringList groups = store.word_lists().rows().groups;
    // The size together with the counts below leaves no room for error: 40 entries, and each of
    // the 40 expected words found exactly once, means that none is lost, doubled or foreign.
    EXPECT_EQ(groups.size(), 2 * words_each) << groups.join(u' ').toStdString();
    for (int i = 0; i < words_each; ++i) {
        EXPECT_EQ(groups.count(QStringLiteral("王") + QString::number(i)), 1);
        EXPECT_EQ(groups.count(QStringLiteral("李") + QString::number(i)), 1);
    }
}

} // namespace
