#pragma once

#include "trends/comparison.h"
#include "values/mining_run.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace app {

// What the program was asked to do on its command line; no arguments at all open the window.
struct CommandLine {
    enum class Mode { window, help, version, collect, mine, watch, unwatch, watched, import_history, compare };

    Mode mode = Mode::window;
    QString keyword_file;   // --collect
    QString history_file;   // --import-history: the history file copied to the team's server
    QString comparison;     // --compare: the series, as 趋势对比's 对比 takes them ("创业, 加盟+连锁")
    QStringList keywords;   // the seeds of --mine, the keywords of --watch and --unwatch, trimmed
    int blank_keywords = 0; // of those, given blank and left out
    QString out;            // the CSV file; empty for standard output (--compare: the picture or table, required)
    QString report;         // --report: the HTML report of what the run collected; empty for none
    int pause_milliseconds = collect::MiningSettings{}.pause_milliseconds; // between two searches, as in the dialogs
    int depth = collect::MiningSettings{}.depth;                           // --mine
    int limit = collect::MiningSettings{}.keyword_limit;                   // --mine
    bool no_history = false;
    QString history_server;     // --history-server: the team's server for this run, a libpq connection string
    bool local_history = false; // --local-history: the file for this run, whatever is chosen for the window
    QStringList excluded_words; // --exclude: keywords holding one are neither searched nor expanded
    trends::ComparisonOptions comparison_options; // --compare's --days, --measure, --indexed and --log
};

struct ParsedCommandLine {
    std::optional<CommandLine> command;
    QString error; // when there is no command: what is wrong, in Chinese
};

// The arguments after the program's name.
ParsedCommandLine parse_command_line(const QStringList& arguments);

// What --help prints.
QString usage_text();

} // namespace app
