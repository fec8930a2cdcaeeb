/*
 * Renders one report holding each kind of section and checks the page through its parsed tree:
 * first what the whole file promises, that it declares its charset, loads nothing and says how it
 * was collected, then the content of each section. whole_report() supplies the input, read_html()
 * the tree, and section() and table_rows() pick out the part a test compares. Expected figures
 * follow from the numbers passed to findings(), so changing the input means recalculating them.
 * Several tests also render a changed copy, to see what the page shows when a part is absent or
 * unusable.
 */
#include "html_tree.h"
#include "report_fixture.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// A comparison chart and a keyword graph as their writers would hand them over.
const QByteArray chart_svg = QByteArrayLiteral(
    R"(<?xml version="1.0" encoding="UTF-8"?><svg xmlns="http://www.w3.org/2000/svg" width="400" height="200">)"
    R"(<g id="series"><path d="M0 0 L10 10" stroke="#1b9e77"/></g><text x="1" y="2">创业</text></svg>)");
// Its single circle is what the mining test counts to know that the graph was embedded. Unlike the
// chart, it has no XML declaration.
const QByteArray graph_svg =
    QByteArrayLiteral(R"(<svg xmlns="http://www.w3.org/2000/svg" width="300" height="300"><g id="nodes">)"
                      R"(<circle cx="150" cy="150" r="20" fill="#d95f02"/></g></svg>)");

// The order of the sections is part of the tests: sections[0] is rendered as section-1 and so on,
// and the std::get calls below expect a given kind at a given index. The first keyword's regions
// are given smallest first, so that its table shows whether the report sorts them.
report::Report whole_report() {
    report::MiningSection run = mining_run();
    // mining_run() leaves the graph empty, so it has to be added for the graph's heading and
    // drawing to appear.
    run.graph_svg = graph_svg;
    return {
        QStringLiteral("创业的市场报告"),
        provenance(),
        {report::KeywordSection{findings(QStringLiteral("创业"), 100, 50,
                                         {QStringLiteral("北京"), QStringLiteral("广东")},
                                         {QStringLiteral("30"), QStringLiteral("640")}),
                                noon_utc()},
         report::KeywordSetSection{
             QStringLiteral("分组「加盟」"),
             {findings(QStringLiteral("加盟"), 200, 150, {QStringLiteral("广东")}, {QStringLiteral("100")}),
              findings(QStringLiteral("连锁加盟"), 50, 10, {QStringLiteral("广东省"), QStringLiteral("火星")},
                       {QStringLiteral("20"), QStringLiteral("3")}),
              without_data(QStringLiteral("加盟冷门"))}},
         run,
         report::ComparisonSection{QStringLiteral("趋势对比：创业、加盟"),
                                   chart_svg,
                                   {{QStringLiteral("日期"), QStringLiteral("创业"), QStringLiteral("加盟")},
                                    {QStringLiteral("2027-01-03"), QStringLiteral("90"), QString()},
                                    {QStringLiteral("2027-01-04"), QStringLiteral("100"), QStringLiteral("200")}}}}};
}

// Finds a section by its id, counting from 1, and expects the id to be unique, since the table of
// contents links to it. The result refers into the tree, so the tree must be kept in a variable
// for as long as the section is used.
const HtmlElement& section(const HtmlTree& tree, int number) {
    const QString id = QStringLiteral("section-%1").arg(number);
    const auto found =
        tree.root->all([&id](const HtmlElement& element) { return element.attribute(QStringLiteral("id")) == id; });
    EXPECT_EQ(found.size(), 1u) << id.toStdString();
    return *found.front();
}

// The rows of the n-th table of `within`, cells as texts, its header row first.
QList<QStringList> table_rows(const HtmlElement& within, std::size_t n) {
    // Tables count from 0 in document order. A missing table gives an empty list, so a comparison
    // with expected rows fails with a readable difference instead of reading past the end.
    QList<QStringList> rows;
    const auto tables = within.all_named(QStringLiteral("table"));
    if (n >= tables.size())
        return rows;
    for (const HtmlElement* row : tables[n]->all_named(QStringLiteral("tr"))) {
        QStringList cells;
        // The cells are taken as the row's direct children, so th and td are treated alike and an
        // empty cell keeps its place as an empty string.
        for (const auto& cell : row->children)
            cells.append(cell->text);
        rows.append(cells);
    }
    return rows;
}

TEST(ReportHtmlTest, TheFileDeclaresItsCharsetAndForbidsLoadingAnything) {
    const QByteArray html = report::report_html(whole_report());
    // The doctype must be the very first bytes; anything before it could put a browser into quirks
    // mode.
    ASSERT_TRUE(html.startsWith("<!DOCTYPE html>\n"));
    const HtmlTree tree = read_html(html);
    ASSERT_EQ(tree.error, QString());
    const HtmlElement& head = *tree.root->children.front();
    ASSERT_EQ(head.name, QStringLiteral("head"));
    ASSERT_GE(head.children.size(), 2u);
    EXPECT_EQ(head.children[0]->attribute(QStringLiteral("charset")), QStringLiteral("utf-8"));
    // A policy given in a meta element does not cover what comes before it, so it has to stand
    // ahead of the styles and the body. Only the charset precedes it.
    EXPECT_EQ(head.children[1]->attribute(QStringLiteral("http-equiv")), QStringLiteral("Content-Security-Policy"));
    const QStringList policy = head.children[1]->attribute(QStringLiteral("content")).split(QStringLiteral("; "));
    EXPECT_EQ(policy.value(0), QStringLiteral("default-src 'none'"));
    EXPECT_TRUE(policy.contains(QStringLiteral("style-src 'unsafe-inline'")));
    EXPECT_TRUE(policy.contains(QStringLiteral("img-src data:")));
    EXPECT_TRUE(policy.contains(QStringLiteral("base-uri 'none'")));
    // Scripts are forbidden through default-src, which applies only while no script-src overrides
    // it. The prefix also catches the longer names, such as script-src-elem.
    for (const QString& directive : policy)
        EXPECT_FALSE(directive.startsWith(QStringLiteral("script-src"))) << directive.toStdString();

    // Nothing points outside the file: links go to its own sections, pictures would be data: ones.
    int links = 0;
    for (const HtmlElement* element : tree.root->all([](const HtmlElement&) { return true; })) {
        EXPECT_NE(element->name, QStringLiteral("script"));
        EXPECT_NE(element->name, QStringLiteral("link"));
        // Looks at attributes that can make a browser fetch or go somewhere. The :href ending
        // covers prefixed forms such as xlink:href, which SVG uses.
        for (const auto& [name, value] : element->attributes) {
            if (name == QStringLiteral("href") || name.endsWith(QStringLiteral(":href")) ||
                name == QStringLiteral("src") || name == QStringLiteral("action") || name == QStringLiteral("srcset") ||
                name == QStringLiteral("poster")) {
                ++links;
                EXPECT_TRUE(value.startsWith(u'#') || value.startsWith(QStringLiteral("data:")))
                    << name.toStdString() << "=" << value.toStdString();
            }
        }
    }
    // One link for each of the four sections. The exact count also shows that the loop above
    // really had links to check.
    EXPECT_EQ(links, 4); // the table of contents
    // Style text is not covered by the attribute loop, so the raw page is searched for url(
    // followed by something other than a fragment: url(#a) is accepted, url(a.png) is not.
    static const QRegularExpression outside_url(QStringLiteral(R"(url\s*\(\s*['"]?\s*(?!#))"));
    EXPECT_FALSE(QString::fromUtf8(html).contains(outside_url));
    EXPECT_FALSE(html.contains("@import"));
    EXPECT_FALSE(html.contains("@font-face"));
    // Printable: the print styles come with it.
    EXPECT_TRUE(tree.root->texts_of(QStringLiteral("style")).value(0).contains(QStringLiteral("@media print")));
}

TEST(ReportHtmlTest, EveryReportSaysWhenAndHowItWasCollected) {
    const HtmlTree tree = read_html(report::report_html(whole_report()));
    ASSERT_EQ(tree.error, QString());
    // The first dl of the page is the provenance; the mining section has a dl of its own further
    // down.
    const HtmlElement& told = *tree.root->all_named(QStringLiteral("dl")).front();
    const QStringList terms = told.texts_of(QStringLiteral("dt"));
    const QStringList values = told.texts_of(QStringLiteral("dd"));
    // The settings passed in, here 挖掘层数, stand between the fixed terms and the history's place,
    // and the values below are read by the same positions.
    EXPECT_EQ(terms, QStringList({QStringLiteral("生成程序"), QStringLiteral("生成时间"), QStringLiteral("采集方式"),
                                  QStringLiteral("挖掘层数"), QStringLiteral("历史记录")}));
    EXPECT_EQ(values.value(0), report::program_text());
    // The program's text must end in a version of three numbers, whichever they are, so a new
    // release does not break the test.
    EXPECT_TRUE(values.value(0).contains(QRegularExpression(QStringLiteral(R"(\d+\.\d+\.\d+$)"))));
    // The time is shown with a UTC offset, so the day may depend on the machine's zone: noon UTC
    // on 4 January is already 5 January at +14:00. The prefix accepts both, and the pattern below
    // fixes the form.
    EXPECT_TRUE(values.value(1).startsWith(QStringLiteral("2027-01-0"))) << values.value(1).toStdString();
    EXPECT_TRUE(values.value(1).contains(
        QRegularExpression(QStringLiteral(R"(^[-\d]{10} \d\d:\d\d:\d\d（UTC[+-]\d\d:\d\d）$)"))))
        << values.value(1).toStdString();
    EXPECT_EQ(values.value(2), QStringLiteral("命令行 --mine"));
    EXPECT_EQ(values.value(3), QStringLiteral("2"));
    EXPECT_EQ(values.value(4), QStringLiteral("/home/研究员/history.sqlite"));

    // Without a history place the term itself must go, not just its value.
    report::Report untold = whole_report();
    untold.provenance.history_place.clear();
    const HtmlTree without = read_html(report::report_html(untold));
    EXPECT_FALSE(without.root->all_named(QStringLiteral("dl"))
                     .front()
                     ->texts_of(QStringLiteral("dt"))
                     .contains(QStringLiteral("历史记录")));
}

TEST(ReportHtmlTest, AKeywordShowsItsFiguresListsRegionsAndMap) {
    const HtmlTree tree = read_html(report::report_html(whole_report()));
    ASSERT_EQ(tree.error, QString());
    const HtmlElement& keyword = section(tree, 1);
    EXPECT_EQ(keyword.texts_of(QStringLiteral("h2")), QStringList{QStringLiteral("关键字「创业」")});
    // 50 of 100 is exactly half, the lowest share that still counts as 蕴含商机.
    EXPECT_EQ(table_rows(keyword, 0),
              QList<QStringList>(
                  {{QStringLiteral("昨日查询数量"), QStringLiteral("明确需求数量"), QStringLiteral("是否有商业机会")},
                   {QStringLiteral("100"), QStringLiteral("50"), QStringLiteral("蕴含商机")}}));
    // The counts in the headings are the lengths of the fixture's lists: two similar keywords and
    // one exact.
    EXPECT_EQ(keyword.texts_of(QStringLiteral("h3")),
              QStringList({QStringLiteral("网民搜索的类似关键字（2 个）"),
                           QStringLiteral("网民搜索的精确关键字（1 个）"), QStringLiteral("需求地区")}));
    // The two lists follow each other in the section, similar before exact, each in its given
    // order. Entries of the table of contents lie outside the section and do not mix in.
    EXPECT_EQ(keyword.texts_of(QStringLiteral("li")),
              QStringList({QStringLiteral("创业项目"), QStringLiteral("大学生创业"), QStringLiteral("创业加盟")}));
    // The input was 北京 30, then 广东 640; the table turns them round and ranks them by volume.
    EXPECT_EQ(table_rows(keyword, 1),
              QList<QStringList>({{QStringLiteral("地区"), QStringLiteral("需求量"), QStringLiteral("排名")},
                                  {QStringLiteral("广东"), QStringLiteral("640"), QStringLiteral("1")},
                                  {QStringLiteral("北京"), QStringLiteral("30"), QStringLiteral("2")}}));
    const auto maps = keyword.all_named(QStringLiteral("svg"));
    ASSERT_EQ(maps.size(), 1u);
    // A tile carries its region's name in data-region and holds two texts, the name and the
    // volume, so the number is checked on the right tile and not merely somewhere on the map.
    const auto guangdong = maps.front()->all([](const HtmlElement& element) {
        return element.attribute(QStringLiteral("data-region")) == QStringLiteral("广东");
    });
    ASSERT_EQ(guangdong.size(), 1u);
    EXPECT_EQ(guangdong.front()->texts_of(QStringLiteral("text")),
              QStringList({QStringLiteral("广东"), QStringLiteral("640")}));

    report::Report no_regions = whole_report();
    // Only the regions are cleared and the volumes stay, so it is the absence of regions that must
    // replace the map with a sentence.
    std::get<report::KeywordSection>(no_regions.sections[0]).found.regions.clear();
    const HtmlTree without = read_html(report::report_html(no_regions));
    EXPECT_TRUE(section(without, 1).all_named(QStringLiteral("svg")).empty());
    EXPECT_TRUE(section(without, 1).texts_of(QStringLiteral("p")).contains(QStringLiteral("这次搜索没有需求地区。")));
}

TEST(ReportHtmlTest, AGroupSumsItsKeywordsAndTheirRegionsAndSaysHowManyWentIn) {
    const HtmlTree tree = read_html(report::report_html(whole_report()));
    ASSERT_EQ(tree.error, QString());
    const HtmlElement& group = section(tree, 2);
    EXPECT_EQ(group.texts_of(QStringLiteral("h2")), QStringList{QStringLiteral("分组「加盟」")});
    const QStringList paragraphs = group.texts_of(QStringLiteral("p"));
    EXPECT_TRUE(paragraphs.contains(QStringLiteral("共 3 个关键字，蕴含商机 1 个，没有找到相关信息 1 个。")));
    // The sums are 200 + 50 = 250 and 150 + 10 = 160. Only 加盟 is an opportunity, since 10 of 50 is
    // under half, and the keyword without data adds nothing.
    EXPECT_EQ(table_rows(group, 0).value(1),
              QStringList({QStringLiteral("250"), QStringLiteral("160"), QStringLiteral("1")}));
    // The caption must say that the map rests on fewer keywords than the group has: the one
    // without data has no regions.
    EXPECT_EQ(group.texts_of(QStringLiteral("figcaption")),
              QStringList{QStringLiteral("3 个关键字中 2 个有需求地区，地图是这 2 个关键字的需求量之和。")});
    const auto map_titles = group.all(
        [](const HtmlElement& element) { return element.attribute(QStringLiteral("id")) == QStringLiteral("title"); });
    ASSERT_EQ(map_titles.size(), 1u);
    EXPECT_EQ(map_titles.front()->text, QStringLiteral("分组「加盟」：需求地图"));
    // 广东 and 广东省 are one division; 火星 is on no tile and is listed, not dropped.
    EXPECT_EQ(table_rows(group, 1).value(1),
              QStringList({QStringLiteral("广东"), QStringLiteral("120"), QStringLiteral("1")}));
    // 火星 has a volume of 3 and so comes after 广东 with its 120.
    EXPECT_EQ(table_rows(group, 1).value(2).value(0), QStringLiteral("火星"));
    // The keywords keep the order they were given in. One without data gets blank cells rather
    // than zeros, so that it is not read as a measured 0.
    EXPECT_EQ(table_rows(group, 2),
              QList<QStringList>(
                  {{QStringLiteral("关键字"), QStringLiteral("昨日查询数量"), QStringLiteral("明确需求数量"),
                    QStringLiteral("是否有商业机会")},
                   {QStringLiteral("加盟"), QStringLiteral("200"), QStringLiteral("150"), QStringLiteral("蕴含商机")},
                   {QStringLiteral("连锁加盟"), QStringLiteral("50"), QStringLiteral("10"), QStringLiteral("没有商机")},
                   {QStringLiteral("加盟冷门"), QString(), QString(), QStringLiteral("没有找到相关信息")}}));
}

TEST(ReportHtmlTest, AMiningRunListsItsSettingsAndEveryKeywordWithTheOpportunitiesFirstAndMarked) {
    const HtmlTree tree = read_html(report::report_html(whole_report()));
    ASSERT_EQ(tree.error, QString());
    const HtmlElement& run = section(tree, 3);
    EXPECT_EQ(run.texts_of(QStringLiteral("h2")), QStringList{QStringLiteral("挖掘长尾词：创业")});
    const HtmlElement& settings = *run.all_named(QStringLiteral("dl")).front();
    // The first four values come from the run's settings, with 2000 milliseconds written as 2 秒.
    // The last two are its state: four keywords mined and five still waiting, which is why the run
    // is called unfinished.
    EXPECT_EQ(settings.texts_of(QStringLiteral("dd")),
              QStringList({QStringLiteral("创业"), QStringLiteral("2"), QStringLiteral("300 个关键字"),
                           QStringLiteral("2 秒"), QStringLiteral("4 个关键字"),
                           QStringLiteral("5 个关键字（挖掘没有完成）")}));
    EXPECT_TRUE(run.texts_of(QStringLiteral("h3")).contains(QStringLiteral("需求图谱")));
    // The section also holds a demand map, so a count of exactly one shows both that the graph is
    // there and that the map draws no circles.
    const auto circles = run.all_named(QStringLiteral("circle"));
    EXPECT_EQ(circles.size(), 1u);
    // Table 1 is the summed regions, checked further down, and table 2 the list of keywords.
    const QList<QStringList> rows = table_rows(run, 2);
    // A header and four keywords. The rows are indexed directly below, so a wrong count has to
    // stop the test here.
    ASSERT_EQ(rows.size(), 5);
    EXPECT_EQ(rows[0], QStringList({QStringLiteral("序号"), QStringLiteral("关键字"), QStringLiteral("层级"),
                                    QStringLiteral("来源"), QStringLiteral("昨日查询数量"),
                                    QStringLiteral("明确需求数量"), QStringLiteral("是否有商业机会")}));
    // The first column keeps the number from the order of mining while the rows are regrouped:
    // 创业项目 was mined second but leads, because 60 of 80 makes it an opportunity and 20 of 100 does
    // not make the seed one.
    EXPECT_EQ(rows[1],
              QStringList({QStringLiteral("2"), QStringLiteral("创业项目"), QStringLiteral("1"), QStringLiteral("创业"),
                           QStringLiteral("80"), QStringLiteral("60"), QStringLiteral("蕴含商机")}));
    EXPECT_EQ(rows[2].value(1), QStringLiteral("大学生创业项目"));
    // A seed has an empty source in the data, and the table writes （种子） in its place.
    EXPECT_EQ(rows[3],
              QStringList({QStringLiteral("1"), QStringLiteral("创业"), QStringLiteral("0"), QStringLiteral("（种子）"),
                           QStringLiteral("100"), QStringLiteral("20"), QStringLiteral("没有商机")}));
    EXPECT_EQ(rows[4].value(6), QStringLiteral("没有找到相关信息"));
    // Two keywords reach half, 60 of 80 and 30 of 40, so exactly two rows may carry the class.
    const auto marked = run.all([](const HtmlElement& element) {
        return element.name == QStringLiteral("tr") &&
               element.attribute(QStringLiteral("class")) == QStringLiteral("opportunity");
    });
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_TRUE(marked[0]->text.contains(QStringLiteral("创业项目")));
    // The run's regions summed: 广东 and 广东省 of two keywords.
    EXPECT_EQ(table_rows(run, 1).value(1),
              QStringList({QStringLiteral("广东"), QStringLiteral("700"), QStringLiteral("1")}));

    report::Report without_graph = whole_report();
    // An empty graph must take its heading with it, or the section would announce a picture that
    // is not there.
    std::get<report::MiningSection>(without_graph.sections[2]).graph_svg.clear();
    const HtmlTree plain = read_html(report::report_html(without_graph));
    EXPECT_FALSE(section(plain, 3).texts_of(QStringLiteral("h3")).contains(QStringLiteral("需求图谱")));
}

TEST(ReportHtmlTest, AComparisonShowsItsChartAndTable) {
    const HtmlTree tree = read_html(report::report_html(whole_report()));
    ASSERT_EQ(tree.error, QString());
    const HtmlElement& comparison = section(tree, 4);
    // chart_svg begins with an XML declaration, which is allowed only at the very start of a
    // document, so it cannot go into the page as it stands. That the page parsed and the path is
    // found shows that the drawing was embedded without it.
    EXPECT_EQ(comparison.all_named(QStringLiteral("path")).size(), 1u);
    EXPECT_EQ(comparison.all_named(QStringLiteral("svg")).front()->texts_of(QStringLiteral("text")),
              QStringList{QStringLiteral("创业")});
    // 加盟 has no value for that day. The cell stays, empty, so that the columns remain aligned with
    // the header.
    EXPECT_EQ(table_rows(comparison, 0).value(1),
              QStringList({QStringLiteral("2027-01-03"), QStringLiteral("90"), QString()}));

    // A chart that is no SVG leaves a note, and the table still stands.
    report::Report broken = whole_report();
    // Neither element is closed, so putting these bytes in unchanged would break the page around
    // them; hence the check below that the page still parses.
    std::get<report::ComparisonSection>(broken.sections[3]).chart_svg = QByteArrayLiteral("<svg><script>");
    const HtmlTree with_note = read_html(report::report_html(broken));
    ASSERT_EQ(with_note.error, QString());
    EXPECT_TRUE(section(with_note, 4).all_named(QStringLiteral("svg")).empty());
    // The comparison is with the full list, so the note naming the section must be its only
    // paragraph.
    EXPECT_EQ(section(with_note, 4).texts_of(QStringLiteral("p")),
              QStringList{QStringLiteral("「趋势对比：创业、加盟」无法显示：它不是可以放进报告的 SVG 图。")});
    // The header and both days are still there.
    EXPECT_EQ(table_rows(section(with_note, 4), 0).size(), 3);
}

} // namespace
