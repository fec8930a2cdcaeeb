/*
 * Draws a comparison in a widget and lets mouse and keys hide its series or read out a day. The
 * comparison, the hidden names and the widget's size are the input from which lay_out() makes
 * picture_; painting and hit tests then work on that picture, so they agree on where things are.
 * Hovering changes no layout: it sets hovered_, renews the accessible description and repaints.
 */
#include "history/comparison_chart.h"

#include "history/comparison_painting.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace history {

namespace {

const QColor guide_colour(117, 117, 117);

// A guide at the day and the values in a box beside it, on the side with room, each series' line marked in its
// colour.
void paint_hover(QPainter& painter, const trends::ComparisonPicture& picture, int day, const QStringList& values) {
    const QRectF& plot = picture.plot;
    const qreal x = picture.x_of(day);
    painter.setPen(QPen(guide_colour, 1, Qt::DashLine));
    painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    const QFontMetricsF metrics(painter.font());
    qreal width = 0;
    for (const QString& line : values)
        width = std::max(width, metrics.horizontalAdvance(line));
    const qreal key = metrics.height() / 2;
    // Leaves 5 pixels above and below the lines. Across, the text starts 14 pixels plus the colour
    // mark from the left edge and keeps 10 on the right, which makes the 24.
    QRectF box(0, plot.top() + 6, width + 24 + key, metrics.height() * qreal(values.size()) + 10);
    // In a plot from 50 to 700 a box 150 wide goes right of a guide at 500, to 510, but left of
    // one at 600, to 440, since 760 would pass the edge. Where neither side has room it starts at
    // the plot's left edge.
    box.moveLeft(x + 10 + box.width() <= plot.right() ? x + 10 : std::max(plot.left(), x - 10 - box.width()));
    painter.setPen(guide_colour);
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawRect(box);
    for (int i = 0; i < values.size(); ++i) {
        const qreal top = box.top() + 5 + metrics.height() * i;
        // The first line is the day; then one per series, in the legend's order.
        if (i > 0 && std::size_t(i - 1) < picture.legend.size())
            painter.fillRect(QRectF(box.left() + 8, top + (metrics.height() - key) / 2, key, key),
                             QColor::fromString(picture.legend[std::size_t(i - 1)].colour));
        painter.setPen(QColor(33, 33, 33));
        // Drawing text at a point sets its baseline, hence the ascent added to the line's top.
        painter.drawText(QPointF(box.left() + 14 + key, top + metrics.ascent()), values[i]);
    }
}

} // namespace

// Without mouse tracking, moves would arrive only with a button held down. Strong focus comes by
// click as well as by Tab, so the keys work after either. With WA_OpaquePaintEvent Qt does not
// clear the background first, so painting has to cover the whole widget.
ComparisonChart::ComparisonChart(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ComparisonChart::show_comparison(trends::Comparison comparison, const QString& title) {
    comparison_ = std::move(comparison);
    title_ = title;
    // Names missing from the new comparison are forgotten: a series that goes away and returns
    // later is shown again. The hovered day is dropped because its index may mean another date in
    // the new comparison.
    std::set<QString> kept;
    for (const trends::ComparedSeries& series : comparison_.series)
        if (hidden_.count(series.name))
            kept.insert(series.name);
    hidden_ = std::move(kept);
    hovered_.reset();
    lay_out();
}

// One flag per series, in the comparison's order.
std::vector<bool> ComparisonChart::hidden_flags() const {
    std::vector<bool> flags;
    for (const trends::ComparedSeries& series : comparison_.series)
        flags.push_back(hidden_.count(series.name) > 0);
    return flags;
}

trends::ComparisonPicture ComparisonChart::picture_at(const QSizeF& size) const {
    return trends::comparison_picture(comparison_, title_, size, hidden_flags(), trends::estimated_metrics());
}

QStringList ComparisonChart::hovered_values() const {
    return hovered_ ? trends::day_values(comparison_, *hovered_) : QStringList();
}

bool ComparisonChart::is_hidden(std::size_t series) const {
    return series < comparison_.series.size() && hidden_.count(comparison_.series[series].name);
}

void ComparisonChart::toggle_series(std::size_t series) {
    if (series >= comparison_.series.size())
        return;
    const QString& name = comparison_.series[series].name;
    // erase() returns 0 for a name that was not hidden, and that is the case in which it has to be
    // added.
    if (!hidden_.erase(name))
        hidden_.insert(name);
    lay_out();
}

QSize ComparisonChart::sizeHint() const {
    return {760, 400};
}

QSize ComparisonChart::minimumSizeHint() const {
    return {360, 240};
}

void ComparisonChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint_comparison(painter, picture_);
    if (hovered_)
        paint_hover(painter, picture_, *hovered_, hovered_values());
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight().color(), 1, Qt::DotLine));
        // A one-pixel outline reaches a pixel beyond the rectangle's width and height, so it is
        // drawn one smaller to stay visible.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ComparisonChart::resizeEvent(QResizeEvent*) {
    lay_out();
}

void ComparisonChart::mouseMoveEvent(QMouseEvent* event) {
    hover(trends::day_under(picture_, event->position().x()));
}

void ComparisonChart::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    if (const std::optional<std::size_t> entry = trends::legend_entry_at(picture_, event->position()))
        toggle_series(*entry);
}

void ComparisonChart::leaveEvent(QEvent*) {
    hover(std::nullopt);
}

void ComparisonChart::keyPressEvent(QKeyEvent* event) {
    // Without days last is -1, and the keys go to the base class instead of hovering a day that
    // does not exist.
    const int last = picture_.day_count - 1;
    if (last < 0)
        return QWidget::keyPressEvent(event);
    switch (event->key()) {
    case Qt::Key_Left:
        // With no day hovered, Left starts from behind the last day and Right from before the
        // first. Over 30 days Left therefore shows day 29 first and Right day 0; at the ends they
        // stay put.
        return hover(std::max(0, hovered_.value_or(last + 1) - 1));
    case Qt::Key_Right:
        return hover(std::min(last, hovered_.value_or(-1) + 1));
    case Qt::Key_Home:
        return hover(0);
    case Qt::Key_End:
        return hover(last);
    // The codes of the digit keys are consecutive: 3 gives entry 2, and 0 gives entry 9.
    // toggle_series() ignores an entry past the last series.
    default:
        // 1 to 9 and 0 stand for the legend's ten entries, for those who do not click.
        if (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9)
            return toggle_series(std::size_t(event->key() == Qt::Key_0 ? 9 : event->key() - Qt::Key_1));
        QWidget::keyPressEvent(event);
    }
}

// The picture comes first, since the hovered day is checked against its day count and the
// description depends on whether that day survives.
void ComparisonChart::lay_out() {
    picture_ = picture_at(QSizeF(size()));
    if (hovered_ && *hovered_ >= picture_.day_count)
        hovered_.reset();
    describe();
    update();
}

// The hovered day's values, or how to reach them.
void ComparisonChart::describe() {
    setAccessibleDescription(hovered_ ? hovered_values().join(u'\n')
                                      : title_ + QStringLiteral("：方向键逐日读出各条线的数值，数字键 1 到 0 "
                                                                "显示或隐藏各条线，「查看数据」列出全部数值。"));
}

void ComparisonChart::hover(std::optional<int> day) {
    // Many mouse moves stay on the same day; they cost no repaint and do not renew the
    // description.
    if (day == hovered_)
        return;
    hovered_ = day;
    describe();
    update();
}

} // namespace history
