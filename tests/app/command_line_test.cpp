/*
 * Runs the command line as a child process and checks what a caller can observe: exit code,
 * standard output, messages, written files and recorded searches. The fixture's start() builds the
 * child's environment and finish() gathers an Outcome; run() joins the two, while tests that
 * interrupt the child or run several at once call them apart. A stub in the test process answers
 * the keyword queries and keeps the requests, so a test can also count searches. Later tests
 * record to a PostgreSQL server that they stop, hold up or share between runs, and read the result
 * back with SQL.
 */
#include "file_bytes.h"
#include "keyword_service_stub.h"
#include "patience.h"
#include "postgres_server.h"
#include "store/history_store.h"
#include "store/server_queue.h"
#include "store/team_server.h"
#include "store_fixture.h"
#include "workbook_reading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <chrono>
#include <map>

namespace {

// What a finished child left behind. The exit code starts at -1, which no test expects, so a child
// that had to be killed does not pass for one that ended well. The output stays as bytes, because
// the tests compare its byte order mark and line ends; the messages are text.
struct Outcome {
    int exit_code = -1;
    QByteArray output;
    QString messages;
};

// The columns of a collection's table. The first three bytes are the UTF-8 byte order mark, and
// the line ends in CR LF; a test that compares a whole output depends on both. A mining run has
// its own header with two more columns, the level and the source keyword.
const QByteArray csv_header = QByteArrayLiteral(
    "\xEF\xBB\xBF关键字,昨日百度查询数量,包含明确需求数量,是否有商业机会,网民搜索的类似关键字,网民搜索的精确关键字,"
    "需求地区排行及需求量,分组\r\n");

// The stub's replies as the window shows them: its region reply puts the number of regions first.
QByteArray csv_row(const char* keyword) {
    // The similar keywords name 创业项目 twice, and the table shows them as they came. The last field
    // is the group: 其他 fits as long as the test has kept no group that the keyword belongs to, so
    // tests that add groups do not compare with this row.
    return QByteArray(keyword) + QByteArrayLiteral(",100,50,蕴含商机,创业项目、大学生创业、创业项目,创业加盟、网上创业,"
                                                   "北京:30；广东:640；上海:533,其他\r\n");
}

// Standard error without what Qt itself says there (a missing XDG_RUNTIME_DIR, say).
QStringList progress_lines(const QString& messages) {
    // Empty lines are skipped, so the indexes the tests use count lines with text.
    QStringList lines = messages.split(u'\n', Qt::SkipEmptyParts);
    lines.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("QStandardPaths:")); });
    return lines;
}

// The command line run as a child process against the stub, in a time zone of its own, with a data folder in a
// temporary folder and neither a display nor a platform chosen: the program must pick the offscreen one itself.
class CommandLineTest : public ::testing::Test {
protected:
    // The body runs after the members are initialised, so the stub exists already. A test starts
    // with a service that finds an opportunity for its keywords, and changes the replies itself
    // where it needs others.
    CommandLineTest() { stub.reply_with_an_opportunity(); }

    // Starts the child and waits for its end. An empty `now` leaves TEST_NOW unset, so the child
    // uses the real clock; a moment in ISO form makes its clock stand still there. `program` is
    // the test's own child unless a test passes the program itself.
    Outcome run(const QStringList& arguments, const QString& now = {}, const QString& program = COMMAND_LINE_CHILD) {
        QProcess child;
        start(child, arguments, now, program);
        return finish(child);
    }

    // Returns without waiting for the end, so that a test can act while the child runs. The child
    // must be handed to finish() afterwards. service_host and extra_environment are read here: a
    // change to them reaches children started later, not one that is running.
    void start(QProcess& child, const QStringList& arguments, const QString& now = {},
               const QString& program = COMMAND_LINE_CHILD) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The test process may itself run on a desktop. Without removing these, the child would
        // inherit a display, and a run that depends on one would pass here and fail from a
        // scheduler.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        // command_line_child.cpp reads this to find the stub; the two XDG folders keep the child
        // away from the history and settings of the person running the tests. UTC fixes where one
        // day ends and the next begins, which the tests of daily collection and of the
        // comparison's dates rely on.
        environment.insert(QStringLiteral("TEST_SERVICE_HOST"), QString::fromStdString(service_host));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), data_home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config_home);
        environment.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        if (!now.isEmpty())
            environment.insert(QStringLiteral("TEST_NOW"), now);
        // Inserted last, so a test can replace a value set above or bring back a variable that was
        // removed, as the test of a chosen Qt platform does.
        for (const auto& [name, value] : extra_environment)
            environment.insert(name, value);
        child.setProcessEnvironment(environment);
        child.start(program, arguments);
    }

    // Waits for the end and reads both streams. A child that is still running after patience_ms
    // fails the test and is killed, so that it does not go on using the stub or the temporary
    // folder; the Outcome returned then is the untouched default.
    Outcome finish(QProcess& child) {
        Outcome outcome;
        if (!child.waitForFinished(patience_ms)) {
            ADD_FAILURE() << "the child did not finish";
            child.kill();
            child.waitForFinished();
            return outcome;
        }
        // A crash has an exit code too, so how the child ended is checked apart from the code.
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        outcome.exit_code = child.exitCode();
        outcome.output = child.readAllStandardOutput();
        outcome.messages = QString::fromLocal8Bit(child.readAllStandardError());
        return outcome;
    }

    // Writes a file into the test's temporary folder and gives its path. `name` may contain a
    // folder, as in "data/keyword_scout", but that folder must exist already. The file is closed
    // on return, so its bytes are on their way to the child's view before a child starts.
    QString write_file(const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Opens the history file anew at each call and reads its records, so it shows what children
    // have written up to then. It opens the file through the store itself; a test that compares
    // the file's bytes or its neighbours does so before calling this.
    std::vector<history::SearchRecord> stored_records() {
        history::Store store(history_path);
        EXPECT_TRUE(store.open());
        history::ReadResult<std::vector<history::SearchRecord>> records = store.records();
        EXPECT_TRUE(records.ok());
        return records.ok() ? std::move(records).rows() : std::vector<history::SearchRecord>{};
    }

    // The recorded keywords in the order the store gives them. A keyword searched twice appears
    // twice, which is how the tests tell a new record from one that was replaced.
    QStringList searched_keywords() {
        QStringList keywords;
        for (const history::SearchRecord& record : stored_records())
            keywords.append(record.found.keyword);
        return keywords;
    }

    // A search of one keyword sends several requests, one of them to the statistics path, so this
    // counts the searches begun, those that failed included. It counts over the whole test, across
    // children: later expectations name the sum and not the last run's share.
    int statistics_requests() const {
        int count = 0;
        for (const auto& [path, body] : stub.requests())
            count += path == KeywordServiceStub::statistics ? 1 : 0;
        return count;
    }

    // Members are initialised in the order written, and each of the later ones builds on an
    // earlier one: service_host on the stub, data_home and config_home on the folder, history_path
    // on data_home, and keyword_file on the folder through write_file(). Moving one above what it
    // uses would read a member that does not exist yet.
    KeywordServiceStub stub;
    std::string service_host = stub.host();
    std::map<QString, QString> extra_environment;
    QTemporaryDir folder;
    QString data_home = folder.filePath(QStringLiteral("data"));
    QString config_home = folder.filePath(QStringLiteral("config")); // where the window's settings are kept
    QString history_path = data_home + QStringLiteral("/keyword_scout/history.sqlite");
    // The keyword list that most runs here collect: two keywords, of which the second holds 开店 and
    // the first does not. The tests of groups and of negative words rest on that difference.
    QString keyword_file = write_file(QStringLiteral("keywords.txt"), QByteArrayLiteral("创业\n网上开店\n"));
};

// The same list is collected twice, first into a file and then to standard output, and both must
// give the same bytes. The pause of 0 seconds keeps the runs from waiting between keywords.
TEST_F(CommandLineTest, CollectWritesTheBatchCsvThroughOutOrToStandardOutputAndRecordsEverySearch) {
    const QString out = folder.filePath(QStringLiteral("结果.csv"));
    const Outcome to_file = run({QStringLiteral("--collect"), keyword_file, QStringLiteral("--out"), out,
                                 QStringLiteral("--pause"), QStringLiteral("0")});
    ASSERT_EQ(to_file.exit_code, 0) << to_file.messages.toStdString();
    // The rows come in the order of the keyword file, and the expected bytes serve for both runs.
    const QByteArray expected = csv_header + csv_row("创业") + csv_row("网上开店");
    EXPECT_EQ(file_bytes(out).toStdString(), QByteArray(expected).toStdString());
    EXPECT_TRUE(to_file.output.isEmpty());
    const QStringList lines = progress_lines(to_file.messages);
    // An assertion rather than an expectation, because the lines below are read by index. More
    // than three lines are accepted, since the program also says where it wrote the file.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("[1/2] 创业：昨日百度查询数量 100，包含明确需求数量 50，蕴含商机"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("[2/2] 网上开店：")));
    EXPECT_EQ(lines[2], QStringLiteral("完成：采集 2 个关键字，蕴含商机 2 个，没有找到相关信息 0 个。"));
    EXPECT_EQ(searched_keywords(), QStringList({QStringLiteral("创业"), QStringLiteral("网上开店")}));
    // Three names although two of them are equal: the record keeps the reply's list without
    // dropping the repeated one.
    EXPECT_EQ(stored_records()[0].found.similar.size(), 3);

    // Without --out the table goes to standard output, while the progress still goes to the
    // messages; mixed in, it would break the comparison of the bytes.
    const Outcome to_output =
        run({QStringLiteral("--collect"), keyword_file, QStringLiteral("--pause"), QStringLiteral("0")});
    ASSERT_EQ(to_output.exit_code, 0) << to_output.messages.toStdString();
    EXPECT_EQ(to_output.output.toStdString(), QByteArray(expected).toStdString());
    // Two records from each run: searching a keyword again adds a record and leaves the earlier
    // one.
    EXPECT_EQ(stored_records().size(), 4u);
}

TEST_F(CommandLineTest, AKeywordTheServiceDoesNotKnowIsARowWithoutCountsAndNoRecord) {
    // A well-formed reply without data: the service answered and does not know the keyword. That
    // differs from a request that fails, which ends the run with exit code 5 in a later test.
    stub.reply(KeywordServiceStub::statistics, R"({"status":0,"data":null})");
    const Outcome outcome =
        run({QStringLiteral("--collect"), keyword_file, QStringLiteral("--pause"), QStringLiteral("0")});
    ASSERT_EQ(outcome.exit_code, 0) << outcome.messages.toStdString();
    EXPECT_TRUE(outcome.output.startsWith(csv_header));
    // The leading line end ties the match to the start of a row. The keyword is followed directly
    // by commas, so the two counts and the verdict are blank, not 0.
    EXPECT_TRUE(outcome.output.contains(QByteArrayLiteral("\r\n创业,,,,")));
    EXPECT_TRUE(outcome.messages.contains(QStringLiteral("[1/2] 创业：没有找到相关信息")));
    EXPECT_TRUE(outcome.messages.contains(QStringLiteral("没有找到相关信息 2 个")));
}

// Checked twice: first where no history exists and none may appear, then with one that exists and
// must stay as it is.
TEST_F(CommandLineTest, NoHistoryWritesNothingToTheHistoryNorCreatesIt) {
    const QStringList arguments{QStringLiteral("--collect"), keyword_file, QStringLiteral("--pause"),
                                QStringLiteral("0"), QStringLiteral("--no-history")};
    ASSERT_EQ(run(arguments).exit_code, 0);
    // The searches did take place, so the missing history is the option's doing and not that of a
    // run that did nothing.
    EXPECT_EQ(statistics_requests(), 2);
    // Not even the data folder is made, let alone the file in it.
    EXPECT_FALSE(QFileInfo::exists(data_home));

    // An existing history keeps its bytes, and no file appears beside it.
    ASSERT_EQ(run({QStringLiteral("--watch"), QStringLiteral("创业")}).exit_code, 0);
    // The bytes show a change inside the file, and the list of names shows a file added beside it,
    // such as the journal a database may leave there.
    const QByteArray before = file_bytes(history_path);
    const QStringList files_before = QDir(QFileInfo(history_path).path()).entryList(QDir::Files);
    ASSERT_EQ(run(arguments).exit_code, 0);
    EXPECT_EQ(file_bytes(history_path), before);
    EXPECT_EQ(QDir(QFileInfo(history_path).path()).entryList(QDir::Files), files_before);
    // Comes last because it opens the store. Watching a keyword made the file, so the file exists,
    // yet neither collection left a record in it.
    EXPECT_TRUE(stored_records().empty());
}

TEST_F(CommandLineTest, AGb18030KeywordFileIsReadAsTheImportReadsIt) {
    // 创业, 网上开店 and 𠀀 (a character GBK lacks: four bytes in GB18030), each line ended by CR LF.
    const QString file = write_file(QStringLiteral("关键字.txt"),
                                    QByteArrayLiteral("\xB4\xB4\xD2\xB5\r\n\xCD\xF8\xC9\xCF\xBF\xAA\xB5\xEA\r\n"
                                                      "\x95\x32\x82\x36\r\n"));
    // The file's name is not ASCII either, so the argument has to survive the way into the child
    // as well as the contents.
    const Outcome outcome = run({QStringLiteral("--collect"), file, QStringLiteral("--pause"), QStringLiteral("0")});
    ASSERT_EQ(outcome.exit_code, 0) << outcome.messages.toStdString();
    // The output is UTF-8 whatever the encoding of the keyword file, and the line ends of the
    // input do not become part of the keywords.
    EXPECT_EQ(outcome.output.toStdString(),
              QByteArray(csv_header + csv_row("创业") + csv_row("网上开店") + csv_row("𠀀")).toStdString());
}

// One table of command lines that must be refused, each with the words the user has to see. They
// cover unknown and missing arguments, values out of range, options that exclude or need one
// another, and keyword files that cannot be read.
TEST_F(CommandLineTest, BadArgumentsAndUnreadableKeywordFilesSearchAndWriteNothing) {
    const QString out = folder.filePath(QStringLiteral("out.csv"));
    // The length is given because the text holds zero bytes: 8 bytes up to the first of them,
    // three zeros and a CR, then 4 letters make 16. Built without a length, the array would end
    // after the first 8.
    const QString binary = write_file(QStringLiteral("picture.txt"), QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
    const QString missing = folder.filePath(QStringLiteral("没有这个文件.txt"));
    // `said` is a part of the message, not all of it. For the two unreadable files it is the path,
    // so the message must tell which file was meant.
    const struct {
        QStringList arguments;
        QString said;
    } cases[] = {
        {{QStringLiteral("--bogus")}, QStringLiteral("未知的参数“--bogus”")},
        {{QStringLiteral("--collect")}, QStringLiteral("--collect 后面缺少关键字文件")},
        {{QStringLiteral("--collect"), missing, QStringLiteral("--out"), out}, missing},
        {{QStringLiteral("--collect"), binary, QStringLiteral("--out"), out}, binary},
        {{QStringLiteral("--collect"), keyword_file, QStringLiteral("--pause"), QStringLiteral("-1")},
         QStringLiteral("--pause 应为 0 到 3600 之间的整数")},
        {{QStringLiteral("--collect"), keyword_file, QStringLiteral("--depth"), QStringLiteral("2")},
         QStringLiteral("--depth 不能与 --collect 一起使用")},
        {{QStringLiteral("--watched"), QStringLiteral("--no-history")},
         QStringLiteral("--no-history 不能与 --watched 一起使用")},
        {{QStringLiteral("--mine"), QStringLiteral("--depth"), QStringLiteral("9")},
         QStringLiteral("--depth 应为 1 到 5")},
        {{QStringLiteral("--watch")}, QStringLiteral("--watch 后面缺少关键字")},
        {{QStringLiteral("--collect"), keyword_file, QStringLiteral("--watched")},
         QStringLiteral("--collect 与 --watched 不能同时使用")},
        {{QStringLiteral("创业")}, QStringLiteral("多余的参数“创业”")},
        {{QStringLiteral("--collect"), keyword_file, QStringLiteral("--history-server")},
         QStringLiteral("--history-server 后面缺少服务器的连接字符串")},
        {{QStringLiteral("--watch"), QStringLiteral("创业"), QStringLiteral("--history-server"),
          QStringLiteral("host=db user=wang password=secret")},
         QStringLiteral("--history-server：服务器的连接字符串不能含有密码")},
        {{QStringLiteral("--collect"), keyword_file, QStringLiteral("--history-server"), QStringLiteral("host=db"),
          QStringLiteral("--local-history")},
         QStringLiteral("--history-server 与 --local-history 不能同时使用")},
        {{QStringLiteral("--collect"), keyword_file, QStringLiteral("--local-history"), QStringLiteral("--no-history")},
         QStringLiteral("--local-history 与 --no-history 不能同时使用")},
        {{QStringLiteral("--history-server"), QStringLiteral("host=db")},
         QStringLiteral("--history-server 须与 --collect、--mine 或 --watched 一起使用")},
        {{QStringLiteral("--compare")}, QStringLiteral("--compare 后面缺少要对比的关键字")},
        {{QStringLiteral("--compare"), QStringLiteral(" ,＋, "), QStringLiteral("--out"), out},
         QStringLiteral("--compare 后面缺少要对比的关键字")},
        {{QStringLiteral("--compare"), QStringLiteral("创业")}, QStringLiteral("--compare 须与 --out FILE 一起使用")},
        {{QStringLiteral("--compare"), QStringLiteral("创业"), QStringLiteral("--out"), folder.filePath("a.txt")},
         QStringLiteral("以 .png、.svg、.csv、.xlsx 或 .html 结尾")},
        {{QStringLiteral("--compare"), QStringLiteral("创业"), QStringLiteral("--out"), out, QStringLiteral("--days"),
          QStringLiteral("0")},
         QStringLiteral("--days 应为 1 到 36525")},
        {{QStringLiteral("--compare"), QStringLiteral("创业"), QStringLiteral("--out"), out, QStringLiteral("--pause"),
          QStringLiteral("0")},
         QStringLiteral("--pause 不能与 --compare 一起使用")},
        {{QStringLiteral("--compare"), QStringLiteral("创业"), QStringLiteral("--out"), out,
          QStringLiteral("--measure"), QStringLiteral("volume")},
         QStringLiteral(
             "--measure 应为 total（昨日查询数量）、biz（明确需求数量）或 share（明确需求占比），而不是“volume”")},
        {{QStringLiteral("--collect"), keyword_file, QStringLiteral("--indexed")},
         QStringLiteral("--indexed 不能与 --collect 一起使用")},
        {{QStringLiteral("--collect"), keyword_file, QStringLiteral("--report")},
         QStringLiteral("--report 后面缺少文件名")},
        {{QStringLiteral("--watch"), QStringLiteral("创业"), QStringLiteral("--report"), out},
         QStringLiteral("--report 不能与 --watch 一起使用")},
    };
    for (const auto& [arguments, said] : cases) {
        // Names the command line in a failure, which the line number alone would not tell inside a
        // loop.
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const Outcome outcome = run(arguments);
        // Exit code 2 stands for a command that cannot be carried out as given. Standard output
        // stays empty, so a caller that redirects it does not take an error text for a table.
        EXPECT_EQ(outcome.exit_code, 2);
        EXPECT_TRUE(outcome.messages.contains(said)) << outcome.messages.toStdString();
        EXPECT_TRUE(outcome.output.isEmpty());
    }
    // Checked after the loop, so it covers all the cases together: a refused command sends no
    // request, creates no output and makes no data folder. That holds only if the arguments are
    // checked before the history is opened.
    EXPECT_EQ(statistics_requests(), 0);
    EXPECT_FALSE(QFileInfo::exists(out));
    EXPECT_FALSE(QFileInfo::exists(data_home));
}

// The comparison from the history alone, by the program itself: nothing is searched, each format is written.
TEST_F(CommandLineTest, CompareWritesTheChartOrItsTableFromTheHistoryWithoutSearching) {
    // The searches are stored before a child has run, so the folder for the history has to be made
    // here.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(history_path).path()));
    // Nine in the morning UTC, which is also the child's time zone, so the calendar day of a
    // search is the day passed in.
    const auto morning = [](int day) { return QDateTime(QDate(2026, 12, day), QTime(9, 0), Qt::UTC); };
    // The days differ on purpose: 创业 has the 2nd, 3rd and 5th, the other two the 2nd and 4th. That
    // leaves gaps in the table, so the test can tell a blank from a 0. The keyword 开店, compared
    // below, is not stored at all.
    store_searches(history_path, {{morning(2), found(QStringLiteral("创业"), "100", "10", QStringLiteral("没有商机"))},
                                  {morning(3), found(QStringLiteral("创业"), "200", "20", QStringLiteral("没有商机"))},
                                  {morning(5), found(QStringLiteral("创业"), "400", "40", QStringLiteral("没有商机"))},
                                  {morning(2), found(QStringLiteral("加盟"), "30", "3", QStringLiteral("没有商机"))},
                                  {morning(4), found(QStringLiteral("加盟"), "60", "6", QStringLiteral("没有商机"))},
                                  {morning(2), found(QStringLiteral("连锁"), "10", "1", QStringLiteral("没有商机"))},
                                  {morning(4), found(QStringLiteral("连锁"), "40", "4", QStringLiteral("没有商机"))}});
    // Runs one comparison into a file of the given name, checks what the runs have in common and
    // returns the path. The list of keywords mixes the full-width comma, the ASCII comma and a
    // space after it, and the plus sign joins two keywords into one series.
    const auto compare = [this](const QString& name, const QStringList& more = {}) {
        const QString out = folder.filePath(name);
        const Outcome outcome = run(QStringList{QStringLiteral("--compare"), QStringLiteral("创业，加盟+连锁, 开店"),
                                                QStringLiteral("--out"), out} +
                                        more,
                                    {}, KEYWORD_SCOUT_PROGRAM);
        EXPECT_EQ(outcome.exit_code, 0) << outcome.messages.toStdString();
        // A keyword without history does not fail the run: it is named in the messages and keeps
        // an empty column or series in the result.
        EXPECT_TRUE(outcome.messages.contains(QStringLiteral("历史记录中没有：开店")))
            << outcome.messages.toStdString();
        return out;
    };

    QFile csv(compare(QStringLiteral("对比.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    // A search counts the day before it, so the one of 2 December fills the row of the 1st. The
    // joined series is a sum: 30 + 10 = 40 on the 1st and 60 + 40 = 100 on the 3rd. Where a series
    // has no search for a day, its cell is blank.
    EXPECT_EQ(csv.readAll(), QByteArrayLiteral("\xEF\xBB\xBF日期,创业,加盟+连锁,开店\r\n"
                                               "2026-12-01,100,40,\r\n"
                                               "2026-12-02,200,,\r\n"
                                               "2026-12-03,,100,\r\n"
                                               "2026-12-04,400,,\r\n"));
    QFile recent(compare(QStringLiteral("最近.csv"), {QStringLiteral("--days"), QStringLiteral("2"),
                                                      QStringLiteral("--measure"), QStringLiteral("share")}));
    ASSERT_TRUE(recent.open(QIODevice::ReadOnly));
    // Two days back from the last one leave the 3rd and the 4th. The share is worked out from the
    // sums: 6 + 4 of 60 + 40 is 10.00 percent, and 40 of 400 is 10.00 as well.
    EXPECT_EQ(recent.readAll(), QByteArrayLiteral("\xEF\xBB\xBF日期,创业,加盟+连锁,开店\r\n"
                                                  "2026-12-03,,10.00,\r\n"
                                                  "2026-12-04,10.00,,\r\n"));
    QFile indexed(compare(QStringLiteral("指数.csv"), {QStringLiteral("--indexed"), QStringLiteral("--log")}));
    ASSERT_TRUE(indexed.open(QIODevice::ReadOnly));
    // The index sets a value against the first one of its series: 400 after a first 100 reads
    // 400.0. The logarithmic axis asked for as well leaves the figures in the table alone.
    EXPECT_TRUE(indexed.readAll().contains("2026-12-04,400.0,,")) << indexed.fileName().toStdString();

    const QJsonObject workbook = read_workbook(compare(QStringLiteral("对比.xlsx")));
    const QJsonArray rows = workbook[QStringLiteral("rows")].toArray();
    // A header and four days. Column 2 of the first day is the joined series, read as a number, so
    // the cell must not hold text.
    ASSERT_EQ(rows.size(), 5) << QJsonDocument(workbook).toJson().toStdString();
    EXPECT_EQ(rows[1].toArray()[2].toDouble(), 40);

    QFile svg(compare(QStringLiteral("对比.svg")));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(svg.readAll());
    // Collects the series in the order in which they are drawn.
    QStringList series;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement &&
            xml.attributes().value(QLatin1String("class")) == u"series")
            series << xml.attributes().value(QLatin1String("data-series")).toString();
    // atEnd() is also true after a parse error, so without this check a broken drawing would look
    // like one with fewer series.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // The keyword without history has its own element too, and the order is that of the command
    // line.
    EXPECT_EQ(series, (QStringList{QStringLiteral("创业"), QStringLiteral("加盟+连锁"), QStringLiteral("开店")}));

    // Drawn with no display and no platform chosen: the program takes the offscreen one for its fonts.
    const QImage png(compare(QStringLiteral("对比.png")));
    // The size proves that the image was written and can be decoded; a file that cannot be read
    // would give an empty size.
    EXPECT_EQ(png.size(), QSize(1920, 960));

    // The report: the chart inline with a group per series, the table behind it and what was compared from where.
    QFile report(compare(QStringLiteral("对比.html")));
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(report.readAll());
    // Reading the page as XML requires it to be well formed, the drawing inside it included.
    QXmlStreamReader page(html);
    QStringList drawn;
    while (!page.atEnd())
        if (page.readNext() == QXmlStreamReader::StartElement &&
            page.attributes().value(QLatin1String("class")) == u"series")
            drawn << page.attributes().value(QLatin1String("data-series")).toString();
    ASSERT_FALSE(page.hasError()) << page.errorString().toStdString();
    EXPECT_EQ(drawn, series);
    // The page must show how it was asked for, the keywords as typed, a day from the table and the
    // file the figures came from. The texts are escaped before the search because they stand
    // escaped in the page, quotes and ampersands in a path among them.
    for (const QString& shown : {QStringLiteral("命令行 --compare"), QStringLiteral("创业，加盟+连锁, 开店"),
                                 QStringLiteral("2026-12-03"), QDir::toNativeSeparators(history_path)})
        EXPECT_TRUE(html.contains(shown.toHtmlEscaped())) << shown.toStdString();
    EXPECT_EQ(statistics_requests(), 0);
}

// The history cannot be read: exit code 4 and no file; the output cannot be written: 3.
TEST_F(CommandLineTest, CompareSaysWhenTheHistoryOrTheOutputFails) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(history_path).path()));
    // 4096 bytes of plain text under the history's name: the file exists and can be read but is no
    // database, which is a different case from a history that is missing.
    write_file(QStringLiteral("not_a_database"), QByteArray(4096, 'x'));
    ASSERT_TRUE(QFile::copy(folder.filePath(QStringLiteral("not_a_database")), history_path));
    const QString out = folder.filePath(QStringLiteral("对比.svg"));
    const Outcome broken = run({QStringLiteral("--compare"), QStringLiteral("创业"), QStringLiteral("--out"), out});
    EXPECT_EQ(broken.exit_code, 4) << broken.messages.toStdString();
    // The history is read before the output is made, so a failed read leaves no empty drawing
    // behind.
    EXPECT_FALSE(QFileInfo::exists(out));

    // Without the broken file the run gets past the history, so the output is what fails now and
    // decides the exit code.
    ASSERT_TRUE(QFile::remove(history_path));
    const QString in_missing_folder = folder.filePath(QStringLiteral("没有的文件夹/对比.svg"));
    const Outcome unwritable =
        run({QStringLiteral("--compare"), QStringLiteral("创业"), QStringLiteral("--out"), in_missing_folder});
    EXPECT_EQ(unwritable.exit_code, 3) << unwritable.messages.toStdString();
    EXPECT_TRUE(unwritable.messages.contains(QDir::toNativeSeparators(in_missing_folder)));
}

// Two outputs that cannot be written for different reasons: one lies in a folder that does not
// exist, the other names a folder itself. The paths must appear in the messages in the form the
// platform writes them.
TEST_F(CommandLineTest, AnOutputThatCannotBeWrittenEndsWithExitCodeThreeAndNoFile) {
    const QString in_missing_folder = folder.filePath(QStringLiteral("没有的文件夹/out.csv"));
    const QString a_folder = folder.filePath(QStringLiteral("a_folder"));
    ASSERT_TRUE(QDir().mkpath(a_folder));
    for (const QString& out : {in_missing_folder, a_folder}) {
        SCOPED_TRACE(out.toStdString());
        const Outcome outcome = run({QStringLiteral("--collect"), keyword_file, QStringLiteral("--out"), out,
                                     QStringLiteral("--pause"), QStringLiteral("0")});
        EXPECT_EQ(outcome.exit_code, 3);
        EXPECT_TRUE(outcome.messages.contains(QDir::toNativeSeparators(out))) << outcome.messages.toStdString();
    }
    // The missing folder is not created for the user, and the existing one is neither replaced nor
    // filled.
    EXPECT_FALSE(QFileInfo::exists(in_missing_folder));
    EXPECT_TRUE(QFileInfo(a_folder).isDir());
    EXPECT_TRUE(QDir(a_folder).isEmpty());
    // The pattern also matches names that go on after the extension, so a half-written file left
    // beside the target would show up here.
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("*.csv*")}, QDir::Files).isEmpty());
}

// The texts of a report's elements named `name`, read as a parser reads the file.
QStringList report_texts(const QString& path, const QString& name) {
    // Gives the text of the elements with the given name, in page order, with the text of nested
    // elements joined in. Reading an element moves the parser past its end, so an element of the
    // same name inside another is not listed on its own.
    QXmlStreamReader xml(file_bytes(path));
    QStringList texts;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == name)
            texts.append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
    // The error becomes one more entry, so a comparison with expected texts fails and prints the
    // reason, where a shortened list would only puzzle.
    if (xml.hasError())
        texts.append(QStringLiteral("（无法读取：") + xml.errorString() + QStringLiteral("）"));
    return texts;
}

// The report comes after the output, both before the recording is waited for, and says how the run collected;
// each group the window keeps has a section of its own.
TEST_F(CommandLineTest, ReportWritesWhatTheRunCollectedAfterTheOutput) {
    {
        // The group has to be in the history before the child starts, because the run reads the
        // groups from there. The block closes the store again, so the file is not held open while
        // the child uses it.
        QDir().mkpath(QFileInfo(history_path).path());
        history::Store store(history_path);
        ASSERT_TRUE(store.open());
        ASSERT_TRUE(
            store.edit_word_lists({{roots::WordEdit::Kind::add, roots::WordList::groups, QStringLiteral("开店")}}));
    }
    const QString out = folder.filePath(QStringLiteral("结果.csv"));
    const QString report = folder.filePath(QStringLiteral("报告.html"));
    // A fixed moment makes the times in the report predictable, and its date matters again for the
    // last run of this test.
    const Outcome collected = run({QStringLiteral("--collect"), keyword_file, QStringLiteral("--out"), out,
                                   QStringLiteral("--report"), report, QStringLiteral("--pause"), QStringLiteral("0")},
                                  QStringLiteral("2030-03-01T09:00:00Z"));
    ASSERT_EQ(collected.exit_code, 0) << collected.messages.toStdString();
    const QStringList lines = progress_lines(collected.messages);
    // The line is looked up and not expected at a fixed index, since other messages may stand
    // before it. indexOf() gives -1 when it is missing, which the next check catches; without that
    // check a missing pair of lines could be misread.
    const qsizetype output_line = lines.indexOf(QStringLiteral("结果已写入“%1”。").arg(QDir::toNativeSeparators(out)));
    const qsizetype report_line =
        lines.indexOf(QStringLiteral("报告已写入“%1”。").arg(QDir::toNativeSeparators(report)));
    EXPECT_GE(output_line, 0) << collected.messages.toStdString();
    EXPECT_EQ(report_line, output_line + 1) << collected.messages.toStdString();
    EXPECT_EQ(report_texts(report, QStringLiteral("h1")),
              QStringList{QStringLiteral("关键字文件“keywords.txt”的 2 个关键字")});
    // One section for the whole run and one for the kept group. 网上开店 contains 开店 and so belongs to
    // the group; 创业 does not, and no section of its own is made for the rest.
    EXPECT_EQ(report_texts(report, QStringLiteral("h2")),
              QStringList({QStringLiteral("关键字文件“keywords.txt”的 2 个关键字"),
                           QStringLiteral("分组「开店」的 1 个关键字")}));
    const QStringList cells = report_texts(report, QStringLiteral("td"));
    EXPECT_TRUE(cells.contains(QStringLiteral("创业")));
    EXPECT_TRUE(cells.contains(QStringLiteral("网上开店")));
    const QStringList told = report_texts(report, QStringLiteral("dd"));
    // The clock stands still: the run began when the report was made.
    EXPECT_EQ(told.count(QStringLiteral("2030-03-01 09:00:00（UTC+00:00）")), 2) << told.join(u'|').toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("命令行 --collect “%1”").arg(QDir::toNativeSeparators(keyword_file))));
    EXPECT_TRUE(told.contains(QStringLiteral("0 秒")));
    EXPECT_TRUE(told.contains(QStringLiteral("历史记录文件“%1”").arg(QDir::toNativeSeparators(history_path))));
    EXPECT_EQ(searched_keywords().size(), 2);

    // A mining run overwrites the same report. It keeps out of the history, so the report has to
    // say so where it otherwise names the file, and the number of records is not changed for the
    // run that follows.
    const Outcome mined =
        run({QStringLiteral("--mine"), QStringLiteral("创业"), QStringLiteral("--depth"), QStringLiteral("1"),
             QStringLiteral("--limit"), QStringLiteral("3"), QStringLiteral("--pause"), QStringLiteral("0"),
             QStringLiteral("--no-history"), QStringLiteral("--report"), report});
    ASSERT_EQ(mined.exit_code, 0) << mined.messages.toStdString();
    EXPECT_EQ(report_texts(report, QStringLiteral("h1")), QStringList{QStringLiteral("挖掘长尾词：创业")});
    EXPECT_TRUE(report_texts(report, QStringLiteral("dd")).contains(QStringLiteral("未记入历史记录（--no-history）")));
    EXPECT_TRUE(report_texts(report, QStringLiteral("td")).contains(QStringLiteral("创业项目")));
    // The run's graph inlined, a node for each of its three keywords.
    EXPECT_TRUE(report_texts(report, QStringLiteral("h3")).contains(QStringLiteral("需求图谱")));
    // The limit of 3 ends the run after the start keyword and two found from it, which gives three
    // nodes.
    EXPECT_EQ(file_bytes(report).count(R"(class="node")"), 3);
    // Without --out the table still goes to standard output: a report is written in addition to
    // the output and does not replace it.
    EXPECT_TRUE(mined.output.startsWith(QByteArrayLiteral("\xEF\xBB\xBF关键字,层级,")));

    // Watched now, but its last search was recorded on 1 March by the first run above. The clock
    // of the next run stands on 2 March, so the keyword is due again and the report has a row to
    // show.
    ASSERT_EQ(run({QStringLiteral("--watch"), QStringLiteral("网上开店")}).exit_code, 0);
    const Outcome watched = run({QStringLiteral("--watched"), QStringLiteral("--pause"), QStringLiteral("0"),
                                 QStringLiteral("--report"), report},
                                QStringLiteral("2030-03-02T09:00:00Z"));
    ASSERT_EQ(watched.exit_code, 0) << watched.messages.toStdString();
    EXPECT_EQ(report_texts(report, QStringLiteral("h1")), QStringList{QStringLiteral("关注的关键字：1 个")});
    EXPECT_TRUE(report_texts(report, QStringLiteral("td")).contains(QStringLiteral("网上开店")));
}

// A report that cannot be written ends the run with exit code 3; the output and the history have what was found.
TEST_F(CommandLineTest, AReportThatCannotBeWrittenEndsWithExitCodeThree) {
    const QString out = folder.filePath(QStringLiteral("结果.csv"));
    const QString report = folder.filePath(QStringLiteral("没有的文件夹/报告.html"));
    // The output lies in an existing folder and the report does not, so the run gets as far as it
    // can before it fails.
    const Outcome outcome = run({QStringLiteral("--collect"), keyword_file, QStringLiteral("--out"), out,
                                 QStringLiteral("--report"), report, QStringLiteral("--pause"), QStringLiteral("0")});
    EXPECT_EQ(outcome.exit_code, 3);
    EXPECT_TRUE(outcome.messages.contains(
        QStringLiteral("无法保存文件“%1”：文件夹不存在。").arg(QDir::toNativeSeparators(report))))
        << outcome.messages.toStdString();
    // The output is complete although the run failed afterwards, and the two searches are
    // recorded, so nothing has to be searched again to get the missing report.
    EXPECT_EQ(file_bytes(out), csv_header + csv_row("创业") + csv_row("网上开店"));
    EXPECT_FALSE(QFileInfo::exists(report));
    EXPECT_EQ(searched_keywords().size(), 2);
}

TEST_F(CommandLineTest, TheWatchListNeedsTheHistoryAndExitsWithFourWithoutIt) {
    // A file where the data folder should be: the history's folder cannot be made.
    write_file(QStringLiteral("data"), QByteArrayLiteral("not a folder"));
    // The three commands that work on the watch list have no use without the history, so here the
    // missing history ends the run. A collection in the same position still searches and writes
    // its table, as a later test shows.
    for (const QStringList& arguments :
         {QStringList{QStringLiteral("--watch"), QStringLiteral("创业")},
          QStringList{QStringLiteral("--unwatch"), QStringLiteral("创业")}, QStringList{QStringLiteral("--watched")}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const Outcome outcome = run(arguments);
        EXPECT_EQ(outcome.exit_code, 4);
        // The message names the history file by its full path, so that the person can see which
        // folder stands in the way.
        EXPECT_TRUE(outcome.messages.contains(QStringLiteral("历史记录文件“") + QDir::toNativeSeparators(history_path)))
            << outcome.messages.toStdString();
    }
    // The watch list could not be read, so there was nothing to search for.
    EXPECT_EQ(statistics_requests(), 0);
}

TEST_F(CommandLineTest, WatchedCollectsEachWatchedKeywordOnceADay) {
    // The moments are fixed, so the test gives the same result at whatever time of day it is run.
    const QString morning = QStringLiteral("2030-03-01T09:00:00Z");
    ASSERT_EQ(run({QStringLiteral("--watch"), QStringLiteral("创业"), QStringLiteral("网上开店")}, morning).exit_code,
              0);
    // The same command is used for the three collections; only the clock and the watch list change
    // between them.
    const QStringList watched{QStringLiteral("--watched"), QStringLiteral("--pause"), QStringLiteral("0")};

    const Outcome first = run(watched, morning);
    ASSERT_EQ(first.exit_code, 0) << first.messages.toStdString();
    EXPECT_EQ(first.output.toStdString(), QByteArray(csv_header + csv_row("创业") + csv_row("网上开店")).toStdString());

    const QString out = folder.filePath(QStringLiteral("watched.csv"));
    const Outcome evening =
        run(watched + QStringList{QStringLiteral("--out"), out}, QStringLiteral("2030-03-01T22:00:00Z"));
    // Nothing being due is a normal end, so a task that runs several times a day does not report a
    // failure. No output file is made either, which keeps an earlier table from being replaced by
    // an empty one.
    EXPECT_EQ(evening.exit_code, 0);
    EXPECT_TRUE(evening.messages.contains(QStringLiteral("没有需要采集的关键字"))) << evening.messages.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
    // Still the two searches of the morning: the evening run sent no request for the statistics.
    EXPECT_EQ(statistics_requests(), 2);

    ASSERT_EQ(run({QStringLiteral("--unwatch"), QStringLiteral("网上开店")}, morning).exit_code, 0);
    // Half past midnight is 15.5 hours after the morning run, so what counts is the calendar day
    // and not the passing of 24 hours.
    const Outcome next_day = run(watched, QStringLiteral("2030-03-02T00:30:00Z"));
    ASSERT_EQ(next_day.exit_code, 0);
    // One row is left, because the other keyword was taken off the list before this run.
    EXPECT_EQ(next_day.output.toStdString(), QByteArray(csv_header + csv_row("创业")).toStdString());
    EXPECT_EQ(searched_keywords(),
              QStringList({QStringLiteral("创业"), QStringLiteral("网上开店"), QStringLiteral("创业")}));
    // The record carries the moment of the child's clock, so the day that later runs go by comes
    // from the same clock as the check.
    EXPECT_EQ(stored_records()[2].searched_at,
              QDateTime::fromString(QStringLiteral("2030-03-02T00:30:00Z"), Qt::ISODate));
}

TEST_F(CommandLineTest, MineWritesTheRunsKeywordsWithTheirLevelAndSource) {
    // Depth 1 goes one step from the start keyword, and the limit of 3 counts the start keyword as
    // well, so two keywords found from it are searched.
    const Outcome outcome =
        run({QStringLiteral("--mine"), QStringLiteral("创业"), QStringLiteral("--depth"), QStringLiteral("1"),
             QStringLiteral("--limit"), QStringLiteral("3"), QStringLiteral("--pause"), QStringLiteral("0")});
    ASSERT_EQ(outcome.exit_code, 0) << outcome.messages.toStdString();
    const QList<QByteArray> lines = outcome.output.split('\n');
    ASSERT_EQ(lines.size(), 5); // header, three keywords, nothing after the last line end
    // Splitting at the line feed leaves the carriage return on each line, which is why the
    // expected header ends in one.
    EXPECT_EQ(lines[0], QByteArrayLiteral(
                            "\xEF\xBB\xBF关键字,层级,来源关键字,昨日百度查询数量,包含明确需求数量,"
                            "是否有商业机会,网民搜索的类似关键字,网民搜索的精确关键字,需求地区排行及需求量,分组\r"));
    // The start keyword has level 0 and an empty source. The next row has level 1 and names the
    // keyword whose reply it came from.
    EXPECT_TRUE(lines[1].startsWith(QByteArrayLiteral("创业,0,,100,50,蕴含商机,")));
    EXPECT_TRUE(lines[2].startsWith(QByteArrayLiteral("创业项目,1,创业,100,50,蕴含商机,")));
    // The records agree with the limit: a keyword that was found but not searched leaves no
    // record.
    EXPECT_EQ(searched_keywords().size(), 3);
}

TEST_F(CommandLineTest, TheProgramItselfPrintsItsUsageAndVersion) {
    // These runs use the program itself and not the test's child, because the text and the name
    // shown are its own.
    const Outcome help = run({QStringLiteral("--help")}, {}, KEYWORD_SCOUT_PROGRAM);
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_TRUE(QString::fromUtf8(help.output).startsWith(QStringLiteral("用法：\n  keyword_scout --collect FILE")));
    const Outcome version = run({QStringLiteral("--version")}, {}, KEYWORD_SCOUT_PROGRAM);
    EXPECT_EQ(version.exit_code, 0);
    EXPECT_TRUE(version.output.startsWith("keyword_scout ")) << version.output.toStdString();
    // An option without its value is refused with exit code 2, and the message points to --help.
    const Outcome wrong = run({QStringLiteral("--out")}, {}, KEYWORD_SCOUT_PROGRAM);
    EXPECT_EQ(wrong.exit_code, 2);
    EXPECT_TRUE(wrong.messages.contains(QStringLiteral("--help"))) << wrong.messages.toStdString();
}

// A scheduled run meets a desktop that chose Qt's platform for its windows, and no display: the command line
// loads no platform at all.
TEST_F(CommandLineTest, ThePlatformChosenForWindowsAndAMissingDisplayDoNotMatter) {
    // finish() and start() need nothing special for this: the variable was removed from the
    // inherited environment and is put back by the extra values, while the display stays missing.
    extra_environment = {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}};
    const Outcome version = run({QStringLiteral("--version")}, {}, KEYWORD_SCOUT_PROGRAM);
    EXPECT_EQ(version.exit_code, 0) << version.messages.toStdString();
    EXPECT_TRUE(version.output.startsWith("keyword_scout ")) << version.output.toStdString();
    // The version is printed without doing any work, so a real collection is run as well, through
    // the child that knows the stub.
    const Outcome collected =
        run({QStringLiteral("--collect"), keyword_file, QStringLiteral("--pause"), QStringLiteral("0")});
    EXPECT_EQ(collected.exit_code, 0) << collected.messages.toStdString();
    EXPECT_EQ(collected.output, csv_header + csv_row("创业") + csv_row("网上开店"));
}

// A keyword that cannot be searched is named, the others are searched and written, and the exit code says that
// something is missing; with the service unreachable every keyword fails.
TEST_F(CommandLineTest, SearchesThatFailAreNamedAndEndWithExitCodeFive) {
    // A request for the statistics has a body made of "word=" and the percent-encoded keyword, so
    // the stub can fail one keyword and answer the other.
    const std::string first = QStringLiteral("创业").toUtf8().toPercentEncoding().toStdString();
    stub.fail(KeywordServiceStub::statistics, "word=" + first, 503);
    const Outcome some =
        run({QStringLiteral("--collect"), keyword_file, QStringLiteral("--pause"), QStringLiteral("0")});
    EXPECT_EQ(some.exit_code, 5) << some.messages.toStdString();
    // The failed keyword has no row at all, unlike one the service does not know, which has a row
    // with blank counts.
    EXPECT_EQ(some.output, csv_header + csv_row("网上开店"));
    EXPECT_TRUE(some.messages.contains(QStringLiteral("创业：搜索失败：关键字统计请求失败：HTTP 503")))
        << some.messages.toStdString();
    EXPECT_TRUE(some.messages.contains(QStringLiteral("搜索失败 1 个"))) << some.messages.toStdString();
    // A failed search is not recorded either, so it cannot be mistaken later for a keyword without
    // results.
    EXPECT_EQ(searched_keywords(), QStringList{QStringLiteral("网上开店")});

    // Started to be given an address and then stopped, so that nothing answers there. service_host
    // is changed for the children that start from here on; the fixture's own stub goes on running
    // but is no longer asked.
    KeywordServiceStub closed;
    service_host = closed.host();
    closed.server.stop();
    const Outcome none =
        run({QStringLiteral("--collect"), keyword_file, QStringLiteral("--pause"), QStringLiteral("0")});
    EXPECT_EQ(none.exit_code, 5) << none.messages.toStdString();
    // The header is written even when no row follows, so a reader of the output finds the columns
    // it expects.
    EXPECT_EQ(none.output, csv_header);
    // One message for each of the two keywords: the run tries the second although the first could
    // not reach the service.
    EXPECT_EQ(none.messages.count(QStringLiteral("关键字统计请求失败")), 2) << none.messages.toStdString();
}

#ifndef _WIN32
// Ctrl+C or a request to end stops the search under way at once and still writes what was found.
TEST_F(CommandLineTest, AnInterruptedRunWritesWhatItFoundAndExitsWith130) {
    // The delay makes the moment of the interruption certain: without it the child could be
    // finished before the test gets to stop it.
    stub.delay_replies(std::chrono::milliseconds(400));
    QProcess child;
    start(child, {QStringLiteral("--collect"), keyword_file, QStringLiteral("--pause"), QStringLiteral("0")});
    // The first keyword's five posts are answered and the second keyword's first post waits for its reply.
    ASSERT_TRUE(QTest::qWaitFor([this] { return stub.requests().size() >= 6; }, patience_ms));
    // On Unix this sends SIGTERM, which a program can handle to end in an orderly way; kill()
    // would leave it no chance to write.
    child.terminate();
    const Outcome outcome = finish(child);
    EXPECT_EQ(outcome.exit_code, 130) << outcome.messages.toStdString();
    // The second keyword was under way and has no row; what was complete before the stop is kept.
    EXPECT_EQ(outcome.output, csv_header + csv_row("创业"));
    EXPECT_TRUE(outcome.messages.contains(QStringLiteral("已中断：采集 1 个关键字"))) << outcome.messages.toStdString();
    // Five requests of the first keyword and one of the second. The number has not grown, so no
    // further request was sent after the stop.
    EXPECT_EQ(stub.requests().size(), 6u);
}
#endif

// Keywords are taken trimmed, blanks are skipped and said so, and a keyword that is not watched is not said to be
// unwatched.
TEST_F(CommandLineTest, TheWatchListTakesTrimmedKeywordsAndSaysWhatItDid) {
    // Three arguments of which two are blank, one empty and one a space. The third has spaces
    // around it, and the message below shows it without them.
    const Outcome watched = run({QStringLiteral("--watch"), QStringLiteral("  创业 "), QString(), QStringLiteral(" ")});
    EXPECT_EQ(watched.exit_code, 0) << watched.messages.toStdString();
    EXPECT_TRUE(watched.messages.contains(QStringLiteral("跳过了 2 个空白的关键字"))) << watched.messages.toStdString();
    EXPECT_TRUE(watched.messages.contains(QStringLiteral("已关注：创业"))) << watched.messages.toStdString();
    {
        // Read from the store and not only from the messages, so the keyword is known to be kept
        // in its trimmed form and the blanks not to be kept at all.
        history::Store store(history_path);
        ASSERT_TRUE(store.open());
        EXPECT_EQ(store.watched_keywords().rows(), QStringList{QStringLiteral("创业")});
    }
    // One keyword that is not watched and one that is, in a single command. Both are reported in
    // their own words, and the exit code stays 0.
    const Outcome unwatched = run({QStringLiteral("--unwatch"), QStringLiteral("网店"), QStringLiteral("创业")});
    EXPECT_EQ(unwatched.exit_code, 0) << unwatched.messages.toStdString();
    EXPECT_TRUE(unwatched.messages.contains(QStringLiteral("已取消关注：创业"))) << unwatched.messages.toStdString();
    EXPECT_TRUE(unwatched.messages.contains(QStringLiteral("没有关注这些关键字：网店")))
        << unwatched.messages.toStdString();
    // With nothing but blanks there is no keyword left to act on, which counts as a wrong command.
    EXPECT_EQ(run({QStringLiteral("--watch"), QStringLiteral(" ")}).exit_code, 2);
}

// With each keyword's group by the groups the window keeps, and the groups' figures on a sheet of their own.
TEST_F(CommandLineTest, AnOutFileEndingInXlsxIsAnExcelWorkbookOfTheSameTable) {
    {
        // Made and closed before the run, as in the report's test: the group must be in the
        // history when the child reads it.
        QDir().mkpath(QFileInfo(history_path).path());
        history::Store store(history_path);
        ASSERT_TRUE(store.open());
        ASSERT_TRUE(
            store.edit_word_lists({{roots::WordEdit::Kind::add, roots::WordList::groups, QStringLiteral("开店")}}));
    }
    // The extension is in capitals, so the choice of the format must not depend on its case.
    const QString out = folder.filePath(QStringLiteral("结果.XLSX"));
    const Outcome outcome = run({QStringLiteral("--collect"), keyword_file, QStringLiteral("--out"), out,
                                 QStringLiteral("--pause"), QStringLiteral("0")});
    ASSERT_EQ(outcome.exit_code, 0) << outcome.messages.toStdString();
    const QJsonObject book = read_workbook(out);
    // The helper that reads the workbook puts a failure under "error"; showing its text here tells
    // more than a wrong number of rows would.
    ASSERT_FALSE(book.contains(QStringLiteral("error")))
        << book.value(QStringLiteral("error")).toString().toStdString();
    const QJsonArray rows = book.value(QStringLiteral("rows")).toArray();
    // A header and two keywords, with the same eight columns as the CSV.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].toArray().size(), 8);
    EXPECT_EQ(rows[2].toArray()[0].toString(), QStringLiteral("网上开店"));
    // Compared with a number and not with its text, so the cell must be one that a spreadsheet can
    // add up.
    EXPECT_EQ(rows[2].toArray()[1], QJsonValue(100));
    // 创业 holds none of the kept groups and falls to 其他, while 网上开店 holds 开店.
    EXPECT_EQ(rows[1].toArray()[7].toString(), QStringLiteral("其他"));
    EXPECT_EQ(rows[2].toArray()[7].toString(), QStringLiteral("开店"));
    // The filter covers the whole table: A to H are its eight columns, and 1 to 3 the header and
    // two rows.
    EXPECT_EQ(book.value(QStringLiteral("filter")).toString(), QStringLiteral("A1:H3"));
    // The kept group comes first and 其他 last. With one keyword in either, both lines show the
    // figures of a single reply: 1 keyword, 100 searches, 50 with a demand and 1 opportunity.
    EXPECT_EQ(book.value(QStringLiteral("second_sheet")).toArray(),
              QJsonArray({QJsonArray({QStringLiteral("分组"), QStringLiteral("关键字数"),
                                      QStringLiteral("昨日百度查询数量合计"), QStringLiteral("包含明确需求数量合计"),
                                      QStringLiteral("蕴含商机数")}),
                          QJsonArray({QStringLiteral("开店"), 1, 100, 50, 1}),
                          QJsonArray({QStringLiteral("其他"), 1, 100, 50, 1})}));
}

// Negative words: a keyword holding one is not searched, and a mining run does not go on from it.
TEST_F(CommandLineTest, ExcludedWordsKeepTheirKeywordsOutOfTheRun) {
    // Without a limit the run would search five keywords. 大学生 takes out 大学生创业 and 加盟 takes out
    // 创业加盟, so three remain and two are reported as excluded. A word matches anywhere in a
    // keyword.
    const Outcome mined = run({QStringLiteral("--mine"), QStringLiteral("创业"), QStringLiteral("--depth"),
                               QStringLiteral("1"), QStringLiteral("--pause"), QStringLiteral("0"),
                               QStringLiteral("--exclude"), QStringLiteral("大学生"), QStringLiteral("加盟")});
    ASSERT_EQ(mined.exit_code, 0) << mined.messages.toStdString();
    EXPECT_EQ(searched_keywords(),
              QStringList({QStringLiteral("创业"), QStringLiteral("创业项目"), QStringLiteral("网上创业")}));
    EXPECT_TRUE(mined.messages.contains(QStringLiteral("已排除 2 个"))) << mined.messages.toStdString();

    // The option works on a keyword file as well: 开店 is part of 网上开店, so the row is missing from
    // the output and the message counts one.
    const Outcome collected =
        run({QStringLiteral("--collect"), keyword_file, QStringLiteral("--pause"), QStringLiteral("0"),
             QStringLiteral("--no-history"), QStringLiteral("--exclude"), QStringLiteral("开店")});
    ASSERT_EQ(collected.exit_code, 0) << collected.messages.toStdString();
    EXPECT_EQ(collected.output, csv_header + csv_row("创业"));
    EXPECT_TRUE(collected.messages.contains(QStringLiteral("已排除 1 个"))) << collected.messages.toStdString();

    // The option needs at least one word, and it does not go with --watched; both are refused as
    // wrong commands.
    EXPECT_EQ(run({QStringLiteral("--collect"), keyword_file, QStringLiteral("--exclude")}).exit_code, 2);
    EXPECT_EQ(run({QStringLiteral("--watched"), QStringLiteral("--exclude"), QStringLiteral("x")}).exit_code, 2);
}

} // namespace

namespace {

// Four scheduled runs at once, each on its own keywords and one keyword that all of them search.
TEST_F(CommandLineTest, FourRunsRecordSideBySideIntoOneServerEachSearchOnce) {
    // The server is shared by the tests, so a test makes a database of its own; what others left
    // behind cannot change the counts below.
    PostgresServer& server = test_server();
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    const QString database = server.new_database();
    constexpr int runs = 4;
    constexpr int keywords_per_run = 25;
    QProcess children[runs];
    // The children are all started in this loop and waited for in the next. Waiting here instead
    // would run them one after another, and the test would no longer show that they can record
    // side by side.
    for (int run = 0; run < runs; ++run) {
        QByteArray keywords = QByteArrayLiteral("大家都搜\n");
        for (int keyword = 0; keyword < keywords_per_run; ++keyword)
            keywords += QStringLiteral("第%1人的关键字%2\n").arg(run).arg(keyword).toUtf8();
        // The expected rows below show that the name under which a search is recorded comes from
        // this variable. It is changed before each start, and a child keeps the environment it was
        // started with.
        extra_environment[QStringLiteral("USER")] = QStringLiteral("researcher%1").arg(run);
        start(children[run],
              {QStringLiteral("--collect"), write_file(QStringLiteral("keywords%1.txt").arg(run), keywords),
               QStringLiteral("--pause"), QStringLiteral("0"), QStringLiteral("--out"),
               folder.filePath(QStringLiteral("out%1.csv").arg(run)), QStringLiteral("--history-server"),
               server.conninfo(database)});
    }
    QString said; // a run that lost searches says so, and still ends well
    for (QProcess& child : children) {
        const Outcome outcome = finish(child);
        EXPECT_EQ(outcome.exit_code, 0) << outcome.messages.toStdString();
        said += outcome.messages;
    }
    // Four runs of 25 keywords and the shared one make 4 * 26 = 104 searches. The shared keyword
    // counts once among the different ones, so those are 4 * 25 + 1 = 101.
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT count(*), count(DISTINCT keyword) FROM searches")),
              QStringList{QStringLiteral("%1|%2").arg(runs * (keywords_per_run + 1)).arg(runs * keywords_per_run + 1)})
        << said.toStdString();
    // 26 for each name: no search was lost, and none was recorded under another run's name.
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT user_name, count(*) FROM searches GROUP BY user_name"
                                                  " ORDER BY user_name")),
              QStringList({QStringLiteral("researcher0|26"), QStringLiteral("researcher1|26"),
                           QStringLiteral("researcher2|26"), QStringLiteral("researcher3|26")}));
    // The count kept with the keyword must agree with the searches, even though four runs raised
    // it at about the same time.
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT records FROM keywords WHERE keyword = '大家都搜'")),
              QStringList{QStringLiteral("4")});
    // The file is left alone.
    EXPECT_FALSE(QFileInfo::exists(history_path));
}

} // namespace

namespace {

// Two members' daily tasks start together: between them they search each watched keyword once, and a third run that
// day finds nothing left to collect.
TEST_F(CommandLineTest, TwoWatchedRunsAtOnceSearchEachWatchedKeywordOnce) {
    PostgresServer& server = test_server();
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    // A team has several roles on the same database, so the runs below connect as different
    // people.
    const PostgresServer::Team team = server.new_team();
    const QString morning = QStringLiteral("2030-03-01T09:00:00Z");
    // Builds the option for one role, so that the commands differ only in who connects.
    const auto to_server = [&](const QString& role) {
        return QStringList{QStringLiteral("--history-server"), server.conninfo(team.database, role)};
    };
    QStringList watched;
    for (int keyword = 0; keyword < 8; ++keyword)
        watched.append(QStringLiteral("关注的词%1").arg(keyword));
    // The team's owner makes the tables; two members' tasks collect.
    ASSERT_EQ(run(QStringList{QStringLiteral("--watch")} + watched + to_server(team.lead), morning).exit_code, 0);
    const QString members[] = {team.zhao, team.qian};
    // A short delay per reply stretches the two runs so that they overlap; with immediate replies
    // the first could be through before the second begins.
    stub.delay_replies(std::chrono::milliseconds(20));
    QProcess tasks[2];
    for (int task = 0; task < 2; ++task) {
        start(tasks[task],
              QStringList{QStringLiteral("--watched"), QStringLiteral("--pause"), QStringLiteral("0")} +
                  to_server(members[task]),
              morning);
    }
    QString said;
    for (QProcess& task : tasks) {
        const Outcome outcome = finish(task);
        EXPECT_EQ(outcome.exit_code, 0) << outcome.messages.toStdString();
        said += outcome.messages;
    }
    // Counted by keyword from the requests themselves: the recorded searches alone would not show
    // a keyword that was searched twice and recorded once.
    std::map<QString, int> searches;
    for (const auto& [path, body] : stub.requests())
        if (path == KeywordServiceStub::statistics)
            ++searches[QUrl::fromPercentEncoding(QByteArray::fromStdString(body).mid(5))];
    // The request bodies begin with "word=", which is 5 characters long, so cutting them off above
    // leaves the encoded keyword.
    for (const QString& keyword : watched)
        EXPECT_EQ(searches[keyword], 1) << keyword.toStdString() << "\n" << said.toStdString();
    // Eight searches of eight different keywords, whichever of the two runs made them.
    EXPECT_EQ(server.sql(team.database, QStringLiteral("SELECT count(*), count(DISTINCT keyword) FROM searches")),
              QStringList{QStringLiteral("8|8")});

    // A third person on the same day finds nothing due, because the searches on the server count
    // and not who made them. The number of requests stays at 8.
    const Outcome later = run(QStringList{QStringLiteral("--watched")} + to_server(team.lead), morning);
    EXPECT_EQ(later.exit_code, 0);
    EXPECT_TRUE(later.messages.contains(QStringLiteral("没有需要采集的关键字"))) << later.messages.toStdString();
    EXPECT_EQ(statistics_requests(), 8);
}

// A watched keyword whose search failed is left to another run of the day: its claim is given up.
TEST_F(CommandLineTest, AWatchedKeywordWhoseSearchFailedIsCollectedByTheNextRunOfTheDay) {
    PostgresServer& server = test_server();
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    const PostgresServer::Team team = server.new_team();
    const QString morning = QStringLiteral("2030-03-01T09:00:00Z");
    ASSERT_EQ(run({QStringLiteral("--watch"), QStringLiteral("创业"), QStringLiteral("--history-server"),
                   server.conninfo(team.database, team.lead)},
                  morning)
                  .exit_code,
              0);
    const QStringList to_server{QStringLiteral("--history-server"), server.conninfo(team.database, team.zhao)};
    const std::string body = "word=" + QStringLiteral("创业").toUtf8().toPercentEncoding().toStdString();
    // The stub fails this keyword's request once, so the first run meets the failure and the
    // second gets a normal reply.
    stub.fail(KeywordServiceStub::statistics, body, 500, 1);
    const QStringList watched = QStringList{QStringLiteral("--watched")} + to_server;
    // Exit code 5 tells of the failed search. The clock of both runs stands at the same moment, so
    // the second cannot find the keyword due because a day has passed.
    EXPECT_EQ(run(watched, morning).exit_code, 5);
    const Outcome again = run(watched, morning);
    EXPECT_EQ(again.exit_code, 0) << again.messages.toStdString();
    // One request failed and one was answered; the record below comes from the second.
    EXPECT_EQ(statistics_requests(), 2);
    EXPECT_EQ(server.sql(team.database, QStringLiteral("SELECT keyword FROM searches")),
              QStringList{QStringLiteral("创业")});
}

// A run while the server is down keeps its searches on disk, says so, and the next run sends them first.
TEST_F(CommandLineTest, SearchesMadeWhileTheServerIsDownArriveWithTheNextRunInOrder) {
    PostgresServer& server = test_server();
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    const QString database = server.new_database();
    const QStringList to_server{QStringLiteral("--pause"),
                                QStringLiteral("0"),
                                QStringLiteral("--out"),
                                folder.filePath(QStringLiteral("out.csv")),
                                QStringLiteral("--history-server"),
                                server.conninfo(database)};
    // Stopped before the child starts, so that the run does not reach the server at any point.
    server.stop();
    const Outcome while_down =
        run(QStringList{QStringLiteral("--collect"), write_file(QStringLiteral("first.txt"), "创业\n网上开店\n")} +
            to_server);
    // Started again before the second run, which is to deliver what waits, and before the query
    // that checks it.
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    // A server that is away does not fail the run, since the searches are kept and will be sent.
    // The message gives their number, so the person knows that they are not on the server yet.
    EXPECT_EQ(while_down.exit_code, 0) << while_down.messages.toStdString();
    EXPECT_TRUE(while_down.messages.contains(QStringLiteral("无法连接"))) << while_down.messages.toStdString();
    EXPECT_TRUE(while_down.messages.contains(QStringLiteral("2 次搜索暂存在本机")))
        << while_down.messages.toStdString();

    const Outcome next =
        run(QStringList{QStringLiteral("--collect"), write_file(QStringLiteral("second.txt"), "加盟\n")} + to_server);
    EXPECT_EQ(next.exit_code, 0) << next.messages.toStdString();
    // No word of waiting searches: the queue was emptied, and the new search did not end up in it.
    EXPECT_FALSE(next.messages.contains(QStringLiteral("暂存"))) << next.messages.toStdString();
    // Ordered by id, the rows show the order of arrival: the two that waited come before the
    // search of the second run.
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT keyword FROM searches ORDER BY id")),
              QStringList({QStringLiteral("创业"), QStringLiteral("网上开店"), QStringLiteral("加盟")}));
}

// The queue is named by the server the connection string reaches: written otherwise (its keys in another order, a
// connect timeout added), the string finds the searches that wait for that server and sends them.
TEST_F(CommandLineTest, SearchesWaitingForTheServerGoOutWhateverItsConnectionStringSays) {
    PostgresServer& server = test_server();
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    const QString database = server.new_database();
    const QStringList collect{QStringLiteral("--collect"), keyword_file, QStringLiteral("--pause"),
                              QStringLiteral("0")};
    server.stop();
    // Leaves two searches waiting under the connection string as the test server gives it.
    const Outcome while_down =
        run(collect + QStringList{QStringLiteral("--history-server"), server.conninfo(database)});
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    EXPECT_TRUE(while_down.messages.contains(QStringLiteral("2 次搜索暂存在本机")))
        << while_down.messages.toStdString();

    // The same user, database, port and host in another order, with two spaces, quotes and a
    // timeout added. Compared as text the strings differ, yet they lead to the same place.
    const QString rewritten = QStringLiteral("user=scout  dbname=%1 connect_timeout=5 port=%2 host='%3'")
                                  .arg(database)
                                  .arg(server.port())
                                  .arg(server.folder());
    const Outcome next = run(QStringList{QStringLiteral("--collect"), write_file(QStringLiteral("next.txt"), "加盟\n"),
                                         QStringLiteral("--history-server"), rewritten});
    EXPECT_EQ(next.exit_code, 0) << next.messages.toStdString();
    // Had the queue been named after the text, this run would have looked at another file, and the
    // two searches would be missing from the query below.
    EXPECT_FALSE(next.messages.contains(QStringLiteral("暂存"))) << next.messages.toStdString();
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT keyword FROM searches ORDER BY id")),
              QStringList({QStringLiteral("创业"), QStringLiteral("网上开店"), QStringLiteral("加盟")}));
}

// A run that records to the server sends what earlier runs left waiting for it, also when it finds nothing to search.
TEST_F(CommandLineTest, AWatchedRunWithNothingToCollectSendsWhatWaitsForTheServer) {
    PostgresServer& server = test_server();
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    const QString database = server.new_database();
    const QStringList to_server{QStringLiteral("--history-server"), server.conninfo(database)};
    // The collection goes into the queue because the server is down; its two searches are what the
    // later run has to deliver.
    server.stop();
    const Outcome while_down =
        run(QStringList{QStringLiteral("--collect"), keyword_file, QStringLiteral("--pause"), QStringLiteral("0")} +
            to_server);
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    EXPECT_TRUE(while_down.messages.contains(QStringLiteral("2 次搜索暂存在本机")))
        << while_down.messages.toStdString();

    // The new database has no watched keywords, so the run has nothing to search and could end at
    // once. It still has to open the queue and send what is in it.
    const Outcome nothing_due = run(QStringList{QStringLiteral("--watched")} + to_server);
    EXPECT_EQ(nothing_due.exit_code, 0) << nothing_due.messages.toStdString();
    EXPECT_TRUE(nothing_due.messages.contains(QStringLiteral("没有需要采集的关键字")))
        << nothing_due.messages.toStdString();
    EXPECT_FALSE(nothing_due.messages.contains(QStringLiteral("暂存"))) << nothing_due.messages.toStdString();
    // The two searches arrived although this run made none of its own.
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT keyword FROM searches ORDER BY id")),
              QStringList({QStringLiteral("创业"), QStringLiteral("网上开店")}));
}

// Records left by a program that named its queues after the connection string's text, or waiting for another
// server: a run sends those of its own server, says how many wait for others and for which, and leaves them there
// until a run records to those.
TEST_F(CommandLineTest, QueuesOfOtherServersAndOfTheOldNamesAreSentOrSaidNeverDropped) {
    PostgresServer& server = test_server();
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    const QString database = server.new_database();
    // Two databases on one server count as two destinations: a queue for one must not be sent to
    // the other.
    const QString other_database = server.new_database();
    const QString conninfo = server.conninfo(database);
    const QString folder_of_queues = data_home + QStringLiteral("/keyword_scout");
    // Fills a queue file directly, as an earlier program would have left it, with a new identifier
    // for each search. The assertions in it end the lambda and mark the test as failed, but do not
    // end the test itself.
    const auto queue_searches = [](const QString& path, const QStringList& keywords) {
        history::ServerQueue queue(path);
        ASSERT_TRUE(queue.open());
        for (const QString& keyword : keywords) {
            search::Findings found;
            found.keyword = keyword;
            found.total = QStringLiteral("100");
            found.biz = QStringLiteral("50");
            found.verdict = search::verdict_text(true);
            ASSERT_TRUE(queue.add({0,
                                   {QUuid::createUuid(), QStringLiteral("scout"), QStringLiteral("office-pc")},
                                   QDateTime::currentDateTimeUtc(),
                                   found}));
        }
    };
    // The first queue has the old kind of name and belongs to the database that is used below, so
    // it is one that the run can recognise and send.
    queue_searches(history::queue_path_by_text(folder_of_queues, conninfo), {QStringLiteral("旧名的队列")});
    // One more option changes the text and with it the old kind of name, although the server is
    // the same. From the file alone nobody can tell where its two searches should go.
    const QString by_other_text = conninfo + QStringLiteral(" sslmode=disable");
    const QString other_text_queue = history::queue_path_by_text(folder_of_queues, by_other_text);
    queue_searches(other_text_queue, {QStringLiteral("另一个旧名"), QStringLiteral("另一个旧名二")});
    server.stop();
    // With the server down, this leaves one search under the new kind of name for the second
    // database. Three queues are waiting now.
    const Outcome for_other_server =
        run({QStringLiteral("--collect"), write_file(QStringLiteral("other.txt"), "另一台\n"),
             QStringLiteral("--history-server"), server.conninfo(other_database)});
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    EXPECT_TRUE(for_other_server.messages.contains(QStringLiteral("1 次搜索暂存在本机")))
        << for_other_server.messages.toStdString();

    const QStringList collect{QStringLiteral("--collect"), write_file(QStringLiteral("next.txt"), "加盟\n")};
    // Sends the recognised queue and its own keyword, which makes the two rows expected below.
    const Outcome next = run(collect + QStringList{QStringLiteral("--history-server"), conninfo});
    EXPECT_EQ(next.exit_code, 0) << next.messages.toStdString();
    // A batch goes to the server in keyword order: what arrives is compared as a set.
    const auto sorted = [](QStringList keywords) {
        keywords.sort();
        return keywords;
    };
    EXPECT_EQ(sorted(server.sql(database, QStringLiteral("SELECT keyword FROM searches"))),
              sorted({QStringLiteral("旧名的队列"), QStringLiteral("加盟")}));
    // Which server the queue named after another text is for, nobody knows: it is named by its file.
    const QString said = QStringLiteral("另有 3 次搜索暂存在本机，等待发往另一个团队服务器（");
    EXPECT_TRUE(next.messages.contains(said)) << next.messages.toStdString();
    EXPECT_TRUE(next.messages.contains(QDir::toNativeSeparators(other_text_queue))) << next.messages.toStdString();
    EXPECT_TRUE(next.messages.contains(history::server_name(server.conninfo(other_database))))
        << next.messages.toStdString();

    // Given the other text, the program finds the queue named after it and sends its two searches,
    // with 加盟 once more as this run's own.
    EXPECT_EQ(run(collect + QStringList{QStringLiteral("--history-server"), by_other_text}).exit_code, 0);
    EXPECT_EQ(run(collect + QStringList{QStringLiteral("--history-server"), server.conninfo(other_database)}).exit_code,
              0);
    // 加盟 stands twice because two runs to this database searched it. The sorted lists are compared
    // with their repeated entries, so a search sent twice would be noticed.
    EXPECT_EQ(sorted(server.sql(database, QStringLiteral("SELECT keyword FROM searches"))),
              sorted({QStringLiteral("旧名的队列"), QStringLiteral("加盟"), QStringLiteral("另一个旧名"),
                      QStringLiteral("另一个旧名二"), QStringLiteral("加盟")}));
    // The search that waited for the second database, and the one of the last run: neither went to
    // the first.
    EXPECT_EQ(sorted(server.sql(other_database, QStringLiteral("SELECT keyword FROM searches"))),
              sorted({QStringLiteral("另一台"), QStringLiteral("加盟")}));
}

#ifndef _WIN32
// What a run found is written before it waits for its searches to be recorded, which a server slow to answer holds
// up: a console closed or a log-off on Windows ends the program a few seconds after asking it to stop.
// The report too, which names the server as messages do.
TEST_F(CommandLineTest, TheOutputIsWrittenBeforeTheRunWaitsForTheServerToTakeItsSearches) {
    PostgresServer& server = test_server();
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    const QString database = server.new_database();
    const QString out = folder.filePath(QStringLiteral("结果.csv"));
    const QString report = folder.filePath(QStringLiteral("报告.html"));
    // The long timeout keeps the child waiting while connections are held up; with a short one it
    // could give up and end before the test looks.
    const QString conninfo = server.conninfo(database) + QStringLiteral(" connect_timeout=600");
    // The delay leaves time between the first request and the end of the search, in which the
    // connections can be held.
    stub.delay_replies(std::chrono::milliseconds(300));
    QProcess child;
    start(child, {QStringLiteral("--collect"), write_file(QStringLiteral("one.txt"), "创业\n"),
                  QStringLiteral("--pause"), QStringLiteral("0"), QStringLiteral("--out"), out,
                  QStringLiteral("--report"), report, QStringLiteral("--history-server"), conninfo});
    // Searching, the run has read what it needs of the server; from now on the server takes no new connection, so
    // sending the search waits until it does.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !stub.requests().empty(); }, patience_ms));
    server.hold_new_connections();
    const bool written =
        QTest::qWaitFor([&] { return QFileInfo::exists(out) && QFileInfo::exists(report); }, patience_ms);
    // Read while the server still holds connections: the files exist and the child has not ended,
    // so it must have written them before it was done recording.
    const bool still_recording = child.state() == QProcess::Running;
    // Let in before the results are checked. The child can then end, and the server is usable
    // again for the query below.
    server.let_connections_in();
    const Outcome outcome = finish(child);
    EXPECT_TRUE(written);
    EXPECT_TRUE(still_recording);
    EXPECT_EQ(outcome.exit_code, 0) << outcome.messages.toStdString();
    EXPECT_EQ(file_bytes(out), csv_header + csv_row("创业"));
    // The report shows the server's name as made by server_name() and not the connection string as
    // typed.
    EXPECT_TRUE(report_texts(report, QStringLiteral("dd"))
                    .contains(QStringLiteral("团队服务器“%1”").arg(history::server_name(conninfo))));
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT keyword FROM searches")),
              QStringList{QStringLiteral("创业")});
}

// A mining run with the team's server is kept in the person's own file: stopped part way, the same command goes on
// with it, and the server gets each keyword's search once.
TEST_F(CommandLineTest, AMiningRunWithTheServerStoppedPartWayIsResumedByTheSameCommand) {
    PostgresServer& server = test_server();
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    const QString database = server.new_database();
    // No depth and no limit are given, so the whole run has five keywords, as the list below
    // shows.
    const QStringList mine{QStringLiteral("--mine"),           QStringLiteral("创业"),
                           QStringLiteral("--pause"),          QStringLiteral("0"),
                           QStringLiteral("--history-server"), server.conninfo(database)};
    // Slow replies make it possible to stop the child in the middle; the later runs set the delay
    // back to 0.
    stub.delay_replies(std::chrono::milliseconds(300));
    QProcess child;
    start(child, mine);
    // Two keywords searched, the third under way.
    ASSERT_TRUE(QTest::qWaitFor([this] { return statistics_requests() >= 3; }, patience_ms));
    child.terminate();
    const Outcome stopped = finish(child);
    EXPECT_EQ(stopped.exit_code, 130) << stopped.messages.toStdString();
    // The third search was cut off and does not count, so two are reported as collected.
    EXPECT_TRUE(stopped.messages.contains(QStringLiteral("已中断：采集 2 个关键字"))) << stopped.messages.toStdString();

    stub.delay_replies(std::chrono::milliseconds(0));
    // The command is exactly the same, which is how the program knows the run it should go on
    // with.
    const Outcome resumed = run(mine);
    EXPECT_EQ(resumed.exit_code, 0) << resumed.messages.toStdString();
    // The two done and three to go make up the five, so the keyword that was cut off is back among
    // those to be searched.
    EXPECT_TRUE(resumed.messages.contains(QStringLiteral("继续上次未完成的挖掘：已采集 2 个关键字，还有 3 个待采集")))
        << resumed.messages.toStdString();
    const QStringList run_keywords{QStringLiteral("创业"), QStringLiteral("创业项目"), QStringLiteral("大学生创业"),
                                   QStringLiteral("创业加盟"), QStringLiteral("网上创业")};
    // The output holds the whole run, the keywords found before the stop included.
    const QList<QByteArray> lines = resumed.output.split('\n');
    ASSERT_GE(lines.size(), 6);
    for (int i = 0; i < run_keywords.size(); ++i)
        EXPECT_TRUE(QString::fromUtf8(lines[i + 1]).startsWith(run_keywords[i] + u',')) << lines[i + 1].toStdString();
    // Each once; what waited is sent as one batch, in keyword order, so the order of arrival is not the run's.
    QStringList arrived = server.sql(database, QStringLiteral("SELECT keyword FROM searches"));
    QStringList searched = run_keywords;
    arrived.sort();
    searched.sort();
    EXPECT_EQ(arrived, searched);
    // The run ended by itself: the same command begins a new one.
    const Outcome again = run(mine);
    EXPECT_FALSE(again.messages.contains(QStringLiteral("继续上次"))) << again.messages.toStdString();
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT count(*) FROM searches")), QStringList{QStringLiteral("10")});
    // Nothing of the run in the history file.
    EXPECT_FALSE(QFileInfo::exists(history_path));
}

// The server stops in the middle of a mining run: the run ends well, its searches wait in the local queue and say
// so, and the next run to the server sends them, each once.
TEST_F(CommandLineTest, AServerStoppedInTheMiddleOfAMiningRunLosesNothing) {
    PostgresServer& server = test_server();
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    const QString database = server.new_database();
    // Used by the interrupted run and by the next one, so both reach the same queue.
    const QStringList to_server{QStringLiteral("--pause"), QStringLiteral("0"), QStringLiteral("--history-server"),
                                server.conninfo(database)};
    stub.delay_replies(std::chrono::milliseconds(300));
    QProcess child;
    start(child, QStringList{QStringLiteral("--mine"), QStringLiteral("创业")} + to_server);
    // By the second statistics request the first keyword is finished, so the server goes away in
    // the middle of the run and not before it.
    ASSERT_TRUE(QTest::qWaitFor([this] { return statistics_requests() >= 2; }, patience_ms));
    server.stop();
    const Outcome mined = finish(child);
    ASSERT_TRUE(server.start()) << server.error().toStdString();
    // The run goes on without the server to its end and counts as a success, because what it found
    // is kept.
    EXPECT_EQ(mined.exit_code, 0) << mined.messages.toStdString();
    EXPECT_TRUE(mined.messages.contains(QStringLiteral("无法连接"))) << mined.messages.toStdString();
    // The message is checked without its number: how many searches had reached the server before
    // it stopped depends on timing.
    EXPECT_TRUE(mined.messages.contains(QStringLiteral("次搜索暂存在本机"))) << mined.messages.toStdString();

    stub.delay_replies(std::chrono::milliseconds(0));
    // Any later run to the same server will do; its own keyword is the sixth one expected.
    const Outcome next =
        run(QStringList{QStringLiteral("--collect"), write_file(QStringLiteral("later.txt"), "加盟\n")} + to_server);
    EXPECT_EQ(next.exit_code, 0) << next.messages.toStdString();
    // Each once; a batch goes in keyword order.
    QStringList arrived = server.sql(database, QStringLiteral("SELECT keyword FROM searches"));
    arrived.sort();
    QStringList expected{QStringLiteral("创业"),     QStringLiteral("创业项目"), QStringLiteral("大学生创业"),
                         QStringLiteral("创业加盟"), QStringLiteral("网上创业"), QStringLiteral("加盟")};
    expected.sort();
    // Five keywords from the mining run and one from the collection. Since the lists are compared
    // whole, a search lost and one sent twice would both fail here.
    EXPECT_EQ(arrived, expected);
}
#endif

// A collection whose history lacks searches ends with 4, so that a scheduler hears of it; searches waiting for a
// server that refused them are such a failure too, while those waiting for one that is away are not (above).
TEST_F(CommandLineTest, SearchesTheHistoryLacksEndWithExitCodeFour) {
    PostgresServer& server = test_server();
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    const QString database = server.new_database();
    {
        // Opening the store makes the tables, so there is a version to change in the next step.
        history::Store store(history::Server{server.conninfo(database), {}, {}, {}});
        ASSERT_TRUE(store.open());
    }
    // A version this program does not know: the server can be reached but is refused, which a
    // later attempt would not cure. That is why it ends in failure, unlike a server that is down.
    server.sql(database, QStringLiteral("UPDATE schema_version SET version = 99"));
    struct Case {
        const char* what;
        QStringList arguments;
        QString said;
        bool folder_blocked;
    };
    const QStringList refused{QStringLiteral("--history-server"), server.conninfo(database)};
    // The order matters: the first case needs a usable data folder for its queue, and that run
    // makes the folder into which the later cases put their blocking file.
    const Case cases[] = {
        {"a server that refuses", QStringList{QStringLiteral("--collect"), keyword_file} + refused,
         QStringLiteral("2 次搜索暂存在本机"), false},
        {"a file that cannot be made, collecting",
         {QStringLiteral("--collect"), keyword_file},
         QStringLiteral("2 次搜索没有写入历史记录"),
         true},
        {"a file that cannot be made, mining",
         {QStringLiteral("--mine"), QStringLiteral("创业"), QStringLiteral("--limit"), QStringLiteral("1")},
         QStringLiteral("1 次搜索没有写入历史记录"),
         true},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.what);
        // A file where the history's folder should be.
        if (tried.folder_blocked && !QFileInfo(data_home + QStringLiteral("/keyword_scout")).isFile()) {
            // The first case left a folder of this name, so it is removed before a file can take
            // its place. The check above keeps the third case from repeating this, since the file
            // is there by then.
            QDir(data_home + QStringLiteral("/keyword_scout")).removeRecursively();
            write_file(QStringLiteral("data/keyword_scout"), "not a folder");
        }
        const Outcome outcome = run(tried.arguments + QStringList{QStringLiteral("--pause"), QStringLiteral("0")});
        // The same code for a refused server and for a file that cannot be made, in collecting and
        // in mining.
        EXPECT_EQ(outcome.exit_code, 4) << outcome.messages.toStdString();
        EXPECT_TRUE(outcome.messages.contains(tried.said)) << outcome.messages.toStdString();
        // The output is written all the same.
        EXPECT_TRUE(outcome.output.startsWith(csv_header.left(12))) << outcome.output.toStdString();
    }
}

// A person's history file copied to the server once: a second import adds nothing, and a file or server that
// cannot be used ends the program with its own code.
TEST_F(CommandLineTest, ImportHistoryCopiesTheFileToTheServerOnce) {
    PostgresServer& server = test_server();
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    const QString database = server.new_database();
    const QString file = folder.filePath(QStringLiteral("mine.sqlite"));
    {
        // The block closes the file before the child opens it for the import.
        history::Store store(file);
        ASSERT_TRUE(store.open());
        search::Findings found;
        found.keyword = QStringLiteral("创业");
        found.total = QStringLiteral("100");
        found.biz = QStringLiteral("50");
        found.verdict = QStringLiteral("蕴含商机");
        // Three searches of one keyword on 10, 11 and 12 January at nine, and a watch begun on the
        // 1st at eight, so that the dates as well as the number can be checked afterwards.
        for (int day = 0; day < 3; ++day)
            ASSERT_TRUE(store.append(found, QDateTime(QDate(2025, 1, 10 + day), QTime(9, 0), Qt::UTC)));
        ASSERT_TRUE(store.watch(QStringLiteral("创业"), QDateTime(QDate(2025, 1, 1), QTime(8, 0), Qt::UTC)));
    }
    const QStringList to_server{QStringLiteral("--history-server"), server.conninfo(database)};
    const Outcome first = run(QStringList{QStringLiteral("--import-history"), file} + to_server);
    EXPECT_EQ(first.exit_code, 0) << first.messages.toStdString();
    // The message tells how many were read and how many were new; only the second number changes
    // when the import is repeated.
    EXPECT_TRUE(first.messages.contains(QStringLiteral("导入完成：读取 3 条搜索记录，服务器上新增 3 条")))
        << first.messages.toStdString();
    const Outcome second = run(QStringList{QStringLiteral("--import-history"), file} + to_server);
    EXPECT_EQ(second.exit_code, 0) << second.messages.toStdString();
    EXPECT_TRUE(second.messages.contains(QStringLiteral("服务器上新增 0 条"))) << second.messages.toStdString();
    // The times arrive unchanged, in milliseconds since 1970: 1736499600000 is 10 January 2025 at
    // 09:00 UTC, and the next two are 86400000 more each. Three rows after two imports show that
    // nothing was doubled.
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT searched_at FROM searches ORDER BY searched_at")),
              QStringList(
                  {QStringLiteral("1736499600000"), QStringLiteral("1736586000000"), QStringLiteral("1736672400000")}));
    // The watched keyword comes along with the day it has been watched since, 1 January at 08:00
    // UTC, and not with the time of the import.
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT keyword, since FROM watched")),
              QStringList{QStringLiteral("创业|1735718400000")});

    // The exit codes tell the person's mistake from trouble with the server: a missing file or
    // option gives 2, and a server that cannot be reached gives 4.
    struct Case {
        const char* what;
        QStringList arguments;
        int exit_code;
        QString said;
    };
    const Case cases[] = {
        {"no file",
         QStringList{QStringLiteral("--import-history"), folder.filePath(QStringLiteral("none.sqlite"))} + to_server, 2,
         QStringLiteral("文件不存在")},
        {"a server away",
         {QStringLiteral("--import-history"), file, QStringLiteral("--history-server"),
          QStringLiteral("host=127.0.0.1 port=1 dbname=x user=scout")},
         4,
         QStringLiteral("无法连接")},
        {"no server",
         {QStringLiteral("--import-history"), file},
         2,
         QStringLiteral("--import-history 须与 --history-server 一起使用")},
    };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.what);
        const Outcome outcome = run(tried.arguments);
        EXPECT_EQ(outcome.exit_code, tried.exit_code) << outcome.messages.toStdString();
        EXPECT_TRUE(outcome.messages.contains(tried.said)) << outcome.messages.toStdString();
    }
}

} // namespace

namespace {

// The window's choice holds for the command line too, unless a run says otherwise for itself.
TEST_F(CommandLineTest, ARunRecordsWhereTheWindowKeepsItsHistoryUnlessItSaysTheFileForItself) {
    PostgresServer& server = test_server();
    ASSERT_TRUE(server.running()) << server.error().toStdString();
    const QString database = server.new_database();
    {
        // Written where the child will look for the window's settings, under the configuration
        // folder that start() passes on. The block matters: the settings object writes its values
        // out at the latest when it is destroyed, which is before the child starts.
        QSettings chosen(config_home + QStringLiteral("/keyword_scout/keyword_scout.conf"), QSettings::IniFormat);
        chosen.setValue(QStringLiteral("history/where"), QStringLiteral("server"));
        chosen.setValue(QStringLiteral("history/server"), server.conninfo(database));
        chosen.setValue(QStringLiteral("history/user_name"), QStringLiteral("王小明"));
    }
    // No option says where to record, so the settings decide and the keyword goes to the server.
    const Outcome on_server = run({QStringLiteral("--watch"), QStringLiteral("创业")});
    EXPECT_EQ(on_server.exit_code, 0) << on_server.messages.toStdString();
    // The option overrides the settings for this run alone; they still name the server.
    const Outcome in_file = run({QStringLiteral("--watch"), QStringLiteral("加盟"), QStringLiteral("--local-history")});
    EXPECT_EQ(in_file.exit_code, 0) << in_file.messages.toStdString();

    // One row, under the name from the settings. The keyword of the second run is not here.
    EXPECT_EQ(server.sql(database, QStringLiteral("SELECT keyword, user_name FROM watched")),
              QStringList{QStringLiteral("创业|王小明")});
    history::Store file(history_path);
    ASSERT_TRUE(file.open());
    const history::ReadResult<QStringList> watched_in_file = file.watched_keywords();
    ASSERT_TRUE(watched_in_file.ok());
    // The file holds the second keyword and not the first, so neither run wrote to both places.
    EXPECT_EQ(watched_in_file.rows(), QStringList{QStringLiteral("加盟")});
}

} // namespace
