/*
 * Draws the trend chart and follows the mouse over it. New data, a new size or a new font lead to
 * lay_out, which computes all positions once and asks for a repaint; paintEvent then only draws
 * from the stored layout. The paint functions share one painter, so pen and brush carry over from
 * one to the next and each sets what it needs. The hovered day is an index into the sorted days
 * and has to be dropped whenever these are replaced.
 */
#include "history/trend_chart.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace history {

namespace {

const QColor total_colour(0x20, 0x60, 0xc0);
const QColor biz_colour(0x30, 0xa0, 0x40);
const QColor opportunity_colour(0xd0, 0x20, 0x20);
const QColor grid_colour(0xe4, 0xe4, 0xe4);
const QColor axis_colour(0x80, 0x80, 0x80);
const QColor text_colour(0x30, 0x30, 0x30);

// Of each day only the last given counts, by day.
std::vector<TrendPoint> by_day(std::vector<TrendPoint> days) {
    days.erase(std::remove_if(days.begin(), days.end(), [](const TrendPoint& day) { return !day.day.isValid(); }),
               days.end());
    // The sort must be stable: days given twice keep their given order, so the loop below
    // overwrites the earlier with the later. The layout and the search under the mouse also need
    // this order.
    std::stable_sort(days.begin(), days.end(), [](const TrendPoint& a, const TrendPoint& b) { return a.day < b.day; });
    std::vector<TrendPoint> unique;
    unique.reserve(days.size());
    for (const TrendPoint& day : days)
        if (!unique.empty() && unique.back().day == day.day)
            unique.back() = day;
        else
            unique.push_back(day);
    return unique;
}

void paint_title(QPainter& painter, const TrendLayout& layout, const QString& title) {
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() + 1);
    // The bold font must not reach the axis labels and the legend, which are drawn later with the
    // same painter and were laid out for the widget's own font.
    painter.save();
    painter.setFont(font);
    painter.drawText(layout.title, Qt::AlignCenter, title);
    painter.restore();
}

void paint_axes(QPainter& painter, const TrendLayout& layout) {
    const QRectF& plot = layout.plot;
    const qreal line = painter.fontMetrics().height();
    for (const AxisTick& tick : layout.count_ticks) {
        painter.setPen(grid_colour);
        painter.drawLine(QPointF(plot.left(), tick.at), QPointF(plot.right(), tick.at));
        painter.setPen(text_colour);
        // The label's box is one line high around the tick and ends 4 pixels before the plot.
        painter.drawText(QRectF(0, tick.at - line / 2, plot.left() - 4, line), Qt::AlignRight | Qt::AlignVCenter,
                         tick.label);
    }
    for (const AxisTick& tick : layout.day_ticks) {
        painter.setPen(axis_colour);
        painter.drawLine(QPointF(tick.at, plot.bottom()), QPointF(tick.at, plot.bottom() + 4));
        painter.setPen(text_colour);
        // The box is far wider than a date and centred on the tick, so the text is centred there
        // without being measured again.
        painter.drawText(QRectF(tick.at - 200, plot.bottom() + 5, 400, line), Qt::AlignHCenter | Qt::AlignTop,
                         tick.label);
    }
    // The axes come after the grid, as the grid line of count 0 lies on the bottom axis.
    painter.setPen(axis_colour);
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
}

// A filled circle, drawn once and stamped at each point: hundreds of antialiased ellipses cost far more.
class Dots {
public:
    Dots(const QPainter& painter, qreal radius, QColor colour) {
        const qreal ratio = painter.device()->devicePixelRatioF();
        // One pixel stays free on each side for the soft edge: a radius of 2.5 gives a side of 7.
        // On a screen with ratio 2 the image has 14 x 14 real pixels, but the painter below still
        // works in the 7 x 7 of the chart's units.
        const int side = int(std::ceil(2 * radius + 2));
        sprite_ = QImage(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
        sprite_.setDevicePixelRatio(ratio);
        // A new QImage holds undefined pixels, which would show around the circle.
        sprite_.fill(Qt::transparent);
        QPainter sprite_painter(&sprite_);
        sprite_painter.setRenderHint(QPainter::Antialiasing);
        sprite_painter.setPen(Qt::NoPen);
        sprite_painter.setBrush(colour);
        sprite_painter.drawEllipse(QPointF(side / 2.0, side / 2.0), radius, radius);
        offset_ = QPointF(side / 2.0, side / 2.0);
    }

    void draw(QPainter& painter, QPointF at) const { painter.drawImage(at - offset_, sprite_); }

private:
    QImage sprite_;
    QPointF offset_;
};

void paint_lines(QPainter& painter, const TrendLayout& layout, const std::vector<QPolygonF>& lines, QColor colour) {
    // A line of one pixel takes the raster engine's fast path, which matters on crowded days.
    painter.setPen(QPen(colour, layout.day_width >= 3 ? 2 : 1));
    const Dots dots(painter, 2.5, colour);
    for (const QPolygonF& line : lines) {
        painter.drawPolyline(line);
        // A polyline of one point draws nothing, so a day between two gaps would vanish without
        // its dot, however crowded the chart is.
        if (line.size() == 1 || layout.points_visible)
            for (const QPointF& point : line)
                dots.draw(painter, point);
    }
}

qreal mark_radius(const TrendLayout& layout) {
    // Marks shrink on crowded days but stay visible: a day 1 pixel wide gives 2, 2 pixels give 3,
    // and from 3 pixels on it is 4.5.
    return std::clamp(layout.day_width * 1.5, qreal(2), qreal(4.5));
}

void paint_marks(QPainter& painter, const TrendLayout& layout) {
    const Dots marks(painter, mark_radius(layout), opportunity_colour);
    for (const QPointF& mark : layout.marks)
        marks.draw(painter, mark);
}

// The two lines and the mark, side by side in the middle of the legend's band.
void paint_legend(QPainter& painter, const TrendLayout& layout) {
    const QString names[] = {QString::fromUtf8(total_series_name), QString::fromUtf8(biz_series_name),
                             QString::fromUtf8(opportunity_series_name)};
    constexpr qreal sample = 22, gap = 6, spacing = 20;
    // Three entries have two spaces between them. The total has to be known first, as drawing
    // starts half of it left of the middle.
    qreal width = 2 * spacing;
    for (const QString& name : names)
        width += sample + gap + painter.fontMetrics().horizontalAdvance(name);
    qreal x = layout.legend.center().x() - width / 2;
    const qreal y = layout.legend.center().y();
    for (int i = 0; i < 3; ++i) {
        if (i < 2) {
            painter.setPen(QPen(i == 0 ? total_colour : biz_colour, 2));
            painter.drawLine(QPointF(x, y), QPointF(x + sample, y));
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(opportunity_colour);
            painter.drawEllipse(QPointF(x + sample / 2, y), 4.5, 4.5);
        }
        x += sample + gap;
        painter.setPen(text_colour);
        const qreal text_width = painter.fontMetrics().horizontalAdvance(names[i]);
        painter.drawText(QRectF(x, layout.legend.top(), text_width + 1, layout.legend.height()), Qt::AlignVCenter,
                         names[i]);
        x += text_width + spacing;
    }
}

// A guide at the day and its figures in a box beside it, on the side with room.
void paint_hover(QPainter& painter, const TrendLayout& layout, const TrendPoint& day) {
    const QRectF& plot = layout.plot;
    const qreal x = layout.x_of(day.day);
    painter.setPen(QPen(axis_colour, 1, Qt::DashLine));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    const QStringList figures = day_figures(day);
    const QFontMetricsF metrics(painter.font());
    qreal width = 0;
    for (const QString& figure : figures)
        width = std::max(width, metrics.horizontalAdvance(figure));
    QRectF box(0, plot.top() + 6, width + 16, metrics.height() * qreal(figures.size()) + 10);
    // With the plot ending at 500 and a box of 150, a day at 340 still has it on the right, ending
    // exactly at 500; a day at 341 has it on the left, from 181.
    box.moveLeft(x + 10 + box.width() <= plot.right() ? x + 10 : x - 10 - box.width());
    painter.setPen(axis_colour);
    // The brush must be set here, as the legend leaves its red one on the painter.
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRect(box);
    painter.setPen(text_colour);
    // Text drawn at a point stands on its baseline, hence the ascent; the 8 and 5 pixels are half
    // of what the box adds to the text's width and height.
    for (int i = 0; i < figures.size(); ++i)
        painter.drawText(QPointF(box.left() + 8, box.top() + 5 + metrics.ascent() + metrics.height() * i), figures[i]);
}

} // namespace

TrendChart::TrendChart(QWidget* parent) : QWidget(parent) {
    // Without tracking, Qt sends mouse moves only while a button is held down. The opaque
    // attribute stops Qt from clearing the background, so paintEvent has to fill the whole widget
    // itself.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TrendChart::show_trend(const QString& title, std::vector<TrendPoint> days) {
    title_ = title;
    days_ = by_day(std::move(days));
    // The old index could point past the end of the new days, or at another day.
    hovered_.reset();
    lay_out();
}

std::optional<TrendPoint> TrendChart::hovered_day() const {
    return hovered_ ? std::optional<TrendPoint>(days_[*hovered_]) : std::nullopt;
}

QSize TrendChart::sizeHint() const {
    return {600, 320};
}

QSize TrendChart::minimumSizeHint() const {
    return {300, 200};
}

void TrendChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(text_colour);
    paint_title(painter, layout_, title_);
    paint_axes(painter, layout_);
    // Switched on only after the axes, whose straight lines stay sharp without it. What comes
    // later covers what came before: marks lie on the lines, and the hover box on everything.
    painter.setRenderHint(QPainter::Antialiasing);
    paint_lines(painter, layout_, layout_.total_lines, total_colour);
    paint_lines(painter, layout_, layout_.biz_lines, biz_colour);
    paint_marks(painter, layout_);
    paint_legend(painter, layout_);
    if (hovered_)
        paint_hover(painter, layout_, days_[*hovered_]);
}

void TrendChart::resizeEvent(QResizeEvent*) {
    lay_out();
}

void TrendChart::changeEvent(QEvent* event) {
    // Label widths and line heights come from the font, so the old layout would no longer match
    // the text.
    if (event->type() == QEvent::FontChange)
        lay_out();
    QWidget::changeEvent(event);
}

void TrendChart::mouseMoveEvent(QMouseEvent* event) {
    hover(day_at(days_, layout_, event->position().x()));
}

void TrendChart::leaveEvent(QEvent*) {
    hover(std::nullopt);
}

void TrendChart::lay_out() {
    layout_ = lay_out_trend(days_, QRectF(rect()), QFontMetricsF(font()));
    update();
}

void TrendChart::hover(std::optional<std::size_t> day) {
    // Moves within the same day are frequent and change nothing, so they cost no repaint.
    if (day == hovered_)
        return;
    hovered_ = day;
    update();
}

} // namespace history
