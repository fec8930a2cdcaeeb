/*
 * Builds the report as one self-contained HTML page. report_html makes a Writer, which puts down
 * the head, the provenance and, for several sections, the contents, then each section by its type,
 * then the footer. Every piece is appended to one string, so the order of the calls is the order
 * of the page. Texts of the report go through qtext::markup_text where they enter the markup, so
 * the helpers take plain text; the style sheet and the inlined SVG are put in as they are. Sums
 * are gathered first, since the summary and the map's caption both need them.
 */
#include "report/report.h"

#include "demand_map/map_layout.h"
#include "demand_map/map_svg.h"
#include "demand_map/region_demand.h"
#include "qtext/markup_text.h"
#include "report/inline_svg.h"
#include "report/program.h"
#include "report/report_style.h"

#include <QDir>
#include <QSet>

#include <algorithm>

namespace report {

namespace {

// The browser may load nothing: no script, no font, no picture but data: ones, no frame, no form to send.
const QString content_security_policy =
    QStringLiteral("default-src 'none'; style-src 'unsafe-inline'; img-src data:; base-uri 'none'; "
                   "form-action 'none'");

// The moment in local time with its offset from UTC written out, so that a reader in another zone
// can still place it. The offset is that of the moment itself, so dates in summer and winter may
// differ. An offset of 19800 seconds gives 5 hours and 30 minutes: UTC+05:30.
QString moment_text(const QDateTime& moment) {
    const QDateTime local = moment.toLocalTime();
    const int offset = local.offsetFromUtc();
    // The sign is written apart from the hours and minutes: an offset of -1800 has 0 whole hours,
    // which would lose the minus.
    const QString zone = QStringLiteral("UTC%1%2:%3")
                             .arg(offset < 0 ? QStringLiteral("-") : QStringLiteral("+"))
                             .arg(std::abs(offset) / 3600, 2, 10, QLatin1Char('0'))
                             .arg(std::abs(offset) % 3600 / 60, 2, 10, QLatin1Char('0'));
    return local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("（") + zone + QStringLiteral("）");
}

// The tables and the cell of a single keyword all take the verdict from here, so a keyword without
// a row reads the same wherever it is shown.
QString verdict_shown(const search::Findings& found) {
    return found.has_row() ? found.verdict : QStringLiteral("没有找到相关信息");
}

demand_map::RegionVolumes regions_of(const search::Findings& found) {
    return {found.regions, found.volumes};
}

// What a set of keywords adds up to.
struct Sums {
    // Wide sums, as the counts of many keywords together can pass what an int holds.
    qint64 total = 0;
    qint64 biz = 0;
    int keywords = 0;
    int opportunities = 0;
    int without_data = 0;
    // Counted by the same test that regions_summed uses to pick its searches, so the number in the
    // map's caption is the number of searches added up in the map.
    int with_regions = 0;

    // A keyword without a row still counts in `keywords`; `without_data`, `opportunities` and
    // `with_regions` are counts within that number and may overlap.
    void add(const search::Findings& found) {
        ++keywords;
        total += found.total_count;
        biz += found.biz_count;
        opportunities += found.opportunity ? 1 : 0;
        without_data += found.has_row() ? 0 : 1;
        with_regions += found.regions.isEmpty() ? 0 : 1;
    }
};

// Writes one page: `write` moves the text out at its end, so each page needs a new Writer.
class Writer {
public:
    QString write(const Report& report) {
        start(report);
        // Numbered from 1 over report.sections, just as write_contents does. The two must count
        // alike, or the link to section-2 would lead to another section.
        int number = 0;
        for (const Section& section : report.sections) {
            out_ += QStringLiteral("<section id=\"section-%1\">\n").arg(++number);
            // The type held by the variant picks the write_section overload. A new type of section
            // needs an overload here and a branch in heading_of.
            std::visit([this](const auto& shown) { write_section(shown); }, section);
            out_ += QStringLiteral("</section>\n");
        }
        out_ += QStringLiteral("<footer>") + qtext::markup_text(report.provenance.program) +
                QStringLiteral(" 生成于 ") + qtext::markup_text(moment_text(report.provenance.written_at)) +
                QStringLiteral("</footer>\n</body>\n</html>\n");
        // A member is not moved by a plain return, hence the std::move.
        return std::move(out_);
    }

private:
    // Everything before the first section. The body is left open here, and `write` closes it after
    // the footer.
    void start(const Report& report) {
        out_ += QStringLiteral("<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\" />\n");
        // A policy given in a meta element holds only for what follows it, so it comes before the
        // style element. That element is let through by 'unsafe-inline'.
        out_ += QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"") + content_security_policy +
                QStringLiteral("\" />\n");
        out_ += QStringLiteral("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\" />\n");
        out_ += QStringLiteral("<meta name=\"generator\" content=\"") + qtext::markup_text(report.provenance.program) +
                QStringLiteral("\" />\n");
        // The sheet goes in without markup_text: a browser does not decode entities inside a style
        // element, so the quotes round the font names would be spoiled.
        out_ += QStringLiteral("<title>") + qtext::markup_text(report.title) + QStringLiteral("</title>\n<style>") +
                report_style() + QStringLiteral("</style>\n</head>\n<body>\n");
        out_ += QStringLiteral("<header>\n<h1>") + qtext::markup_text(report.title) + QStringLiteral("</h1>\n");
        write_provenance(report.provenance);
        // With one section the contents would only repeat the heading below them.
        if (report.sections.size() > 1)
            write_contents(report);
        out_ += QStringLiteral("</header>\n");
    }

    // The program and the time of writing are there in every report; the other rows appear only
    // when the report has them, and the settings keep their own order.
    void write_provenance(const Provenance& provenance) {
        out_ += QStringLiteral("<dl class=\"provenance\" aria-label=\"采集说明\">\n");
        definition(QStringLiteral("生成程序"), provenance.program);
        definition(QStringLiteral("生成时间"), moment_text(provenance.written_at));
        // An invalid moment would be written as an empty date followed by a zone, so its row is
        // left out.
        if (provenance.collection_began.isValid())
            definition(QStringLiteral("开始采集"), moment_text(provenance.collection_began));
        if (!provenance.collected_by.isEmpty())
            definition(QStringLiteral("采集方式"), provenance.collected_by);
        for (const Setting& setting : provenance.settings)
            definition(setting.name, setting.value);
        if (!provenance.history_place.isEmpty())
            definition(QStringLiteral("历史记录"), provenance.history_place);
        out_ += QStringLiteral("</dl>\n");
    }

    // Converts both texts itself: callers pass them plain, as converting them twice would show the
    // entities to the reader.
    void definition(const QString& term, const QString& value) {
        out_ += QStringLiteral("<dt>") + qtext::markup_text(term) + QStringLiteral("</dt><dd>") +
                qtext::markup_text(value) + QStringLiteral("</dd>\n");
    }

    void write_contents(const Report& report) {
        out_ += QStringLiteral("<nav aria-label=\"目录\"><ol>\n");
        int number = 0;
        // The number is filled in before the heading is joined on, so a %1 inside a title stays as
        // it is.
        for (const Section& section : report.sections)
            out_ += QStringLiteral("<li><a href=\"#section-%1\">").arg(++number) +
                    qtext::markup_text(heading_of(section)) + QStringLiteral("</a></li>\n");
        out_ += QStringLiteral("</ol></nav>\n");
    }

    // The heading as plain text, for the contents and for the section itself, so that a link and
    // its target read alike. Mining from the seeds 手机 and 电脑 gives 挖掘长尾词：手机、电脑.
    static QString heading_of(const Section& section) {
        if (const auto* keyword = std::get_if<KeywordSection>(&section))
            return QStringLiteral("关键字「") + keyword->found.keyword + QStringLiteral("」");
        if (const auto* set = std::get_if<KeywordSetSection>(&section))
            return set->title;
        if (const auto* comparison = std::get_if<ComparisonSection>(&section))
            return comparison->title;
        // What is left is taken to be a MiningSection; std::get throws for any other type.
        return QStringLiteral("挖掘长尾词：") + std::get<MiningSection>(section).settings.seeds.join(u'、');
    }

    void heading(const QString& text) {
        out_ += QStringLiteral("<h2>") + qtext::markup_text(text) + QStringLiteral("</h2>\n");
    }
    void subheading(const QString& text) {
        out_ += QStringLiteral("<h3>") + qtext::markup_text(text) + QStringLiteral("</h3>\n");
    }
    void note(const QString& text) {
        out_ += QStringLiteral("<p class=\"note\">") + qtext::markup_text(text) + QStringLiteral("</p>\n");
    }

    // One keyword: its figures, the two lists of keywords, then its regions. The regions come last
    // because the method returns early when there are none.
    void write_section(const KeywordSection& section) {
        const search::Findings& found = section.found;
        heading(heading_of(section));
        if (section.searched_at.isValid())
            note(QStringLiteral("搜索于 ") + moment_text(section.searched_at));
        // This row shows the findings' texts `total` and `biz`; the numbers `total_count` and
        // `biz_count` serve for adding up in Sums.
        out_ += QStringLiteral("<table class=\"figures\">\n<thead><tr><th scope=\"col\">昨日查询数量</th>"
                               "<th scope=\"col\">明确需求数量</th><th scope=\"col\">是否有商业机会</th></tr></thead>\n"
                               "<tbody><tr><td class=\"number\">") +
                qtext::markup_text(found.total) + QStringLiteral("</td><td class=\"number\">") +
                qtext::markup_text(found.biz) + QStringLiteral("</td>") + verdict_cell(found) +
                QStringLiteral("</tr></tbody>\n</table>\n");
        keyword_list(QStringLiteral("网民搜索的类似关键字"), found.similar);
        keyword_list(QStringLiteral("网民搜索的精确关键字"), found.exact);
        subheading(QStringLiteral("需求地区"));
        if (found.regions.isEmpty())
            return note(QStringLiteral("这次搜索没有需求地区。"));
        // A valid moment here means that the regions come from an earlier search than the figures
        // above, and the reader must be told so.
        if (section.regions_searched_at.isValid())
            note(QStringLiteral("最近一次搜索没有需求地区：以下是 %1 那次搜索的需求地区。")
                     .arg(moment_text(section.regions_searched_at)));
        // One search goes through the same region_demand as a set of them, as a list of one, so
        // both kinds of map are made alike.
        demand_map_figure(demand_map::region_demand({regions_of(found)}),
                          QStringLiteral("「") + found.keyword + QStringLiteral("」的需求地图"), QString());
    }

    // A set of keywords: the sums of all, their regions added together, then a row for each
    // keyword in the order given.
    void write_section(const KeywordSetSection& section) {
        heading(section.title);
        Sums sums;
        for (const search::Findings& found : section.keywords)
            sums.add(found);
        summary(sums);
        regions_summed(section.keywords, sums, section.title + QStringLiteral("：需求地图"));
        subheading(QStringLiteral("关键字"));
        QList<QStringList> rows{{QStringLiteral("关键字"), QStringLiteral("昨日查询数量"),
                                 QStringLiteral("明确需求数量"), QStringLiteral("是否有商业机会")}};
        // One entry for each keyword and none for the header: marked[0] speaks of rows[1].
        std::vector<bool> marked;
        for (const search::Findings& found : section.keywords) {
            rows.append({found.keyword, found.total, found.biz, verdict_shown(found)});
            marked.push_back(found.opportunity);
        }
        table(rows, {1, 2}, marked);
    }

    // A mining run: its settings, the sums, the graph when there is one, the regions added
    // together, then the keywords found.
    void write_section(const MiningSection& section) {
        heading(heading_of(section));
        const collect::MiningSettings& settings = section.settings;
        out_ += QStringLiteral("<dl class=\"provenance\" aria-label=\"挖掘设置\">\n");
        definition(QStringLiteral("种子关键字"), settings.seeds.join(u'、'));
        definition(QStringLiteral("挖掘层数"), QString::number(settings.depth));
        definition(QStringLiteral("最多采集"), QStringLiteral("%1 个关键字").arg(settings.keyword_limit));
        definition(QStringLiteral("每个关键字之间暂停"), seconds_text(settings.pause_milliseconds));
        definition(QStringLiteral("已采集"), QStringLiteral("%1 个关键字").arg(section.mined.size()));
        // Shown only when keywords were still waiting, which tells the reader that the sums below
        // are those of an unfinished run.
        if (section.waiting > 0)
            definition(QStringLiteral("尚未采集"), QStringLiteral("%1 个关键字（挖掘没有完成）").arg(section.waiting));
        out_ += QStringLiteral("</dl>\n");
        Sums sums;
        // The findings are copied out of the mined keywords because regions_summed takes a plain
        // list of findings, as a set of keywords has it. The same loop adds them to the sums, so
        // both cover the same keywords.
        std::vector<search::Findings> found;
        found.reserve(section.mined.size());
        for (const collect::MinedKeyword& mined : section.mined) {
            sums.add(mined.found);
            found.push_back(mined.found);
        }
        summary(sums);
        if (!section.graph_svg.isEmpty()) {
            subheading(QStringLiteral("需求图谱"));
            chart_figure(section.graph_svg, QStringLiteral("挖掘的需求图谱"),
                         QStringLiteral("种子关键字在中心，每个关键字与挖掘出它的关键字相连。"));
        }
        regions_summed(found, sums, QStringLiteral("这次挖掘的需求地图"));
        subheading(QStringLiteral("挖掘出的关键字（蕴含商机的在前）"));
        mining_table(section.mined);
    }

    // Either half may be missing: no chart without SVG data, and no table without rows.
    void write_section(const ComparisonSection& section) {
        heading(section.title);
        if (!section.chart_svg.isEmpty())
            chart_figure(section.chart_svg, section.title, QString());
        if (section.table.isEmpty())
            return;
        // The first column names the row and the others are aligned as numbers, going by the
        // header's length: four columns give 1, 2 and 3.
        std::vector<int> numbers;
        for (qsizetype column = 1; column < section.table.front().size(); ++column)
            numbers.push_back(int(column));
        table(section.table, numbers, {});
    }

    // Divides by 1000.0 to keep the fraction, and 'g' drops zeros at the end: 1500 gives 1.5 秒,
    // 2000 gives 2 秒.
    static QString seconds_text(int milliseconds) {
        return QStringLiteral("%1 秒").arg(QString::number(milliseconds / 1000.0, 'g', 4));
    }

    // The class follows `opportunity` while the text follows verdict_shown. The style sheet
    // colours the cell by that class name.
    static QString verdict_cell(const search::Findings& found) {
        return (found.opportunity ? QStringLiteral("<td class=\"verdict-opportunity\">") : QStringLiteral("<td>")) +
               qtext::markup_text(verdict_shown(found)) + QStringLiteral("</td>");
    }

    // An empty list keeps its heading, with 0 个, and says that there is none. The title must be a
    // fixed text without place markers: the second arg would fill in a %1 brought in by the first.
    void keyword_list(const QString& title, const QStringList& keywords) {
        subheading(QStringLiteral("%1（%2 个）").arg(title).arg(keywords.size()));
        if (keywords.isEmpty())
            return note(QStringLiteral("没有。"));
        out_ += QStringLiteral("<ul class=\"keywords\">");
        for (const QString& keyword : keywords)
            out_ += QStringLiteral("<li>") + qtext::markup_text(keyword) + QStringLiteral("</li>");
        out_ += QStringLiteral("</ul>\n");
    }

    // Takes nothing but numbers, so the table's cells need no markup_text.
    void summary(const Sums& sums) {
        QString counts = QStringLiteral("共 %1 个关键字，蕴含商机 %2 个，没有找到相关信息 %3 个。")
                             .arg(sums.keywords)
                             .arg(sums.opportunities)
                             .arg(sums.without_data);
        out_ += QStringLiteral("<p>") + qtext::markup_text(counts) + QStringLiteral("</p>\n");
        out_ += QStringLiteral("<table class=\"figures\">\n<thead><tr><th scope=\"col\">昨日查询数量合计</th>"
                               "<th scope=\"col\">明确需求数量合计</th><th scope=\"col\">蕴含商机的关键字</th>"
                               "</tr></thead>\n<tbody><tr><td class=\"number\">%1</td><td class=\"number\">%2</td>"
                               "<td class=\"number\">%3</td></tr></tbody>\n</table>\n")
                    .arg(sums.total)
                    .arg(sums.biz)
                    .arg(sums.opportunities);
    }

    // `sums` must come from the same `keywords`, since the caption sets its counts beside the map
    // made here. Keywords without regions are left out of the map but still count in the caption's
    // first number.
    void regions_summed(const std::vector<search::Findings>& keywords, const Sums& sums, const QString& title) {
        subheading(QStringLiteral("需求地区（汇总）"));
        std::vector<demand_map::RegionVolumes> searches;
        for (const search::Findings& found : keywords)
            if (!found.regions.isEmpty())
                searches.push_back(regions_of(found));
        if (searches.empty())
            return note(QStringLiteral("这些关键字都没有需求地区。"));
        // One arg fills every place with the same marker, so the second number appears twice: of
        // 10 keywords, 4 with regions, it says 10, then 4, then 4.
        const QString told = QStringLiteral("%1 个关键字中 %2 个有需求地区，地图是这 %2 个关键字的需求量之和。")
                                 .arg(sums.keywords)
                                 .arg(sums.with_regions);
        demand_map_figure(demand_map::region_demand(searches), title, told);
    }

    // The map, then its table: what a screen reader reads and what a reader copies out.
    void demand_map_figure(const demand_map::RegionDemand& demand, const QString& title, const QString& caption) {
        // The map goes through chart_figure like any chart, so when it cannot be inlined a note
        // takes its place and the table below still gives the figures.
        chart_figure(demand_map::map_svg(demand_map::map_picture(demand, title)), title, caption,
                     QStringLiteral("demand-map"));
        // The header goes in first, as `table` takes rows.front() for it.
        QList<QStringList> rows{demand_map::demand_headers()};
        rows.append(demand_map::demand_rows(demand));
        table(rows, {1, 2}, {});
    }

    // Puts a picture into the page itself, as the page may load none from elsewhere. The SVG is
    // markup already and so skips markup_text; the label on the div gives its title to a screen
    // reader as that of a single image.
    void chart_figure(const QByteArray& svg, const QString& title, const QString& caption,
                      const QString& kind = QStringLiteral("chart")) {
        const std::optional<QString> inlined = inline_svg(svg);
        // Without a usable SVG the reader gets a note naming the picture, and the rest of the
        // report goes on.
        if (!inlined)
            return note(QStringLiteral("「") + title + QStringLiteral("」无法显示：它不是可以放进报告的 SVG 图。"));
        // `kind` is filled in before the title and the SVG are joined on, so percent signs in
        // them, such as widths, are left alone.
        out_ += QStringLiteral("<figure class=\"%1\">\n<div role=\"img\" aria-label=\"").arg(kind) +
                qtext::markup_text(title) + QStringLiteral("\">") + *inlined + QStringLiteral("</div>\n");
        if (!caption.isEmpty())
            out_ += QStringLiteral("<figcaption>") + qtext::markup_text(caption) + QStringLiteral("</figcaption>\n");
        out_ += QStringLiteral("</figure>\n");
    }

    // Sorts indexes and not the keywords, so that 序号 still tells the place in the mining order.
    // With three keywords of which only the third is an opportunity, the order is 2, 0, 1 and the
    // rows are numbered 3, 1, 2.
    void mining_table(const std::vector<collect::MinedKeyword>& mined) {
        std::vector<std::size_t> order(mined.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // The stable form keeps the mining order within the opportunities and within the rest.
        std::stable_partition(order.begin(), order.end(),
                              [&mined](std::size_t i) { return mined[i].found.opportunity; });
        QList<QStringList> rows{{QStringLiteral("序号"), QStringLiteral("关键字"), QStringLiteral("层级"),
                                 QStringLiteral("来源"), QStringLiteral("昨日查询数量"), QStringLiteral("明确需求数量"),
                                 QStringLiteral("是否有商业机会")}};
        // Filled in the order of the rows and not in that of `mined`, since `table` matches the
        // marks to rows by position.
        std::vector<bool> marked;
        for (const std::size_t i : order) {
            const collect::MinedKeyword& keyword = mined[i];
            rows.append({QString::number(i + 1), keyword.found.keyword, QString::number(keyword.level),
                         keyword.source.isEmpty() ? QStringLiteral("（种子）") : keyword.source, keyword.found.total,
                         keyword.found.biz, verdict_shown(keyword.found)});
            marked.push_back(keyword.found.opportunity);
        }
        // The index, the level and the two counts are the number columns; they must be changed
        // along with the header above.
        table(rows, {0, 2, 4, 5}, marked);
    }

    // `rows` with its header row first; `numbers` the columns aligned as numbers; a row marked holds an opportunity.
    void table(const QList<QStringList>& rows, const std::vector<int>& numbers, const std::vector<bool>& marked) {
        if (rows.isEmpty())
            return;
        // A set, as every cell of the body asks whether its column is one of numbers.
        const QSet<int> number_columns(numbers.begin(), numbers.end());
        out_ += QStringLiteral("<table>\n<thead><tr>");
        for (const QString& header : rows.front())
            out_ += QStringLiteral("<th scope=\"col\">") + qtext::markup_text(header) + QStringLiteral("</th>");
        out_ += QStringLiteral("</tr></thead>\n<tbody>\n");
        for (qsizetype row = 1; row < rows.size(); ++row) {
            // Row 1 is the first after the header, hence row - 1. Rows beyond the end of `marked`
            // are plain, so an empty list marks none.
            const bool opportunity = std::size_t(row - 1) < marked.size() && marked[std::size_t(row - 1)];
            out_ += opportunity ? QStringLiteral("<tr class=\"opportunity\">") : QStringLiteral("<tr>");
            for (qsizetype column = 0; column < rows[row].size(); ++column)
                out_ += (number_columns.contains(int(column)) ? QStringLiteral("<td class=\"number\">")
                                                              : QStringLiteral("<td>")) +
                        qtext::markup_text(rows[row][column]) + QStringLiteral("</td>");
            out_ += QStringLiteral("</tr>\n");
        }
        out_ += QStringLiteral("</tbody>\n</table>\n");
    }

    // The page so far; each method appends to it.
    QString out_;
};

} // namespace

QString program_text() {
    return QString::fromUtf8(product_title) + u' ' + QString::fromUtf8(program_version);
}

// The path as the platform writes it: C:/data/a on Windows is shown with backslashes.
QString history_file_text(const QString& path) {
    return QStringLiteral("历史记录文件“") + QDir::toNativeSeparators(path) + QStringLiteral("”");
}

QString history_server_text(const QString& server_name) {
    return QStringLiteral("团队服务器“") + server_name + QStringLiteral("”");
}

// The encoding must stay UTF-8, since the head written by `start` declares it.
QByteArray report_html(const Report& report) {
    return Writer().write(report).toUtf8();
}

} // namespace report
