#pragma once

#include "values/findings.h"
#include "values/mining_run.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <variant>
#include <vector>

namespace report {

// A setting the collection ran with, as the report lists it: 层数 2.
struct Setting {
    QString name;
    QString value;
};

// When and how what the report shows was collected, which a reader of a report handed on needs to weigh it.
struct Provenance {
    QString program;      // the program's name and version; program_text() unless a caller says otherwise
    QDateTime written_at; // when the report was made
    QString collected_by; // how: 命令行 --mine, 挖掘长尾词, 历史与趋势
    QList<Setting> settings;
    // Where the history lives (history_file_text, history_server_text), or that nothing was recorded; empty when
    // the report does not say.
    QString history_place;
    QDateTime collection_began = {}; // when the searches it shows began; invalid when not told
};

// One keyword as its search found it: its figures, the verdict, its similar and exact keywords, its regions.
struct KeywordSection {
    search::Findings found;
    QDateTime searched_at; // invalid when unknown
    // When the regions are those of an earlier search, the latest that found any: its time. Invalid when they are
    // the search's own.
    QDateTime regions_searched_at = {};
};

// Keywords taken together, a group (分组), a root word (词根) or a batch: their table, their figures summed and the
// map of their regions summed.
struct KeywordSetSection {
    QString title; // 分组「加盟」, 批量采集
    std::vector<search::Findings> keywords;
};

// A mining run: its settings and seeds, every keyword with its level, source and figures, the opportunities first.
struct MiningSection {
    collect::MiningSettings settings;
    std::vector<collect::MinedKeyword> mined; // in the order searched
    int waiting = 0;                          // keywords still queued when the report was made
    QByteArray graph_svg;                     // the run's keyword graph as an SVG file; empty for none
};

// A trend comparison: its chart and the table behind it.
struct ComparisonSection {
    QString title;
    QByteArray chart_svg;     // the chart as an SVG file; empty for none
    QList<QStringList> table; // a header row first (日期, then a column per series)
};

using Section = std::variant<KeywordSection, KeywordSetSection, MiningSection, ComparisonSection>;

struct Report {
    QString title;
    Provenance provenance;
    std::vector<Section> sections;
};

// "百度关键字商机采集器 1.0.0": the program as a report names it.
QString program_text();

// The history's place as a report names it: a file by its path, a team's server by the name messages give it
// (history::server_name: the connection string without any password).
QString history_file_text(const QString& path);
QString history_server_text(const QString& server_name);

// The report as one HTML file in UTF-8 that needs nothing beside it: styles inline (print styles too), charts and
// maps as inline SVG, no script, and a Content-Security-Policy that lets the browser load nothing at all. Every
// text is escaped; an SVG that is not well-formed, or holds anything but drawing, is left out with a note.
QByteArray report_html(const Report& report);

} // namespace report
