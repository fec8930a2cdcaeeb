/*
 * Writes comparison pictures as SVG and reads them back with an XML reader, so the tests see
 * structure and not bytes. A small parser collects the series groups, legend entries, day ticks
 * and title. The tests compare these with a history whose gaps, hidden series and awkward name are
 * known in advance, and with a comparison that is empty.
 */
#include "trends/comparison_svg.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// What the SVG holds, read back as a reader of the file would.
struct ReadSvg {
    // The two shapes are counted apart because a run of several days is written as a polyline and
    // a day alone as a circle.
    struct Series {
        QString stroke;
        int polylines = 0;
        int circles = 0;
    };
    // Keyed by the name in the group's attribute; a hidden series has no group and so no key here,
    // though it is in the legend.
    std::map<QString, Series> series;
    std::map<QString, bool> legend; // name to hidden
    QStringList legend_texts;
    QStringList day_ticks;
    QString title;
    QString error;
};

// Goes through the elements once and remembers which series group is open, so that shapes outside
// one, such as axis lines, are not counted. Malformed input ends the loop early and leaves what
// was read so far, with error set.
ReadSvg read_svg(const QByteArray& bytes) {
    ReadSvg read;
    QXmlStreamReader xml(bytes);
    QString series;
    bool in_legend = false;
    while (!xml.atEnd()) {
        xml.readNext();
        // Any closing group clears the name, so a series group must hold its shapes directly, not
        // after a nested group.
        if (xml.isEndElement() && xml.name() == u"g") {
            series.clear();
            continue;
        }
        if (!xml.isStartElement())
            continue;
        const auto attributes = xml.attributes();
        const QString kind = attributes.value(QLatin1String("class")).toString();
        if (xml.name() == u"g" && attributes.value(QLatin1String("id")) == u"legend")
            in_legend = true;
        if (xml.name() == u"g" && kind == u"series") {
            series = attributes.value(QLatin1String("data-series")).toString();
            read.series[series].stroke = attributes.value(QLatin1String("stroke")).toString();
        } else if (xml.name() == u"g" && kind == u"entry") {
            read.legend[attributes.value(QLatin1String("data-series")).toString()] =
                attributes.value(QLatin1String("data-hidden")) == u"true";
        } else if (xml.name() == u"polyline" && !series.isEmpty()) {
            ++read.series[series].polylines;
        } else if (xml.name() == u"circle" && !series.isEmpty()) {
            ++read.series[series].circles;
        } else if (xml.name() == u"text") {
            // Title and day ticks are recognised by their own id and class before in_legend is
            // looked at, since that flag stays set once the legend has opened.
            const bool is_title = attributes.value(QLatin1String("id")) == u"title";
            // Reads on past the closing tag. An element nested in the text would count as an
            // error.
            const QString content = xml.readElementText();
            if (is_title)
                read.title = content;
            else if (kind == u"day-tick")
                read.day_ticks << content;
            else if (in_legend)
                read.legend_texts << content;
        }
    }
    if (xml.hasError())
        read.error = xml.errorString();
    return read;
}

// The last name holds characters that XML must escape and a control character, U+0001, that XML
// 1.0 cannot hold even when escaped.
trends::KeywordDays history() {
    const QDate may(2026, 5, 1);
    return {
        {text("创业"), {{may, 100, 10}, {may.addDays(1), 200, 20}, {may.addDays(3), 400, 0}}},
        {text("加盟"), {{may, 7, 1}, {may.addDays(2), 10, 1}, {may.addDays(3), 40, 20}}},
        {text("连锁"), {{may, 7, 1}, {may.addDays(3), 10, 1}}},
        {text("<&\"奇怪\x01的词"), {{may, 1, 1}}},
    };
}

TEST(ComparisonSvgTest, ReadsBackWithASeriesGroupPerLineItsGapsAsPiecesAndTheLegend) {
    // 加盟 and 连锁 both have records on May 1 and 4 alone. Their sum is therefore two single days:
    // two circles and no polyline. 创业 has May 1 and 2 as a line and May 4 as a circle.
    const trends::Comparison shown =
        trends::compare(trends::parse_comparison(text("创业, 加盟+连锁, <&\"奇怪\x01的词")).series, history(), {});
    const trends::ComparisonPicture picture = trends::comparison_picture(
        shown, text("「创业」等的趋势对比"), QSizeF(900, 420), {false, false, true}, trends::estimated_metrics());
    ReadSvg read = read_svg(trends::comparison_svg(picture));
    ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    EXPECT_EQ(read.title, text("「创业」等的趋势对比"));
    // Three series were compared and the third is hidden, so two groups remain while the legend
    // keeps three entries.
    ASSERT_EQ(read.series.size(), 2u);
    EXPECT_EQ(read.series.at(text("创业")).polylines, 1);
    EXPECT_EQ(read.series.at(text("创业")).circles, 1);
    EXPECT_EQ(read.series.at(text("创业")).stroke, shown.series[0].colour);
    EXPECT_EQ(read.series.at(text("加盟+连锁")).polylines, 0);
    EXPECT_EQ(read.series.at(text("加盟+连锁")).circles, 2);
    ASSERT_EQ(read.legend.size(), 3u);
    EXPECT_FALSE(read.legend.at(text("创业")));
    EXPECT_TRUE(read.legend[text("<&\"奇怪的词")]); // hidden, and the control character dropped
    EXPECT_EQ(read.legend_texts.size(), 3);
    EXPECT_FALSE(read.day_ticks.isEmpty());
}

// Without series or days the output must still be well-formed XML, with no series group in it.
TEST(ComparisonSvgTest, AnEmptyComparisonIsStillAPicture) {
    const trends::Comparison shown = trends::compare({}, {}, {});
    const ReadSvg read = read_svg(trends::comparison_svg(
        trends::comparison_picture(shown, text("趋势对比"), QSizeF(400, 300), {}, trends::estimated_metrics())));
    EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
    EXPECT_TRUE(read.series.empty());
}

} // namespace
