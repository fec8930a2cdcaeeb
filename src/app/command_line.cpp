/*
 * Reads the program's arguments in one pass from left to right, filling a CommandLine as it goes,
 * and then checks the whole for what no single argument can show: options that don't belong to the
 * mode, missing keywords, history choices that contradict each other. A bare word's meaning
 * depends on what came before it, so two flags carry that from one argument to the next. The first
 * error ends the pass and is the one returned, in place of the command. The tables at the top
 * decide which words are modes and which options go with them; the help text at the end is kept by
 * hand beside them.
 */
#include "app/command_line.h"

#include "store/team_server.h"
#include "trends/comparison.h"
#include "values/mining_run.h"

#include <algorithm>
#include <map>

namespace app {

namespace {

using Mode = CommandLine::Mode;

const std::map<QString, Mode> modes{
    {QStringLiteral("--help"), Mode::help},
    {QStringLiteral("-h"), Mode::help},
    {QStringLiteral("--version"), Mode::version},
    {QStringLiteral("--collect"), Mode::collect},
    {QStringLiteral("--mine"), Mode::mine},
    {QStringLiteral("--watch"), Mode::watch},
    {QStringLiteral("--unwatch"), Mode::unwatch},
    {QStringLiteral("--watched"), Mode::watched},
    {QStringLiteral("--import-history"), Mode::import_history},
    {QStringLiteral("--compare"), Mode::compare},
};

// The options each mode takes besides its own.
const QString history_server = QStringLiteral("--history-server");
const QString local_history = QStringLiteral("--local-history");

// A mode without an entry, such as help or version, accepts no further option. The table must stay
// below history_server and local_history: globals of one source file are initialized from top to
// bottom, and the lists copy those two strings.
const std::map<Mode, QStringList> options_of{
    {Mode::collect,
     {QStringLiteral("--out"), QStringLiteral("--report"), QStringLiteral("--pause"), QStringLiteral("--no-history"),
      QStringLiteral("--exclude"), history_server, local_history}},
    {Mode::mine,
     {QStringLiteral("--depth"), QStringLiteral("--limit"), QStringLiteral("--out"), QStringLiteral("--report"),
      QStringLiteral("--pause"), QStringLiteral("--no-history"), QStringLiteral("--exclude"), history_server,
      local_history}},
    {Mode::watch, {history_server, local_history}},
    {Mode::unwatch, {history_server, local_history}},
    {Mode::watched,
     {QStringLiteral("--out"), QStringLiteral("--report"), QStringLiteral("--pause"), history_server, local_history}},
    {Mode::import_history, {history_server}},
    {Mode::compare,
     {QStringLiteral("--out"), QStringLiteral("--days"), QStringLiteral("--measure"), QStringLiteral("--indexed"),
      QStringLiteral("--log"), history_server, local_history}},
};

// The measures of --measure.
const std::map<QString, trends::Measure> measures{{QStringLiteral("total"), trends::Measure::total},
                                                  {QStringLiteral("biz"), trends::Measure::biz},
                                                  {QStringLiteral("share"), trends::Measure::share}};

// What --compare writes, by the suffix of --out.
const QStringList comparison_suffixes{QStringLiteral(".png"), QStringLiteral(".svg"), QStringLiteral(".csv"),
                                      QStringLiteral(".xlsx"), QStringLiteral(".html")};

// A single dash does not make an option, -h apart: "-5" is a bare word or a value. A keyword that
// begins with "--" can therefore not be given.
bool is_option(const QString& argument) {
    return argument.startsWith(QStringLiteral("--")) || argument == QStringLiteral("-h");
}

// Both bounds are allowed. toInt() clears ok for an empty text, for "2.5" and for a number too
// large for int, so these come back as nothing, just like a number out of range.
std::optional<int> whole_number(const QString& text, int lowest, int highest) {
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok && number >= lowest && number <= highest ? std::optional(number) : std::nullopt;
}

// The typed value is filled in last: a "%1" inside it would otherwise be taken for a place marker
// by the next arg().
QString range_error(const QString& option, const QString& value, int lowest, int highest) {
    return QStringLiteral("%1 应为 %2 到 %3 之间的整数，而不是“%4”").arg(option).arg(lowest).arg(highest).arg(value);
}

// Serves one parse: the position, the flags and the error are not reset, so each command line
// needs a new Parser.
class Parser {
public:
    // Keeps a reference, not a copy: the list has to outlive the parser.
    explicit Parser(const QStringList& arguments) : arguments_(arguments) {}

    ParsedCommandLine parse() {
        // next_ already points past the argument when take() sees it, so an option that needs a
        // value finds it at next_ and moves on from there.
        while (error_.isEmpty() && next_ < arguments_.size())
            take(arguments_[next_++]);
        // Runs only after a pass without errors, since a command read halfway would bring up
        // misleading complaints.
        if (error_.isEmpty())
            check_complete();
        if (!error_.isEmpty())
            return {std::nullopt, error_};
        return {command_, QString()};
    }

private:
    void take(const QString& argument) {
        if (!is_option(argument))
            return take_bare(argument);
        // Modes don't go through given(), so given_ holds just the other options, which
        // check_complete() compares with options_of. Options may stand before their mode: "--out
        // a.csv --collect k.txt" is accepted.
        if (const auto mode = modes.find(argument); mode != modes.end())
            return take_mode(argument, mode->second);
        if (argument == QStringLiteral("--no-history")) {
            command_.no_history = true;
            return given(argument);
        }
        // given() comes first because it clears takes_excluded_; the other way round, the words
        // after --exclude would be refused as surplus.
        if (argument == QStringLiteral("--exclude")) {
            given(argument);
            takes_excluded_ = true;
            return;
        }
        // A single-value option given twice keeps its last value, while the words of several
        // --exclude add up.
        if (argument == QStringLiteral("--indexed"))
            command_.comparison_options.scale = trends::Scale::indexed;
        else if (argument == QStringLiteral("--log"))
            command_.comparison_options.log_axis = true;
        else if (argument == QStringLiteral("--measure"))
            set_measure(argument, value_of(argument));
        else if (argument == local_history)
            command_.local_history = true;
        else if (argument == history_server)
            command_.history_server = value_of(argument);
        else if (argument == QStringLiteral("--out"))
            command_.out = value_of(argument);
        else if (argument == QStringLiteral("--report"))
            command_.report = value_of(argument);
        else if (argument == QStringLiteral("--pause"))
            set_number(argument, 0, collect::longest_pause_seconds,
                       [this](int seconds) { command_.pause_milliseconds = seconds * 1000; });
        else if (argument == QStringLiteral("--depth"))
            set_number(argument, 1, collect::deepest_mining_level, [this](int depth) { command_.depth = depth; });
        else if (argument == QStringLiteral("--days"))
            set_number(argument, 1, trends::most_days,
                       [this](int days) { command_.comparison_options.range = trends::DayRange::last(days); });
        else if (argument == QStringLiteral("--limit"))
            set_number(argument, 1, collect::largest_keyword_limit, [this](int limit) { command_.limit = limit; });
        else
            return fail(QStringLiteral("未知的参数“%1”").arg(argument));
        // Reached also when a value was missing or wrong; that does no harm, as the recorded error
        // ends the loop in parse().
        given(argument);
    }

    // A keyword is taken trimmed, as the dialogs take a line; a blank one is counted, not taken.
    void take_bare(const QString& argument) {
        // At most one of the two flags is set at a time, so a word goes into one list only. Blank
        // excluded words are dropped without being counted.
        if (takes_excluded_) {
            if (!argument.trimmed().isEmpty())
                command_.excluded_words.append(argument.trimmed());
            return;
        }
        // With neither list open the word belongs to nothing, like "b" in "--out a.csv b".
        if (!takes_keywords_)
            return fail(QStringLiteral("多余的参数“%1”").arg(argument));
        if (argument.trimmed().isEmpty())
            ++command_.blank_keywords;
        else
            command_.keywords.append(argument.trimmed());
    }

    // A second mode is refused, even the same one again: "--watch a --watch b" fails. Opening a
    // mode also closes a list of excluded words, so in "--exclude a --mine b" the word b is a
    // keyword.
    void take_mode(const QString& option, Mode mode) {
        if (!mode_option_.isEmpty())
            return fail(QStringLiteral("%1 与 %2 不能同时使用").arg(mode_option_, option));
        mode_option_ = option;
        command_.mode = mode;
        takes_excluded_ = false;
        takes_keywords_ = mode == Mode::mine || mode == Mode::watch || mode == Mode::unwatch;
        if (mode == Mode::collect)
            command_.keyword_file = value_of(option);
        if (mode == Mode::import_history)
            command_.history_file = value_of(option);
        if (mode == Mode::compare)
            command_.comparison = value_of(option);
    }

    // Options end the keywords of --mine, --watch and --unwatch.
    void given(const QString& option) {
        // Any option closes both lists: in "--mine a --depth 3 b" the b is refused, not mined.
        takes_keywords_ = false;
        takes_excluded_ = false;
        given_.append(option);
    }

    // Takes the next argument as the value, unless it looks like an option: "--out --report
    // r.html" is told that --out lacks its file name, instead of writing to a file called
    // "--report". On failure the empty string returned means nothing, since the error is already
    // recorded.
    QString value_of(const QString& option) {
        if (next_ >= arguments_.size() || is_option(arguments_[next_])) {
            fail(QStringLiteral("%1 后面缺少%2")
                     .arg(option, option == QStringLiteral("--collect")          ? QStringLiteral("关键字文件")
                                  : option == QStringLiteral("--import-history") ? QStringLiteral("历史记录文件")
                                  : option == QStringLiteral("--compare") ? QStringLiteral("要对比的关键字")
                                  : option == QStringLiteral("--measure") ? QStringLiteral("指标")
                                  : option == history_server ? QStringLiteral("服务器的连接字符串")
                                                             : QStringLiteral("文件名")));
            return {};
        }
        return arguments_[next_++];
    }

    void set_measure(const QString& option, const QString& value) {
        if (const auto measure = measures.find(value); measure != measures.end())
            command_.comparison_options.measure = measure->second;
        else if (error_.isEmpty())
            fail(
                QStringLiteral("%1 应为 total（昨日查询数量）、biz（明确需求数量）或 share（明确需求占比），而不是“%2”")
                    .arg(option, value));
    }

    // Unlike value_of(), takes the next argument even if it is an option: "--depth --out" gets the
    // range message quoting "--out". `set` is called only with a number in range, so otherwise the
    // default stays.
    template <typename Set> void set_number(const QString& option, int lowest, int highest, Set set) {
        if (next_ >= arguments_.size())
            return fail(QStringLiteral("%1 后面缺少一个数").arg(option));
        const QString value = arguments_[next_++];
        if (const std::optional<int> number = whole_number(value, lowest, highest))
            set(*number);
        else
            fail(range_error(option, value, lowest, highest));
    }

    void check_complete() {
        // Comes before the loop below, whose message names the mode option, and that is empty when
        // no mode was given.
        if (command_.mode == Mode::window && !given_.isEmpty())
            return fail(QStringLiteral("%1 须与 --collect、--mine 或 --watched 一起使用").arg(given_.front()));
        const QStringList allowed = options_of.count(command_.mode) ? options_of.at(command_.mode) : QStringList{};
        for (const QString& option : given_)
            if (!allowed.contains(option))
                return fail(QStringLiteral("%1 不能与 %2 一起使用").arg(option, mode_option_));
        const bool needs_keywords =
            command_.mode == Mode::mine || command_.mode == Mode::watch || command_.mode == Mode::unwatch;
        // Also catches keywords that were all blank, as those were counted but not added.
        if (needs_keywords && command_.keywords.isEmpty())
            return fail(QStringLiteral("%1 后面缺少关键字").arg(mode_option_));
        if (given_.contains(QStringLiteral("--exclude")) && command_.excluded_words.isEmpty())
            return fail(QStringLiteral("--exclude 后面缺少排除词"));
        // No return follows: the checks below still run, but fail() keeps an earlier message.
        if (command_.mode == Mode::compare)
            check_comparison();
        // Asked of given_ and not of the string, so that an empty connection string still counts
        // as given and reaches conninfo_problem().
        const bool to_server = given_.contains(history_server);
        const bool to_file = given_.contains(local_history);
        if (command_.mode == Mode::import_history && !to_server)
            return fail(QStringLiteral("--import-history 须与 --history-server 一起使用：历史记录导入到哪台服务器"));
        if (to_server && to_file)
            return fail(QStringLiteral("%1 与 %2 不能同时使用").arg(history_server, local_history));
        if ((to_server || to_file) && command_.no_history)
            return fail(
                QStringLiteral("%1 与 --no-history 不能同时使用").arg(to_server ? history_server : local_history));
        if (to_server)
            if (const std::optional<QString> problem = history::conninfo_problem(command_.history_server))
                fail(QStringLiteral("%1：%2").arg(history_server, *problem));
    }

    void check_comparison() {
        if (trends::parse_comparison(command_.comparison).series.empty())
            return fail(QStringLiteral("--compare 后面缺少要对比的关键字（例如 \"创业, 加盟+连锁\"）"));
        // Also what makes --out required here: without it command_.out is empty and no suffix
        // matches. Case is ignored, so "Trend.PNG" passes.
        const bool known_suffix =
            std::any_of(comparison_suffixes.begin(), comparison_suffixes.end(),
                        [this](const QString& suffix) { return command_.out.endsWith(suffix, Qt::CaseInsensitive); });
        if (!known_suffix)
            fail(QStringLiteral("--compare 须与 --out FILE 一起使用，FILE 以 .png、.svg、.csv、.xlsx 或 .html 结尾"));
    }

    // Keeps the first error only, so callers may go on after a failure without hiding its cause.
    void fail(const QString& error) {
        if (error_.isEmpty())
            error_ = error;
    }

    const QStringList& arguments_;
    // Index of the next argument not yet read.
    qsizetype next_ = 0;
    CommandLine command_;
    // The mode as typed ("-h" or "--help"), for messages; empty until a mode is given, which is
    // how take_mode() notices a second one.
    QString mode_option_;
    // In the order typed, repeats included.
    QStringList given_;
    bool takes_keywords_ = false;
    bool takes_excluded_ = false;
    // Empty means no error, so a message passed to fail() must have text.
    QString error_;
};

} // namespace

ParsedCommandLine parse_command_line(const QStringList& arguments) {
    return Parser(arguments).parse();
}

// The ranges, defaults and exit codes are written out as plain text. The parser takes its limits
// from constants in collect and trends and its options from the tables above, so a change there
// has to be repeated here.
QString usage_text() {
    return QStringLiteral(
        "用法：\n"
        "  keyword_scout --collect FILE [--out FILE.csv] [--report FILE.html] [--pause SECONDS] [--no-history]\n"
        "                [--exclude WORD...]\n"
        "  keyword_scout --mine KEYWORD... [--depth N] [--limit N] [--out FILE.csv] [--report FILE.html]\n"
        "                [--pause SECONDS] [--no-history] [--exclude WORD...]\n"
        "  keyword_scout --watch KEYWORD...      keyword_scout --unwatch KEYWORD...\n"
        "  keyword_scout --watched [--out FILE.csv] [--report FILE.html] [--pause SECONDS]\n"
        "  keyword_scout --import-history FILE --history-server CONNINFO\n"
        "  keyword_scout --compare \"KEYWORD, KEYWORD+KEYWORD...\" --out FILE.png|.svg|.csv|.xlsx|.html\n"
        "                [--days N] [--measure total|biz|share] [--indexed] [--log]\n"
        "  --collect、--mine、--watch、--unwatch、--watched 和 --compare 都可以加上 --history-server CONNINFO 或\n"
        "  --local-history\n"
        "  keyword_scout --help      keyword_scout --version\n"
        "\n"
        "不带参数启动时打开程序窗口。\n"
        "\n"
        "  --collect FILE      采集关键字文件（TXT 或 CSV，UTF-8、UTF-16 或 GB18030）中的每个关键字\n"
        "  --mine KEYWORD...   从这些关键字出发挖掘长尾关键字\n"
        "      --depth N       挖掘的层数，1 到 5，默认 2\n"
        "      --limit N       最多采集的关键字个数，默认 300\n"
        "  --watch KEYWORD...  关注这些关键字\n"
        "  --unwatch KEYWORD...  取消关注这些关键字\n"
        "  --watched           采集今天还没有采集过的关注的关键字（供计划任务每天运行）\n"
        "  --import-history FILE  把本机的历史记录文件（搜索记录和关注的关键字）导入团队服务器；再次导入不会重复\n"
        "  --compare \"创业, 加盟+连锁\"  只读历史记录、不搜索，画出这些关键字每天的趋势对比：逗号分开\n"
        "                      各条线（最多 10 条），加号把同义词加在一起；--out 以 .png 或 .svg 结尾时写出图，以\n"
        "                      .csv 或 .xlsx 结尾时写出图背后的表（每条线一列，每天一行；没有记录的一天留空），以\n"
        "                      .html 结尾时写出含图和表的报告\n"
        "      --days N        只画最近 N 天（截至有记录的最后一天），默认全部\n"
        "      --measure total|biz|share  指标：昨日查询数量（默认）、明确需求数量或明确需求占比\n"
        "      --indexed       画指数：每条线有数值的第一天为 100\n"
        "      --log           对数坐标\n"
        "  --out FILE.csv      把结果写入这个 CSV 文件（文件名以 .xlsx 结尾时写入 Excel 文件）；不给出时写到标准输出\n"
        "  --report FILE.html  结果写入 --out "
        "之后，再把这次采集的报告写成一个网页文件：关键字的数字、汇总、需求地图和\n"
        "                      采集说明，不依赖任何其他文件，可以离线打开、打印或发给客户\n"
        "  --pause SECONDS     每个关键字之间暂停的秒数，默认 2\n"
        "  --no-history        不向历史记录写入任何内容\n"
        "  --exclude WORD...   排除词：含有其中任何一个的关键字既不搜索，也不由它继续挖掘\n"
        "  --history-server CONNINFO  本次运行把历史记录在团队的 PostgreSQL 服务器上，CONNINFO 是 libpq 的\n"
        "                      连接字符串（\"host=… port=… dbname=… user=… sslmode=…\"）或 \"service=…\"；\n"
        "                      密码不写在这里，而是写进密码文件（~/.pgpass，Windows 上是\n"
        "                      %APPDATA%\\postgresql\\pgpass.conf）\n"
        "  --local-history     本次运行把历史记录在本机的历史记录文件中，不论窗口的设置\n"
        "                      （两者都不给出时，历史记在窗口“设置…”中选择的地方）\n"
        "  --help              显示本说明\n"
        "  --version           显示版本\n"
        "\n"
        "进度逐行写到标准错误输出，结束时给出汇总。\n"
        "退出码：0 完成（服务对部分关键字没有数据时也是 0）；2 参数有误，或关键字文件、要导入的历史记录文件无法读取，"
        "此时不搜索也不写入任何内容；3 结果文件或报告无法写入，不留下不完整的文件；4 需要历史记录"
        "（--watch、--unwatch、--watched、--"
        "compare）但无法打开或读取它，或有搜索没能记入历史记录（暂存在本机、等待团队服务器的"
        "不算），或 --import-history 无法写入服务器；5 部分关键字无法搜索"
        "（服务无法访问、回复中断或 HTTP 错误）；130 被 Ctrl+C 或结束请求中断，已找到的结果照常写出。\n");
}

} // namespace app
