#include "report/report.h"
#include "trends/comparison.h"
#include "trends/comparison_layout.h"
#include "trends/comparison_svg.h"
#include "trends/comparison_table.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// How many elements named `name` the XML holds, and the texts of its <text> elements.
struct Counted {
    int elements = 0;
    QStringList texts;
    QString error;
};

Counted count(const QByteArray& xml_bytes, const QString& name) {
    Counted counted;
    QXmlStreamReader xml(xml_bytes);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        counted.elements += xml.name() == name ? 1 : 0;
        if (xml.name() == u"text")
            counted.texts.append(xml.readElementText(QXmlStreamReader::IncludeChildElements));
        if (xml.name() == u"script")
            counted.error = QStringLiteral("a script");
    }
    if (xml.hasError())
        counted.error = xml.errorString();
    return counted;
}

// The comparison's chart as its writer makes it goes into a report whole: every line and text, a series named
// from outside as text.
TEST(ComparisonReportTest, TheComparisonsSvgAndTableGoIntoAReportWhole) {
    const QString hostile = QStringLiteral("</svg><script>&\"'");
    const std::vector<trends::SeriesSpec> series{{QStringLiteral("创业"), {QStringLiteral("创业")}},
                                                 {hostile, {hostile}}};
    trends::KeywordDays days;
    for (int day = 0; day < 30; ++day) {
        days[QStringLiteral("创业")].push_back({QDate(2026, 12, 1).addDays(day), 100 + day, 40});
        if (day % 7 != 3)
            days[hostile].push_back({QDate(2026, 12, 1).addDays(day), 50 + 2 * day, 30});
    }
    const trends::Comparison comparison = trends::compare(series, days, {});
    const QString title = trends::comparison_title(series);
    const QByteArray svg = trends::comparison_svg(
        trends::comparison_picture(comparison, title, QSizeF(800, 400), {}, trends::estimated_metrics()));
    const QList<QStringList> rows = trends::comparison_rows(comparison);

    report::Report made{
        title,
        {report::program_text(), QDateTime::currentDateTime(), QStringLiteral("历史与趋势"), {}, QString()},
        {report::ComparisonSection{title, svg, rows}}};
    const QByteArray html = report::report_html(made);
    const Counted drawn = count(svg, QStringLiteral("polyline"));
    const Counted reported = count(html, QStringLiteral("polyline"));
    ASSERT_EQ(drawn.error, QString());
    ASSERT_EQ(reported.error, QString());
    EXPECT_GT(drawn.elements, 1);
    EXPECT_EQ(reported.elements, drawn.elements);
    EXPECT_EQ(reported.texts, drawn.texts);
    EXPECT_TRUE(reported.texts.contains(hostile));
    // The table behind it: a row per day after the header, a cell per series.
    EXPECT_EQ(count(html, QStringLiteral("tr")).elements, rows.size());
}

} // namespace
