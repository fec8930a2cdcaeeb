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

Server as_recorder(const QString& conninfo) {
    return {conninfo, QStringLiteral("王小明"), QStringLiteral("office-pc"), QString()};
}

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
    QStringList lines;
    const auto records = [&lines](const QString& what,
                                  const history::ReadResult<std::vector<history::SearchRecord>>& read) {
        lines.append(what + (read.ok() ? QString() : read.failure().message()));
        if (read.ok())
            for (const history::SearchRecord& record : read.rows())
                lines.append(text_of(record));
    };
    const history::ReadResult<std::vector<history::KeywordSummary>> keywords = store.keywords();
    lines.append(QStringLiteral("keywords ") + (keywords.ok() ? QString() : keywords.failure().message()));
    if (keywords.ok())
        for (const history::KeywordSummary& keyword : keywords.rows()) {
            lines.append(QStringLiteral("%1 %2 %3 %4")
                             .arg(keyword.keyword)
                             .arg(keyword.records)
                             .arg(keyword.last_search.toString(Qt::ISODateWithMs))
                             .arg(keyword.watched));
            lines.append(QStringLiteral("latest %1 %2 %3")
                             .arg(keyword.total_count)
                             .arg(keyword.biz_count)
                             .arg(keyword.opportunity));
            const history::ReadResult<std::vector<history::TrendPoint>> trend = store.trend(keyword.keyword);
            lines.append(QStringLiteral("trend ") + (trend.ok() ? QString() : trend.failure().message()));
            if (trend.ok())
                for (const history::TrendPoint& point : trend.rows())
                    lines.append(QStringLiteral("%1 %2 %3 %4")
                                     .arg(point.day.toString(Qt::ISODate))
                                     .arg(point.total)
                                     .arg(point.biz)
                                     .arg(point.opportunity));
            const history::ReadResult<int> count = store.record_count(keyword.keyword);
            lines.append(QStringLiteral("count %1").arg(count.ok() ? count.rows() : -1));
            records(QStringLiteral("newest first two"), store.newest_records(keyword.keyword, 0, 2));
            records(QStringLiteral("newest after one"), store.newest_records(keyword.keyword, 1, 5));
            const history::ReadResult<bool> watched = store.is_watched(keyword.keyword);
            lines.append(QStringLiteral("watched %1").arg(watched.ok() ? int(watched.rows()) : -1));
        }
    records(QStringLiteral("all records"), store.records());
    const history::ReadResult<roots::WordLists> lists = store.word_lists();
    if (lists.ok())
        lines << QStringLiteral("word lists") << lists.rows().excluded << lists.rows().user_words
              << lists.rows().groups;
    else
        lines << lists.failure().message();
    const history::ReadResult<QStringList> watched = store.watched_keywords();
    lines.append(QStringLiteral("watch list ") + (watched.ok() ? watched.rows().join(u',') : QStringLiteral("failed")));
    for (const QDate day : {QDate(2026, 3, 2), QDate(2026, 3, 3), QDate(2026, 3, 4)}) {
        const history::ReadResult<QStringList> to_collect = store.watched_not_searched_on(day);
        lines.append(day.toString(Qt::ISODate) + QStringLiteral(" to collect ") +
                     (to_collect.ok() ? to_collect.rows().join(u',') : QStringLiteral("failed")));
    }
    return lines;
}

QDateTime at(int day, int hour) {
    return QDateTime(QDate(2026, 3, day), QTime(hour, 0)).toUTC();
}

search::Findings no_data(const QString& keyword) {
    search::Findings found;
    found.keyword = keyword;
    return found;
}

// The same writes on either back end, and what reading everything gives after each step.
QStringList history_made_on(Store& store) {
    QStringList read;
    const QDateTime watched_at(QDate(2026, 3, 1), QTime(8, 0));
    // Watched in one millisecond: they stay in the order given.
    for (const QString& keyword : {QStringLiteral("开店"), QStringLiteral("Zebra"), QStringLiteral("创业")})
        EXPECT_TRUE(succeeded(store.watch(keyword, watched_at)));
    EXPECT_TRUE(succeeded(store.watch(QStringLiteral("开店"), watched_at.addDays(1))));
    EXPECT_TRUE(succeeded(store.append(
        found(QStringLiteral("创业"), QStringLiteral("100"), QStringLiteral("50"), search::verdict_text(true)),
        at(3, 9))));
    EXPECT_TRUE(succeeded(store.append(
        found(QStringLiteral("创业"), QStringLiteral("7"), QStringLiteral("1"), search::verdict_text(false)),
        at(3, 18))));
    EXPECT_TRUE(succeeded(store.append(
        found(QStringLiteral("创业"), QStringLiteral("300"), QStringLiteral("90"), search::verdict_text(true)),
        at(2, 12))));
    EXPECT_TRUE(succeeded(store.append(
        found(QStringLiteral("apple"), QStringLiteral("1,024"), QStringLiteral("0"), search::verdict_text(false)),
        at(3, 10))));
    EXPECT_TRUE(succeeded(store.append(found(QStringLiteral("Zebra'; DROP TABLE searches; --"), QStringLiteral("5"),
                                             QStringLiteral("5"), search::verdict_text(true)),
                                       at(3, 11))));
    // A watched keyword without data is collected for its day; an older such search does not move that back.
    EXPECT_TRUE(succeeded(store.append(no_data(QStringLiteral("Zebra")), at(3, 12))));
    EXPECT_TRUE(succeeded(store.append(no_data(QStringLiteral("Zebra")), at(2, 12))));
    read += everything_read(store);
    EXPECT_TRUE(succeeded(store.keep_word_lists(
        {{QStringLiteral("招聘")}, {QStringLiteral("小红书")}, {QStringLiteral("加盟"), QStringLiteral("开店")}})));
    EXPECT_TRUE(succeeded(store.remove_keyword(QStringLiteral("apple"))));
    EXPECT_TRUE(succeeded(store.unwatch(QStringLiteral("开店"))));
    read += everything_read(store);
    EXPECT_TRUE(succeeded(store.clear()));
    read += everything_read(store);
    return read;
}

class ServerStoreTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.running()) << server.error().toStdString(); }

    PostgresServer& server = test_server();
    QString database = server.new_database();
    QString conninfo = server.conninfo(database);
};

TEST_F(ServerStoreTest, TheStoresStatementsGiveTheServerTheAnswersOfTheFile) {
    QTemporaryDir folder;
    Store file(folder.filePath(QStringLiteral("history.sqlite")));
    ASSERT_TRUE(succeeded(file.open()));
    Store team(as_recorder(conninfo));
    ASSERT_TRUE(succeeded(team.open()));

    const QStringList from_file = history_made_on(file);
    const QStringList from_server = history_made_on(team);
    EXPECT_EQ(from_server, from_file);
    // Not two empty histories alike: the keywords in code-point order, the day's last search on the chart.
    const QString apple = QStringLiteral("apple 1 ") + at(3, 10).toString(Qt::ISODateWithMs) + QStringLiteral(" 0");
    EXPECT_TRUE(from_file.contains(apple)) << from_file.join(u'\n').toStdString();
    EXPECT_LT(from_file.indexOf(QStringLiteral("Zebra 0  1")), from_file.indexOf(apple));
    EXPECT_TRUE(from_file.contains(QStringLiteral("2026-03-02 7 1 0")));
    EXPECT_TRUE(from_file.contains(QStringLiteral("latest 7 1 0")));
    EXPECT_TRUE(from_file.contains(QStringLiteral("小红书")));
    EXPECT_TRUE(from_file.contains(QStringLiteral("watch list 开店,Zebra,创业")));
}

// What a page of the dialog's list reads for the query: the keywords' number, the first page of them, and the place
// of each among them and of one the query leaves out.
QStringList list_read(Store& store, const history::KeywordQuery& query) {
    const history::ReadResult<int> count = store.keyword_count(query);
    const history::ReadResult<std::vector<history::KeywordSummary>> page = store.keyword_page(query, 0, 100);
    if (!count.ok() || !page.ok())
        return {QStringLiteral("failed")};
    QStringList read{QString::number(count.rows()),
                     QStringLiteral("Banana ") +
                         QString::number(store.keyword_row(query, QStringLiteral("Banana")).rows())};
    for (const history::KeywordSummary& summary : page.rows())
        read.append(summary.keyword + u' ' + QString::number(store.keyword_row(query, summary.keyword).rows()));
    return read;
}

// The filter is each engine's own condition: the server keeps what the file keeps, whatever the case of Latin
// letters, and LIKE's wildcards typed are taken as they are.
TEST_F(ServerStoreTest, TheKeywordFilterKeepsOnTheServerWhatItKeepsInTheFile) {
    QTemporaryDir folder;
    Store file(folder.filePath(QStringLiteral("history.sqlite")));
    ASSERT_TRUE(succeeded(file.open()));
    Store team(as_recorder(conninfo));
    ASSERT_TRUE(succeeded(team.open()));
    for (Store* store : {&file, &team}) {
        for (const char* keyword : {"Apple", "apple pie", "PINEAPPLE", "Banana", "苹果", "100%纯", "a_b"})
            ASSERT_TRUE(succeeded(store->append(found(QString::fromUtf8(keyword), QStringLiteral("5"),
                                                      QStringLiteral("1"), search::verdict_text(false)),
                                                at(3, 9))));
        ASSERT_TRUE(succeeded(store->watch(QStringLiteral("Apple"), at(3, 9))));
        ASSERT_TRUE(succeeded(store->watch(QStringLiteral("未搜索"), at(3, 9))));
    }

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
        QStringList expected{QString::number(each.kept.size()), QStringLiteral("Banana -1")};
        for (qsizetype row = 0; row < each.kept.size(); ++row)
            expected.append(each.kept[row] + u' ' + QString::number(row));
        EXPECT_EQ(list_read(file, query), expected) << each.contains;
        EXPECT_EQ(list_read(team, query), expected) << each.contains;
    }
}

TEST_F(ServerStoreTest, AFreshServerGetsTheSchemaAndEachRecordNamesWhoMadeIt) {
    Store store(as_recorder(conninfo));
    ASSERT_TRUE(succeeded(store.open()));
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
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT user_name FROM searches ORDER BY id")),
              QStringList({QStringLiteral("王小明"), QStringLiteral("李四")}));
    EXPECT_EQ(again.record_count(QStringLiteral("创业")).rows(), 2);
}

// Both programs are held at the migration's lock, so that they go on together the moment it is free: without
// the lock, both would create the same tables and one would fail.
TEST_F(ServerStoreTest, TwoProgramsMigratingAtOnceBothOpenOneSchema) {
    {
        QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("holder"));
        holder.setConnectOptions(conninfo);
        ASSERT_TRUE(holder.open()) << holder.lastError().text().toStdString();
        QSqlQuery hold(holder);
        ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN")));
        ASSERT_TRUE(hold.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(history::server_migration_lock)));

        history::WriteResult opened[2];
        std::thread programs[2];
        for (int i = 0; i < 2; ++i)
            programs[i] = std::thread([&, i] {
                Store store(as_recorder(conninfo));
                opened[i] = store.open();
                if (opened[i])
                    opened[i] = store.append(found(QStringLiteral("创业"), QStringLiteral("100"), QStringLiteral("50"),
                                                   search::verdict_text(true)),
                                             QDateTime::currentDateTimeUtc());
            });
        QElapsedTimer waited;
        waited.start();
        while (server.sql(database, QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory'"
                                                   " AND NOT granted")) != QStringList{QStringLiteral("2")} &&
               waited.elapsed() < patience_ms)
            QThread::msleep(10);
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
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT records FROM keywords")), QStringList{QStringLiteral("2")});
}

TEST_F(ServerStoreTest, AServerWrittenByANewerVersionIsRefusedAndLeftAlone) {
    {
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
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT version FROM schema_version")),
              QStringList{QStringLiteral("99")});
    EXPECT_FALSE(store.keywords().ok());
}

} // namespace

namespace {

// libpq reads the password from the file PGPASSFILE names, for as long as the guard lives.
class PasswordFile {
public:
    PasswordFile(const QString& line) : before_(qgetenv("PGPASSFILE")), had_(qEnvironmentVariableIsSet("PGPASSFILE")) {
        const QString path = folder_.filePath(QStringLiteral("pgpass"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(line.toUtf8() + '\n');
        file.close();
        // libpq ignores a password file that others may read.
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        qputenv("PGPASSFILE", QFile::encodeName(path));
    }
    ~PasswordFile() {
        if (had_)
            qputenv("PGPASSFILE", before_);
        else
            qunsetenv("PGPASSFILE");
    }

private:
    QTemporaryDir folder_;
    QByteArray before_;
    bool had_;
};

TEST_F(ServerStoreTest, AServerThatRefusesOrIsAwaySaysWhatHappened) {
    server.sql(QStringLiteral("postgres"), QStringLiteral("CREATE ROLE reader LOGIN"));
    const QString loopback = server.loopback_conninfo(database);
    const QString no_one_listening = QStringLiteral("host=127.0.0.1 port=%1 dbname=x user=scout connect_timeout=2")
                                         .arg(server.port() == 65535 ? 65534 : server.port() + 1);
    const struct {
        const char* name;
        QString conninfo;
        QString password_line; // of the password file
        Failure::Kind kind;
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
    for (const auto& [name, conninfo, password_line, kind, said] : cases) {
        SCOPED_TRACE(name);
        const PasswordFile passwords(password_line.isEmpty() ? QStringLiteral("*:*:*:nobody:x") : password_line);
        Store store(as_recorder(conninfo));
        const history::WriteResult open = store.open();
        ASSERT_FALSE(open);
        EXPECT_EQ(open.failure().kind, kind);
        EXPECT_TRUE(open.failure().on_server);
        const QString message = open.failure().message();
        EXPECT_TRUE(message.startsWith(QStringLiteral("团队服务器“") + history::server_name(conninfo) +
                                       QStringLiteral("”") + said))
            << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("scout-secret")));
    }
    // The right password from the password file lets the same connection in.
    const PasswordFile passwords(QStringLiteral("127.0.0.1:*:*:scout:scout-secret"));
    Store store(as_recorder(loopback));
    EXPECT_TRUE(succeeded(store.open()));
}

// What libpq says when a server restarts or the network goes under a connection in use: the server is away, to be
// tried again, never refused for good.
TEST(ServerProblemTest, AConnectionCutWhileInUseIsAwayAndARefusalIsNot) {
    const struct {
        const char* said;
        QSqlError::ErrorType type;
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
    };
    for (const auto& error : cases) {
        SCOPED_TRACE(error.said);
        EXPECT_EQ(history::server_problem(QSqlError(QStringLiteral("QPSQL"), QString::fromUtf8(error.said), error.type,
                                                    QString::fromUtf8(error.state)))
                      .kind,
                  error.kind);
    }
}

TEST(ServerConninfoTest, AConnectionStringIsTakenAsLibpqReadsItAndNeverWithAPassword) {
    const struct {
        QString conninfo;
        std::optional<QString> problem; // part of it
        QString name;
    } cases[] = {
        {QStringLiteral("host=db.example.com port=5432 dbname=history user=wang sslmode=verify-full"), std::nullopt,
         QStringLiteral("host=db.example.com port=5432 dbname=history user=wang sslmode=verify-full")},
        {QStringLiteral("  service = team  "), std::nullopt, QStringLiteral("service=team")},
        {QStringLiteral("host=db dbname='团队 历史' user='o\\'brien'"), std::nullopt,
         QStringLiteral("host=db dbname='团队 历史' user='o\\'brien'")},
        {QStringLiteral("host=db password=secret"), QStringLiteral("不能含有密码"), QStringLiteral("host=db")},
        {QStringLiteral("host=db password='a b'"), QStringLiteral("不能含有密码"), QStringLiteral("host=db")},
        {QStringLiteral("postgresql://wang:secret@db/history"), QStringLiteral("而不是网址"), {}},
        {QStringLiteral("host=db;dbname=x"), QStringLiteral("不能含有分号"), {}},
        {QStringLiteral("host=db dbname='unterminated"), QStringLiteral("无法读懂"), {}},
        {QStringLiteral("host"), QStringLiteral("无法读懂"), {}},
        {QStringLiteral("   "), QStringLiteral("是空的"), {}},
    };
    for (const auto& [conninfo, problem, name] : cases) {
        SCOPED_TRACE(conninfo.toStdString());
        const std::optional<QString> found = history::conninfo_problem(conninfo);
        EXPECT_EQ(found.has_value(), problem.has_value()) << found.value_or(QString()).toStdString();
        if (found && problem) {
            EXPECT_TRUE(found->contains(*problem)) << found->toStdString();
        }
        if (!name.isEmpty()) {
            EXPECT_EQ(history::server_name(conninfo), name);
        }
        EXPECT_FALSE(history::server_name(conninfo).contains(QStringLiteral("secret")));
    }
}

} // namespace

namespace {

// The administrator's way: the database belongs to the team's role, and each person logs in as a member.
TEST_F(ServerStoreTest, TheFirstMemberOfTheTeamMakesTheSchemaForTheWholeTeam) {
    server.sql(QStringLiteral("postgres"), QStringLiteral("CREATE ROLE team NOLOGIN"));
    server.sql(QStringLiteral("postgres"), QStringLiteral("CREATE ROLE wang LOGIN IN ROLE team"));
    server.sql(QStringLiteral("postgres"), QStringLiteral("CREATE ROLE li LOGIN IN ROLE team"));
    server.sql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE team_history OWNER team"));
    const QString as_wang = server.conninfo(QStringLiteral("team_history"))
                                .replace(QStringLiteral("user=scout"), QStringLiteral("user=wang"));
    const QString as_li = server.conninfo(QStringLiteral("team_history"))
                              .replace(QStringLiteral("user=scout"), QStringLiteral("user=li"));
    Store wang(as_recorder(as_wang));
    ASSERT_TRUE(succeeded(wang.open()));
    ASSERT_TRUE(succeeded(wang.watch(QStringLiteral("创业"), QDateTime::currentDateTimeUtc())));
    EXPECT_EQ(server.sql(QStringLiteral("team_history"),
                         QStringLiteral("SELECT DISTINCT tableowner FROM pg_tables WHERE schemaname = 'public'")),
              QStringList{QStringLiteral("team")});
    Store li(as_recorder(as_li));
    ASSERT_TRUE(succeeded(li.open()));
    ASSERT_TRUE(succeeded(li.append(
        found(QStringLiteral("创业"), QStringLiteral("100"), QStringLiteral("50"), search::verdict_text(true)),
        QDateTime::currentDateTimeUtc())));
    EXPECT_EQ(li.watched_keywords().rows(), QStringList{QStringLiteral("创业")});
    EXPECT_EQ(wang.record_count(QStringLiteral("创业")).rows(), 1);
}

} // namespace

namespace {

// Version 1 is the current one without the word lists and the index of each person's records.
TEST_F(ServerStoreTest, AServerOfThePreviousVersionIsMigratedWithItsRecordsKept) {
    {
        Store store(as_recorder(conninfo));
        ASSERT_TRUE(succeeded(store.open()));
        ASSERT_TRUE(succeeded(store.append(
            found(QStringLiteral("创业"), QStringLiteral("100"), QStringLiteral("50"), search::verdict_text(true)),
            QDateTime::currentDateTimeUtc())));
    }
    server.sql(database, QStringLiteral("DROP TABLE word_lists"));
    server.sql(database, QStringLiteral("DROP INDEX searches_by_user"));
    server.sql(database, QStringLiteral("UPDATE schema_version SET version = 1"));

    Store store(as_recorder(conninfo));
    ASSERT_TRUE(succeeded(store.open()));
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT version FROM schema_version")),
              QStringList{QString::number(history::server_schema_version)});
    EXPECT_EQ(store.record_count(QStringLiteral("创业")).rows(), 1);
    const roots::WordLists lists{
        {QStringLiteral("招聘")}, {QStringLiteral("小红书")}, {QStringLiteral("加盟"), QStringLiteral("开店")}};
    ASSERT_TRUE(succeeded(store.keep_word_lists(lists)));
    EXPECT_EQ(store.word_lists().rows(), lists);
}

} // namespace

namespace {

// Version 2 lacks the index that finds one person's records.
TEST_F(ServerStoreTest, AServerOfVersionTwoGetsTheIndexOfEachPersonsRecords) {
    {
        Store store(as_recorder(conninfo));
        ASSERT_TRUE(succeeded(store.open()));
        ASSERT_TRUE(succeeded(store.append(
            found(QStringLiteral("创业"), QStringLiteral("100"), QStringLiteral("50"), search::verdict_text(true)),
            QDateTime::currentDateTimeUtc())));
    }
    server.sql(database, QStringLiteral("DROP INDEX searches_by_user"));
    server.sql(database, QStringLiteral("UPDATE schema_version SET version = 2"));

    Store store(as_recorder(conninfo));
    ASSERT_TRUE(succeeded(store.open()));
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT version FROM schema_version")),
              QStringList{QString::number(history::server_schema_version)});
    EXPECT_EQ(
        server.sql(database, QStringLiteral("SELECT indexdef FROM pg_indexes WHERE indexname = 'searches_by_user'")),
        QStringList{QStringLiteral("CREATE INDEX searches_by_user ON public.searches USING btree (user_name, "
                                   "keyword, searched_at)")});
    EXPECT_EQ(store.record_count(QStringLiteral("创业"), QStringLiteral("王小明")).rows(), 1);
    EXPECT_EQ(store.record_count(QStringLiteral("创业"), QStringLiteral("李四")).rows(), 0);
}

} // namespace
