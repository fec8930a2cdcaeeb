/*
 * Checks the trend chart both inside the history dialog and as a widget on its own. ChartTest
 * stores a set of searches before its tests run and opens the dialog on them, which covers the way
 * from the history file to the chart's days. The TrendChartTest cases hand points straight to the
 * chart, then send it mouse events or look at the pixels of its picture. These take their
 * positions from the chart's own layout, so they hold no fixed coordinates.
 */
#include "history_fixture.h"

#include "history/trend_chart.h"

#include <QImage>
#include <QMouseEvent>

namespace history {

// Found by the test framework next to the type.
void PrintTo(const TrendPoint& point, std::ostream* out) {
    *out << point.day.toString(Qt::ISODate).toStdString() << " " << point.total << "/" << point.biz
         << (point.opportunity ? " opportunity" : "");
}

} // namespace history

namespace {

using history::TrendChart;
using history::TrendPoint;

QDateTime at(int day, int hour) {
    return QDateTime(QDate(2026, 11, day), QTime(hour, 0));
}

QDate november(int day) {
    return QDate(2026, 11, day);
}

const QString opportunity = QStringLiteral("蕴含商机");
const QString none = QStringLiteral("没有商机");

// Searches on the 2nd (twice), 3rd, 5th, 6th (twice, the later one without an opportunity) and 9th of November:
// the counts describe the 1st, 2nd, 4th, 5th and 8th. A search of another keyword on the 4th stays off the chart.
class ChartTest : public HistoryTest {
protected:
    ChartTest() {
        const QString keyword = QStringLiteral("创业");
        // The search of the 6th at 23:00 is listed before the one at 7:00, so the last search of a
        // day has to be told by its time and not by its place in the list: 5/6 must win over
        // 140/14.
        store_searches(history_path,
                       {{at(2, 9), found(keyword, QStringLiteral("100"), QStringLiteral("10"), opportunity)},
                        {at(2, 18), found(keyword, QStringLiteral("120"), QStringLiteral("12"), opportunity)},
                        {at(3, 8), found(keyword, QStringLiteral("90"), QStringLiteral("95"), none)},
                        {at(4, 8), found(QStringLiteral("网店"), QStringLiteral("7"), QStringLiteral("7"), none)},
                        {at(5, 8), found(keyword, QStringLiteral("130"), QStringLiteral("13"), opportunity)},
                        {at(6, 23), found(keyword, QStringLiteral("5"), QStringLiteral("6"), none)},
                        {at(6, 7), found(keyword, QStringLiteral("140"), QStringLiteral("14"), opportunity)},
                        {at(9, 12), found(keyword, QStringLiteral("1234"), QStringLiteral("50"), opportunity)}});
    }

    // Null when the dialog or the chart in it is missing. ASSERT_NE cannot be used in a function
    // that returns a value, so each caller asserts on the result before using it.
    TrendChart* chart_of(const QString& keyword) {
        history->open_dialog(keyword);
        EXPECT_NE(dialog(), nullptr);
        return dialog() ? dialog()->findChild<TrendChart*>(QStringLiteral("趋势图")) : nullptr;
    }
};

TEST_F(ChartTest, TheDialogShowsTheLastSearchOfEachDayWithItsGaps) {
    TrendChart* chart = chart_of(QStringLiteral("创业"));
    ASSERT_NE(chart, nullptr);
    // The days arrive some time after the dialog opens; the checks below read them only once they
    // are there.
    ASSERT_TRUE(wait_for([chart] { return !chart->days().empty(); }));
    EXPECT_EQ(chart->title(), QStringLiteral("「创业」的趋势"));
    EXPECT_EQ(chart->days(), std::vector<TrendPoint>({{november(1), 120, 12, true},
                                                      {november(2), 90, 95, false},
                                                      {november(4), 130, 13, true},
                                                      {november(5), 5, 6, false},
                                                      {november(8), 1234, 50, true}}));
    // Missing days cut the line: the 1st and 2nd, the 4th and 5th, and the 8th alone make three
    // pieces, so a single day still counts as one. The marks are those of the 1st, 4th and 8th.
    EXPECT_EQ(chart->trend_layout().total_lines.size(), 3u);
    EXPECT_EQ(chart->trend_layout().marks.size(), 3u);
}

TEST_F(ChartTest, WithoutASelectedKeywordTheChartAsksForOne) {
    TrendChart* chart = chart_of(QString());
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->title(), QStringLiteral("请在左侧选择关键字"));
    EXPECT_TRUE(chart->days().empty());
    EXPECT_TRUE(chart->trend_layout().total_lines.empty());
}

void move_mouse(QWidget* widget, QPointF to) {
    // No button is held, as in plain hovering. sendEvent() delivers before it returns, so the
    // event may live on the stack and hovered_day() can be read right after the call.
    QMouseEvent move(QEvent::MouseMove, to, widget->mapToGlobal(to), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

TEST(TrendChartTest, TakesDaysInAnyOrderAndShowsTheFiguresOfTheDayUnderTheMouse) {
    TrendChart chart;
    chart.resize(640, 320);
    // The days come out of order, one has no valid date and the 1st is there twice. The chart must
    // sort them, drop the invalid one and keep the later entry for the 1st, 120/12 instead of
    // 100/10.
    chart.show_trend(QStringLiteral("「创业」的趋势"), {{november(4), 130, 13, true},
                                                        {november(1), 100, 10, false},
                                                        {QDate(), 1, 1, false},
                                                        {november(2), 90, 95, false},
                                                        {november(1), 120, 12, true}});
    EXPECT_EQ(chart.days(),
              std::vector<TrendPoint>(
                  {{november(1), 120, 12, true}, {november(2), 90, 95, false}, {november(4), 130, 13, true}}));
    const qreal middle = chart.trend_layout().plot.center().y();
    move_mouse(&chart, {chart.trend_layout().x_of(november(2)), middle});
    EXPECT_EQ(chart.hovered_day(), TrendPoint({november(2), 90, 95, false}));
    // The 3rd lies between two days with figures but has none itself, so the chart must not fall
    // back to a neighbour.
    move_mouse(&chart, {chart.trend_layout().x_of(november(3)), middle});
    EXPECT_EQ(chart.hovered_day(), std::nullopt);
    move_mouse(&chart, {chart.trend_layout().x_of(november(4)), middle});
    EXPECT_EQ(chart.hovered_day(), TrendPoint({november(4), 130, 13, true}));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&chart, &leave);
    EXPECT_EQ(chart.hovered_day(), std::nullopt);
}

// Allows for drawn edges that blend into their surroundings: each channel may differ by up to 39,
// so a green value of 96 accepts 57 to 135.
bool near_colour(QColor pixel, QColor colour) {
    return std::abs(pixel.red() - colour.red()) < 40 && std::abs(pixel.green() - colour.green()) < 40 &&
           std::abs(pixel.blue() - colour.blue()) < 40;
}

// Whether a pixel within `radius` of `centre` is near the colour.
bool colour_near(const QImage& picture, QPointF centre, int radius, QColor colour) {
    // The area is a square: a radius of 2 looks at 5 by 5 pixels. Those outside the picture are
    // skipped, so a centre near the border is allowed.
    for (int y = int(centre.y()) - radius; y <= int(centre.y()) + radius; ++y)
        for (int x = int(centre.x()) - radius; x <= int(centre.x()) + radius; ++x)
            if (picture.rect().contains(x, y) && near_colour(picture.pixelColor(x, y), colour))
                return true;
    return false;
}

// Looks down one pixel column over the height of the plot, both ends included. The column and the
// plot must lie inside the picture, as no bounds are tested here.
bool column_has(const QImage& picture, int x, const QRectF& plot, QColor colour) {
    for (int y = int(plot.top()); y <= int(plot.bottom()); ++y)
        if (near_colour(picture.pixelColor(x, y), colour))
            return true;
    return false;
}

// The picture itself: red on the opportunity days, line colour on a day with figures, none on a day without.
TEST(TrendChartTest, ThePictureMarksOpportunitiesAndLeavesGapsEmpty) {
    // These must match the colours the chart draws with. They lie far enough apart that no single
    // pixel can pass near_colour() for two of them.
    const QColor blue(0x20, 0x60, 0xc0), green(0x30, 0xa0, 0x40), red(0xd0, 0x20, 0x20);
    TrendChart chart;
    chart.resize(640, 320);
    chart.show_trend(QStringLiteral("「创业」的趋势"), {{november(1), 100, 40, false},
                                                        {november(2), 300, 60, true},
                                                        {november(3), 200, 50, false},
                                                        {november(4), 250, 90, false},
                                                        {november(6), 280, 70, false},
                                                        {november(7), 220, 80, true}});
    const QImage picture = chart.grab().toImage();
    // Layout positions are used as pixel positions below, which holds only while the picture has
    // one pixel per unit of the widget.
    ASSERT_EQ(picture.size(), QSize(640, 320));
    const history::TrendLayout& layout = chart.trend_layout();
    for (const QPointF& mark : layout.marks)
        EXPECT_TRUE(colour_near(picture, mark, 2, red));
    // The first point of the first line is the 1st, which has figures but no opportunity.
    EXPECT_FALSE(colour_near(picture, layout.total_lines[0][0], 2, red)) << "no mark on a day without opportunity";
    EXPECT_TRUE(column_has(picture, int(layout.x_of(november(3))), layout.plot, blue));
    EXPECT_TRUE(column_has(picture, int(layout.x_of(november(3))), layout.plot, green));
    // The 5th has no figures, but the layout still gives it a place between the 4th and 6th. A
    // line drawn across the gap would leave its colour in this column.
    const int gap = int(layout.x_of(november(5)));
    EXPECT_FALSE(column_has(picture, gap, layout.plot, blue));
    EXPECT_FALSE(column_has(picture, gap, layout.plot, green));
}

} // namespace
