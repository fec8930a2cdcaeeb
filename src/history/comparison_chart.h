#pragma once

#include "trends/comparison_layout.h"

#include <QWidget>

#include <optional>
#include <set>

namespace history {

// The comparison drawn as laid out by trends::comparison_picture(): a click on a legend entry (or its number key,
// 1 to 9 and 0 for the tenth) hides or shows its series, the mouse (or the arrow keys, Home and End) shows a day
// and every series' value on it, also as the accessible description for a screen reader.
class ComparisonChart : public QWidget {
    Q_OBJECT

public:
    explicit ComparisonChart(QWidget* parent = nullptr);

    // Series hidden before stay hidden when the new comparison has them (by name).
    void show_comparison(trends::Comparison comparison, const QString& title);

    const trends::Comparison& comparison() const { return comparison_; }
    const QString& title() const { return title_; }
    // What is drawn at the present size.
    const trends::ComparisonPicture& picture() const { return picture_; }
    // The same comparison, hidden series included, at another size (for exports).
    trends::ComparisonPicture picture_at(const QSizeF& size) const;
    std::optional<int> hovered_day() const { return hovered_; }
    // What the mouse shows at the hovered day, one line each; empty when none.
    QStringList hovered_values() const;
    bool is_hidden(std::size_t series) const;
    void toggle_series(std::size_t series);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::vector<bool> hidden_flags() const;
    void lay_out();
    void hover(std::optional<int> day);
    void describe();

    trends::Comparison comparison_;
    QString title_;
    std::set<QString> hidden_;
    trends::ComparisonPicture picture_;
    std::optional<int> hovered_;
};

} // namespace history
