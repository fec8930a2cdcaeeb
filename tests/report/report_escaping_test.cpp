/*
 * Puts one hostile text into the report's outside-supplied places, renders the report and reads it
 * back, to show that the text arrives as text and not as markup. For each case, everywhere()
 * builds the report, report_html() writes it and read_html() parses it. The raw bytes are searched
 * for tags first; the tree is then checked for foreign elements, event attributes and the exact
 * text a reader sees. Both directions are needed, because a report that simply dropped the text
 * would pass the search for tags.
 */
#include "html_tree.h"
#include "report_fixture.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

// The elements a report is made of, the map's among them; anything else came from a text that broke out.
const QSet<QString> report_elements{
    QStringLiteral("html"),  QStringLiteral("head"),   QStringLiteral("meta"),    QStringLiteral("title"),
    QStringLiteral("style"), QStringLiteral("body"),   QStringLiteral("header"),  QStringLiteral("h1"),
    QStringLiteral("h2"),    QStringLiteral("h3"),     QStringLiteral("dl"),      QStringLiteral("dt"),
    QStringLiteral("dd"),    QStringLiteral("nav"),    QStringLiteral("ol"),      QStringLiteral("ul"),
    QStringLiteral("li"),    QStringLiteral("a"),      QStringLiteral("section"), QStringLiteral("p"),
    QStringLiteral("table"), QStringLiteral("thead"),  QStringLiteral("tbody"),   QStringLiteral("tr"),
    QStringLiteral("th"),    QStringLiteral("td"),     QStringLiteral("figure"),  QStringLiteral("figcaption"),
    QStringLiteral("div"),   QStringLiteral("footer"), QStringLiteral("svg"),     QStringLiteral("g"),
    QStringLiteral("rect"),  QStringLiteral("text"),
};

// The hostile text everywhere a text from outside goes: the keyword, its lists and a region, a group's name, a
// mining run's seed and source, a comparison's series, the history's place.
report::Report everywhere(const QString& hostile) {
    // The hostile region comes first and is paired by position with volume 5, which is the pair
    // the map check at the end of the test looks for.
    search::Findings found =
        findings(hostile, 100, 60, {hostile, QStringLiteral("广东")}, {QStringLiteral("5"), QStringLiteral("10")});
    // findings() derives its lists from the keyword, for example by adding 项目 to it. Replacing
    // them leaves entries equal to the hostile text itself, as the whole-entry match on li needs.
    found.similar = {hostile};
    found.exact = {hostile};
    report::MiningSection run;
    run.settings.seeds = {hostile};
    // The same finding goes in twice: as a seed, level 0 without a source, and at level 1 with the
    // hostile text as its source.
    run.mined = {{found, 0, QString()}, {found, 1, hostile}};
    report::Provenance told = provenance();
    told.collected_by = hostile;
    told.history_place = hostile;
    told.settings = {{hostile, hostile}};
    return {hostile,
            told,
            {report::KeywordSection{found, noon_utc()}, report::KeywordSetSection{hostile, {found}}, run,
             report::ComparisonSection{hostile, {}, {{QStringLiteral("日期"), hostile}, {hostile, hostile}}}}};
}

TEST(ReportEscapingTest, TextsFromOutsideStayText) {
    const struct {
        QString given;
        QString shown; // what a reader sees of it: what HTML cannot hold is dropped
    } cases[] = {
        {QStringLiteral("<script>alert(1)</script>"), QStringLiteral("<script>alert(1)</script>")},
        {QStringLiteral("&\"'"), QStringLiteral("&\"'")},
        {QStringLiteral("\"><img src=x onerror=alert(1)>"), QStringLiteral("\"><img src=x onerror=alert(1)>")},
        {QStringLiteral("'><b onclick='x'>粗"), QStringLiteral("'><b onclick='x'>粗")},
        {QStringLiteral("</svg></div><p>破</p>"), QStringLiteral("</svg></div><p>破</p>")},
        {QStringLiteral("</style></title><!-- ]]> &amp; &#60;"),
         QStringLiteral("</style></title><!-- ]]> &amp; &#60;")},
        {QStringLiteral("控制\x01\x1b字符") + QChar(u'\xd800') + QChar(u'\xfffe'), QStringLiteral("控制字符")},
    };
    for (const auto& c : cases) {
        // The tags searched for in these bytes must not match the report's own markup: "<b " keeps
        // its space so that <body> does not count, and <p>破 needs its 破 because paragraphs are
        // legitimate.
        const QByteArray html = report::report_html(everywhere(c.given));
        const std::string name = c.given.toStdString();
        for (const char* broken : {"<script", "<img", "<b ", "<p>破", "<!--"})
            EXPECT_FALSE(html.contains(broken)) << name << " left " << broken;
        const HtmlTree tree = read_html(html);
        // The checks below need a tree, so a page that does not parse ends the whole test, later
        // cases included.
        ASSERT_EQ(tree.error, QString()) << name;
        const std::vector<const HtmlElement*> strangers =
            tree.root->all([](const HtmlElement& element) { return !report_elements.contains(element.name); });
        // The message is evaluated only on failure, so front() is not called on an empty list.
        EXPECT_TRUE(strangers.empty()) << name << ": " << strangers.front()->name.toStdString();
        // A text that escapes from an attribute's quotes can add a handler without adding an
        // element, which the check above would not notice.
        const std::vector<const HtmlElement*> with_events = tree.root->all([](const HtmlElement& element) {
            for (const auto& [attribute, value] : element.attributes)
                if (attribute.startsWith(QStringLiteral("on"), Qt::CaseInsensitive))
                    return true;
            return false;
        });
        EXPECT_TRUE(with_events.empty()) << name;
        EXPECT_EQ(tree.root->texts_of(QStringLiteral("h1")), QStringList{c.shown}) << name;
        EXPECT_EQ(tree.root->texts_of(QStringLiteral("title")).value(0), c.shown) << name;
        // contains() on a string list compares whole entries, so a text cut short or escaped twice
        // fails here.
        EXPECT_TRUE(tree.root->texts_of(QStringLiteral("li")).contains(c.shown)) << name;
        EXPECT_TRUE(tree.root->texts_of(QStringLiteral("dd")).contains(c.shown)) << name;
        EXPECT_TRUE(tree.root->texts_of(QStringLiteral("td")).contains(c.shown)) << name;
        // The region that matched no tile is named in the map itself.
        QStringList map_texts;
        for (const HtmlElement* svg : tree.root->all_named(QStringLiteral("svg")))
            map_texts += svg->texts_of(QStringLiteral("text"));
        EXPECT_TRUE(map_texts.contains(c.shown + QStringLiteral("：5"))) << name;
    }
}

} // namespace
