#pragma once

#include "history/trend_layout.h"
#include "store/trend_point.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace history {

// The two counts of one keyword by day as lines, a day without figures as a gap, the opportunity days as red marks
// on the 昨日百度查询数量 line, with a title, axes of dates and counts and a legend. Under the mouse it shows the
// figures of the day there.
class TrendChart : public QWidget {
public:
    explicit TrendChart(QWidget* parent = nullptr);

    // `days` in any order; of a day given twice the last counts, and days without a valid date are left out.
    void show_trend(const QString& title, std::vector<TrendPoint> days);

    const QString& title() const { return title_; }
    const std::vector<TrendPoint>& days() const { return days_; }
    // What is drawn at the present size.
    const TrendLayout& trend_layout() const { return layout_; }
    // The day whose figures are shown, if any.
    std::optional<TrendPoint> hovered_day() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void lay_out();
    void hover(std::optional<std::size_t> day);

    QString title_;
    std::vector<TrendPoint> days_;
    TrendLayout layout_;
    std::optional<std::size_t> hovered_;
};

} // namespace history
