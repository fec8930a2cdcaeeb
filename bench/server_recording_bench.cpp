// Recording searches to a team's server (bench/README.md): 10,000 searches from one program, against the same rows
// given to `psql` with `\copy` (the floor), and 4 x 10,000 from four programs at once, each with a PostgreSQL server
// of the bench's own (tests/support/postgres_server.h); then a history file of IMPORTED records (1,000,000 unless
// told) imported into the server. Usage: server_recording_bench [RUNS [IMPORTED]]
#include "postgres_server.h"

#include "store/history_store.h"
#include "store/team_server.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Shared by the children's arguments, the CSV rows and the row checks, so that the recording
// programs and \copy are compared over the same number of rows.
constexpr int searches = 10000;
constexpr int programs = 4;

// The build must define the macro as a string literal, because QStringLiteral takes nothing else.
const QString child_program = QStringLiteral(SERVER_RECORDING_CHILD);

// A database with the program's schema, as the first recording program leaves it.
QString fresh_database(PostgresServer& server) {
    // Each measurement gets a database of its own, so rows_in can be compared with an exact
    // figure. The callers make it before a clock starts, which keeps the schema's cost out of the
    // times.
    const QString database = server.new_database();
    history::Store store(history::Server{server.conninfo(database), {}, {}, {}});
    if (!store.open()) {
        std::fprintf(stderr, "the schema could not be made\n");
        std::exit(1);
    }
    return database;
}

int rows_in(const PostgresServer& server, const QString& database) {
    return server.sql(database, QStringLiteral("SELECT count(*) FROM searches")).value(0).toInt();
}

// Wall milliseconds of `count` children recording `searches` each at once, from the first start to the last exit.
double record_with(PostgresServer& server, const QString& database, int count, const QTemporaryDir& folder) {
    // A QProcess can be neither copied nor moved, so the vector holds pointers. All the children
    // are started before the first is waited for; waiting inside the starting loop would run them
    // one after another.
    std::vector<std::unique_ptr<QProcess>> children;
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < count; ++i) {
        auto child = std::make_unique<QProcess>();
        child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The queue file's name carries the database and the child's number, as all runs share one
        // folder. The number i * searches is 0, 10000, 20000 and 30000 for four children, which
        // gives each a separate block of searches.
        child->start(child_program,
                     {server.conninfo(database),
                      folder.filePath(QStringLiteral("queue-%1-%2.sqlite").arg(database).arg(i)),
                      QString::number(i * searches), QString::number(searches), QStringLiteral("researcher%1").arg(i)});
        children.push_back(std::move(child));
    }
    // Waiting in starting order still measures up to the last exit, since the wait for a child
    // that has already ended returns at once.
    for (const auto& child : children) {
        child->waitForFinished(-1);
        if (child->exitCode() != 0) {
            std::fprintf(stderr, "a recording program failed\n");
            std::exit(1);
        }
    }
    return double(wall.nsecsElapsed()) / 1e6;
}

// The rows the child records, as CSV for \copy, with the columns the program fills.
QString write_rows(const QTemporaryDir& folder) {
    const QString path = folder.filePath(QStringLiteral("rows.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::exit(1);
    // A fixed start in UTC, one second per row: the last of the 10,000 rows falls at 11:46:39 on
    // the same UTC day.
    const QDateTime start(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
    QByteArray rows;
    for (int i = 0; i < searches; ++i) {
        const QString keyword = QStringLiteral("关键字%1").arg(i);
        const QDateTime at = start.addSecs(i);
        const bool opportunity = i % 3 == 0;
        // There is no header line, so the fields must keep the order of the column list in
        // copy_rows. %4 and %5 appear twice, filling both the total and biz columns and their
        // count columns. Quotes inside a quoted CSV field are doubled, so the lists arrive as JSON
        // arrays. Row 7 has keyword 关键字7, total 107, biz 7 and opportunity f, as 7 % 3 is 1.
        rows += QStringLiteral("%1,%2,%3,%4,%5,%6,%7,%4,%5,\"[\"\"%3项目\"\",\"\"大学生%3\"\"]\",\"[\"\"%3加盟\"\"]\","
                               "\"[\"\"北京\"\",\"\"广东\"\"]\",\"[\"\"812\"\",\"\"640\"\"]\",%8,copy,bench\n")
                    .arg(at.toMSecsSinceEpoch())
                    .arg(at.toLocalTime().date().addDays(-1).toString(Qt::ISODate))
                    .arg(keyword)
                    .arg(100 + i % 900)
                    .arg(i % 90)
                    .arg(search::verdict_text(opportunity))
                    .arg(opportunity ? QStringLiteral("t") : QStringLiteral("f"))
                    .arg(QUuid::createUuid().toString(QUuid::WithoutBraces))
                    .toUtf8();
    }
    // The file is flushed and closed by its destructor on return, before psql is started on it.
    file.write(rows);
    return path;
}

// Wall milliseconds of psql's \copy of the rows, psql's start included.
double copy_rows(PostgresServer& server, const QString& database, const QString& rows) {
    QProcess psql;
    psql.setProcessChannelMode(QProcess::ForwardedChannels);
    QElapsedTimer wall;
    wall.start();
    // -X skips the user's psqlrc, which could change the behaviour or add to the time. \copy reads
    // the file in psql itself, so the server needs no access to the folder. The column similar is
    // quoted because SIMILAR is a reserved word in PostgreSQL.
    psql.start(QStringLiteral("psql"),
               {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                QStringLiteral("-d"), server.conninfo(database), QStringLiteral("-c"),
                QStringLiteral("\\copy searches (searched_at, count_day, keyword, total, biz, verdict, opportunity,"
                               " total_count, biz_count, \"similar\", exact, regions, volumes, record_id, user_name,"
                               " machine_name) FROM '%1' WITH (FORMAT csv)")
                    .arg(rows)});
    psql.waitForFinished(-1);
    const double elapsed = double(wall.nsecsElapsed()) / 1e6;
    // The clock has been read by now, so counting the rows adds nothing to the result.
    if (psql.exitCode() != 0 || rows_in(server, database) != searches) {
        std::fprintf(stderr, "psql's \\copy failed\n");
        std::exit(1);
    }
    return elapsed;
}

// A history file of `count` records of 5,000 keywords, a minute apart, made by SQLite itself in one statement.
QString make_history_file(const QTemporaryDir& folder, int count) {
    const QString path = folder.filePath(QStringLiteral("history.sqlite"));
    {
        // Opening the store creates the file with its tables; the block ends the store's life
        // before the second connection opens the same file.
        history::Store store(path);
        if (!store.open())
            std::exit(1);
    }
    {
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench"));
        database.setDatabaseName(path);
        // The recursive n runs from 0 to count - 1, and its first row comes whatever the limit, so
        // count must be at least 1. Record 5003 reuses keyword 关键字3 and lies 5003 minutes after
        // the first. One statement is also one transaction, which spares a commit per record.
        QSqlQuery query(database);
        if (!database.open() ||
            !query.exec(
                QStringLiteral(
                    "INSERT INTO searches (searched_at, count_day, keyword, total, biz, verdict, opportunity,"
                    " total_count, biz_count, similar, exact, regions, volumes) WITH RECURSIVE n(i) AS (SELECT 0 UNION"
                    " ALL SELECT i + 1 FROM n WHERE i < %1) SELECT 1735722000000 + i * 60000,"
                    " date(1735722000 + i * 60, 'unixepoch', '-1 day'), '关键字' || (i % 5000), 100 + i % 900, i % 90,"
                    " CASE i % 3 WHEN 0 THEN '蕴含商机' ELSE '没有商机' END, i % 3 = 0, 100 + i % 900, i % 90,"
                    " '[\"关键字' || (i % 5000) || '项目\",\"大学生关键字\"]', '[\"关键字加盟\"]',"
                    " '[\"北京\",\"广东\"]', '[\"812\",\"640\"]' FROM n")
                    .arg(count - 1))) {
            std::fprintf(stderr, "the history file could not be made\n");
            std::exit(1);
        }
    }
    // Only after the block above, once the query and the database handle are gone; Qt warns that a
    // connection is still in use if either is left.
    QSqlDatabase::removeDatabase(QStringLiteral("bench"));
    return path;
}

// Sorts its own copy, so the caller's order stays. An even count gives the upper of the two middle
// values: 30 for 10, 20, 30 and 40. The list must not be empty, which main ensures with at least
// one run.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    // atoi gives 0 for text that is no number, so such a RUNS becomes 1 and such an IMPORTED
    // becomes 0, which leaves the import out.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int imported = argc > 2 ? std::max(0, std::atoi(argv[2])) : 1000000;
    PostgresServer server;
    if (!server.start()) {
        std::fprintf(stderr, "PostgreSQL did not start: %s\n", qPrintable(server.error()));
        return 1;
    }
    const QTemporaryDir folder;
    // Written once and copied in every run; the repeated record ids cannot meet, as each copy goes
    // into a fresh database.
    const QString rows = write_rows(folder);
    std::vector<double> one;
    std::vector<double> copy;
    std::vector<double> four;
    for (int run = 0; run < runs; ++run) {
        copy.push_back(copy_rows(server, fresh_database(server), rows));
        const QString alone = fresh_database(server);
        one.push_back(record_with(server, alone, 1, folder));
        // A time counts only if every search reached the server, so a wrong number of rows ends
        // the bench.
        if (rows_in(server, alone) != searches)
            return 1;
        const QString together = fresh_database(server);
        four.push_back(record_with(server, together, programs, folder));
        if (rows_in(server, together) != programs * searches)
            return 1;
        std::printf("run %d: one program %.0f ms, \\copy %.0f ms, four programs %.0f ms\n", run + 1, one.back(),
                    copy.back(), four.back());
    }
    const double one_ms = median(one);
    const double copy_ms = median(copy);
    const double four_ms = median(four);
    // Searches per millisecond times 1000: 10,000 in 2,000 ms is 5,000 a second. Four programs
    // taking 4,000 ms for their 40,000 would reach 10,000 a second, printed below as 2.00x.
    const double one_rate = searches / one_ms * 1000;
    const double four_rate = programs * searches / four_ms * 1000;
    std::printf("medians of %d runs:\n", runs);
    std::printf("  one program, %d searches: %.0f ms (%.0f searches/s)\n", searches, one_ms, one_rate);
    std::printf("  psql \\copy of the same rows: %.0f ms; one program / \\copy = %.2fx (target at most 3x)\n", copy_ms,
                one_ms / copy_ms);
    std::printf("  four programs, %d searches each: %.0f ms (%.0f searches/s); %.2fx the one-program rate"
                " (target at least 3x)\n",
                searches, four_ms, four_rate, four_rate / one_rate);
    if (imported == 0)
        return 0;

    const QString file = make_history_file(folder, imported);
    const QString database = fresh_database(server);
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(child_program, {QStringLiteral("--import"), server.conninfo(database), file});
    child.waitForFinished(-1);
    // The child must print exactly two fields with one space between: its own milliseconds and its
    // peak memory, which is divided by 1024 for the MB shown. A second field of 51200 prints as
    // 50.0 MB. Making the history file is not in that time, as it was finished before the child
    // started.
    const QStringList said = QString::fromLatin1(child.readAllStandardOutput()).split(u' ');
    if (child.exitCode() != 0 || said.size() != 2 || rows_in(server, database) != imported) {
        std::fprintf(stderr, "the import failed\n");
        return 1;
    }
    std::printf("  importing a history file of %d records: %s ms, the program's peak memory %.1f MB\n", imported,
                qPrintable(said[0]), said[1].trimmed().toDouble() / 1024);
    return 0;
}
