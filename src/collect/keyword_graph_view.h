#pragma once

#include "keyword_graph/graph_picture.h"

#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace collect {

// Draws a keyword graph as graph_picture() placed it: nothing is worked out here but which nodes are in sight.
// The wheel and + / - zoom (about the mouse, else the middle), dragging and the arrow keys pan, 0 shows the whole
// graph. Labels show for the largest nodes and the seeds, and for every node once it is drawn large enough;
// hovering a node shows its keyword and figures; a click chooses it. Nodes highlighted stand out, the others fade.
// Until a picture is given it says what it waits for.
class KeywordGraphView : public QWidget {
    Q_OBJECT

public:
    explicit KeywordGraphView(QWidget* parent = nullptr);

    // Shows `picture`, the whole of it; nullptr shows `waiting` instead.
    void set_picture(std::shared_ptr<const keyword_graph::GraphPicture> picture, const QString& waiting = {});
    const keyword_graph::GraphPicture* picture() const { return picture_.get(); }
    // By node; empty highlights none.
    void set_highlighted(std::vector<bool> nodes);
    const std::vector<bool>& highlighted() const { return highlighted_; }
    void choose(std::optional<std::size_t> node);
    std::optional<std::size_t> chosen() const { return chosen_; }

    qreal zoom() const { return zoom_; }
    // The picture's point in the middle of the view.
    QPointF middle() const { return middle_; }
    void zoom_by(qreal factor, const QPointF& about);
    void zoom_by(qreal factor) { zoom_by(factor, QRectF(rect()).center()); }
    void pan_by(const QPointF& pixels);
    void show_whole();
    void centre_on(std::size_t node);
    // Centres on the node unless it is in sight already.
    void bring_into_sight(std::size_t node);
    // Where a point of the picture is in the view, and back.
    QPointF view_point(const QPointF& picture_point) const;
    QPointF picture_point(const QPointF& view_point) const;

    QSize sizeHint() const override { return {900, 640}; }

signals:
    void node_clicked(int node);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    std::optional<std::size_t> node_under(const QPointF& view_point) const;
    QRectF whole_area() const;
    qreal whole_zoom() const;

    std::shared_ptr<const keyword_graph::GraphPicture> picture_;
    QString waiting_;
    std::vector<bool> highlighted_;
    std::optional<std::size_t> chosen_;
    qreal zoom_ = 1;
    QPointF middle_;
    bool whole_ = true; // showing the whole graph: a resize keeps it whole
    std::optional<QPointF> pressed_at_;
    QPointF dragged_from_;
};

// What the view draws: the picture's part in `visible` (picture units) through `to_view`, which scales by `zoom`.
struct GraphFrame {
    QTransform to_view;
    qreal zoom = 1;
    QRectF visible;
    const std::vector<bool>* highlighted = nullptr;
    std::optional<std::size_t> chosen;
};
void paint_graph(QPainter& painter, const keyword_graph::GraphPicture& picture, const GraphFrame& frame);
// The legend, in the view's own pixels from its top left corner.
void paint_legend(QPainter& painter, const keyword_graph::GraphPicture& picture);
// The whole graph on white, its longer side at most `longest` pixels (at most its own size): what 导出PNG… saves.
QImage graph_image(const keyword_graph::GraphPicture& picture, int longest = 4096);

} // namespace collect
