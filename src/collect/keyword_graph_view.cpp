/*
 * Paints a laid-out graph on screen or into an image, and turns wheel, keys and mouse into moves
 * and choices. Two values map the picture to the widget: middle_, the picture point at the
 * widget's centre, and zoom_, the pixels per picture unit; input changes them and asks for a
 * repaint. paint_graph() draws rings, edges, nodes and labels in that order, so that later layers
 * cover earlier ones, and takes all it needs to know of the view from a GraphFrame, which lets
 * graph_image() use it without a widget. While whole_ holds, a resize fits the graph again;
 * zooming, panning or centring ends that.
 */
#include "collect/keyword_graph_view.h"

#include "keyword_graph/graph_svg.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <map>

namespace collect {

namespace {

constexpr qreal zoom_step = 1.25;
constexpr qreal pan_step = 60;
constexpr qreal largest_zoom = 8;
// Past this, a disc is a dot: a square of two pixels, far cheaper to fill than an ellipse.
constexpr qreal dot_radius = 1.5;
// A node drawn at least this large is labelled, whatever its rank; so is every node past the zoom below.
constexpr qreal labelled_radius = 9;
constexpr qreal labelling_zoom = 1.5;
// Room the whole graph leaves for the legend on the left and for labels around the nodes, in pixels.
constexpr qreal legend_room = 200;
constexpr qreal label_room = 28;
constexpr qreal whole_largest_zoom = 2;
// A click that moves less than this is a click, not a drag.
constexpr qreal click_slack = 4;
// Antialiasing costs more than a frame's time past this many lines; so many lines blur together anyway.
constexpr std::size_t smooth_lines = 3000;
// More labels than a view holds apart.
constexpr std::size_t most_labels = 400;

QColor colour(const keyword_graph::Rgb& rgb) {
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// A colour three quarters of the way to white: what is not highlighted.
QColor faded(const QColor& full) {
    // For example a channel of 0 becomes (0 + 765) / 4 = 191, and one of 255 stays 255.
    return QColor((full.red() + 3 * 255) / 4, (full.green() + 3 * 255) / 4, (full.blue() + 3 * 255) / 4);
}

QPen line_pen(keyword_graph::FoundIn found_in, bool fade) {
    const keyword_graph::LineStyle style = keyword_graph::line_style(found_in);
    QPen pen(fade ? faded(colour(style.colour)) : colour(style.colour), style.width);
    pen.setCosmetic(true);
    // QPen counts dash lengths in pen widths, not pixels. Without dashes the line stays solid.
    if (!style.dashes.empty())
        pen.setDashPattern(QList<qreal>(style.dashes.begin(), style.dashes.end()));
    return pen;
}

int style_index(keyword_graph::FoundIn found_in) {
    return static_cast<int>(found_in);
}

// Whether the box with corners a and b meets the visible area, borders included. For a slanting
// edge this is only a quick test: its box may overlap a corner of the view while the line itself
// passes outside, and it is then drawn for nothing.
bool in_sight(const QRectF& visible, const QPointF& a, const QPointF& b) {
    return std::max(a.x(), b.x()) >= visible.left() && std::min(a.x(), b.x()) <= visible.right() &&
           std::max(a.y(), b.y()) >= visible.top() && std::min(a.y(), b.y()) <= visible.bottom();
}

void paint_rings(QPainter& painter, const keyword_graph::GraphPicture& picture, const GraphFrame& frame) {
    QPen pen(QColor(238, 238, 238));
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // The rings lie around the picture's origin. The painter stays in pixels, so the centre is
    // mapped and the radii are multiplied by the zoom here.
    const QPointF centre = frame.to_view.map(QPointF(0, 0));
    for (qreal ring : picture.rings)
        if (ring > 0 && in_sight(frame.visible, QPointF(-ring, -ring), QPointF(ring, ring)))
            painter.drawEllipse(centre, ring * frame.zoom, ring * frame.zoom);
}

// Without a highlight, or with an empty one, each node counts as lit; with one, a node beyond the
// end of the list does not.
bool lit(const GraphFrame& frame, std::size_t node) {
    return !frame.highlighted || frame.highlighted->empty() ||
           (node < frame.highlighted->size() && (*frame.highlighted)[node]);
}

// The edges in sight, gathered by style so that each style is one call.
void paint_edges(QPainter& painter, const keyword_graph::GraphPicture& picture, const GraphFrame& frame) {
    // One slot for each value of FoundIn. The values must stay within 0 to 3, as they index the
    // array and are cast back from the index when painting.
    constexpr int styles = 4;
    std::vector<QLineF> lines[2][styles]; // faded, then lit
    std::size_t count = 0;
    for (const keyword_graph::PlacedEdge& edge : picture.edges) {
        const QPointF& from = picture.nodes[static_cast<std::size_t>(edge.from)].centre;
        const QPointF& to = picture.nodes[static_cast<std::size_t>(edge.to)].centre;
        if (!in_sight(frame.visible, from, to))
            continue;
        // An edge is lit only when both its ends are.
        const bool bright = lit(frame, std::size_t(edge.from)) && lit(frame, std::size_t(edge.to));
        lines[bright ? 1 : 0][style_index(edge.found_in)].push_back(frame.to_view.map(QLineF(from, to)));
        ++count;
    }
    // Counts the edges in sight, not those of the graph, so zooming into a large graph brings
    // smooth lines back: 2999 are smoothed, 3000 are not.
    painter.setRenderHint(QPainter::Antialiasing, count < smooth_lines);
    // Faded edges go first, so that the lit ones lie on top.
    for (int bright = 0; bright < 2; ++bright)
        for (int style = 0; style < styles; ++style)
            if (!lines[bright][style].empty()) {
                painter.setPen(line_pen(static_cast<keyword_graph::FoundIn>(style), bright == 0));
                painter.drawLines(lines[bright][style].data(), static_cast<int>(lines[bright][style].size()));
            }
}

void paint_nodes(QPainter& painter, const keyword_graph::GraphPicture& picture, const GraphFrame& frame,
                 std::vector<std::size_t>& labelled) {
    // lit() also says yes when there is no highlight, so the dark rim and the extra labels need
    // this second test.
    const bool highlighting = frame.highlighted && !frame.highlighted->empty();
    std::map<QRgb, std::vector<QRectF>> dots;
    QPen rim(Qt::white);
    rim.setCosmetic(true);
    QPen marked(QColor(33, 33, 33), 2);
    marked.setCosmetic(true);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (std::size_t index = 0; index < picture.nodes.size(); ++index) {
        const keyword_graph::PlacedNode& node = picture.nodes[index];
        // Tests the whole disc, so a node whose centre is just outside the view still shows its
        // edge.
        const QPointF reach(node.radius, node.radius);
        if (!in_sight(frame.visible, node.centre - reach, node.centre + reach))
            continue;
        const bool bright = lit(frame, index);
        const QColor fill = bright ? colour(node.fill) : faded(colour(node.fill));
        const QPointF centre = frame.to_view.map(node.centre);
        const qreal radius = node.radius * frame.zoom;
        // Only proposes the label; paint_labels() decides whether it fits. A node of radius 6 gets
        // none by size at zoom 1, but at 1.5 it measures 9 pixels and passes.
        if (node.labelled || radius >= labelled_radius || frame.zoom >= labelling_zoom || (highlighting && bright))
            labelled.push_back(index);
        // The radius here is in pixels: a node of radius 4 becomes a dot below zoom 0.375. Dots
        // are gathered by colour, so that each colour takes one call after the discs.
        if (radius < dot_radius) {
            dots[fill.rgb()].push_back(QRectF(centre.x() - 1, centre.y() - 1, 2, 2));
            continue;
        }
        painter.setPen(highlighting && bright ? marked : rim);
        painter.setBrush(fill);
        painter.drawEllipse(centre, radius, radius);
    }
    painter.setPen(Qt::NoPen);
    for (const auto& [rgb, squares] : dots) {
        painter.setBrush(QColor::fromRgb(rgb));
        painter.drawRects(squares.data(), static_cast<int>(squares.size()));
    }
    // Drawn after all nodes, so none hides the ring. It lies 3 pixels outside the disc and
    // measures at least 4.5 pixels, which keeps a chosen dot visible.
    if (frame.chosen && *frame.chosen < picture.nodes.size()) {
        const keyword_graph::PlacedNode& node = picture.nodes[*frame.chosen];
        QPen ring(Qt::black, 3);
        ring.setCosmetic(true);
        painter.setPen(ring);
        painter.setBrush(Qt::NoBrush);
        const qreal radius = std::max(node.radius * frame.zoom, dot_radius) + 3;
        painter.drawEllipse(frame.to_view.map(node.centre), radius, radius);
    }
}

// Under each node, in the view's own font size whatever the zoom, largest nodes first; a label that would cover
// one drawn already is left out, as hovering still tells it. A halo of white keeps it legible over lines.
void paint_labels(QPainter& painter, const keyword_graph::GraphPicture& picture, const GraphFrame& frame,
                  std::vector<std::size_t>& labelled) {
    // Sorting must come before placing: a label drawn is never moved, so the node with the lower
    // size_rank wins a contested spot.
    std::sort(labelled.begin(), labelled.end(),
              [&](std::size_t a, std::size_t b) { return picture.nodes[a].size_rank < picture.nodes[b].size_rank; });
    const QFontMetricsF metrics(painter.font());
    std::vector<QRectF> taken;
    for (std::size_t index : labelled) {
        // Also bounds the work below, where each label is compared with all those already placed.
        if (taken.size() == most_labels)
            break;
        const keyword_graph::PlacedNode& node = picture.nodes[index];
        const QPointF centre = frame.to_view.map(node.centre);
        const qreal width = metrics.horizontalAdvance(node.label);
        // In pixels, centred 1 pixel below the disc: a node at y 100 with radius 10 at zoom 2 has
        // its label from y 121.
        const QRectF box(centre.x() - width / 2, centre.y() + node.radius * frame.zoom + 1, width, metrics.height());
        if (std::any_of(taken.begin(), taken.end(), [&](const QRectF& other) { return other.intersects(box); }))
            continue;
        taken.push_back(box);
        // drawText() at a point takes the baseline, hence the ascent added to the top of the box.
        const QPointF at(box.left(), box.top() + metrics.ascent());
        painter.setPen(QColor(255, 255, 255, 200));
        painter.drawText(at + QPointF(1, 1), node.label);
        painter.setPen(lit(frame, index) ? QColor(33, 33, 33) : QColor(158, 158, 158));
        painter.drawText(at, node.label);
    }
}

} // namespace

// Expects a painter that works in pixels. frame.zoom must be the scale of frame.to_view, as
// positions go through the one and radii through the other.
void paint_graph(QPainter& painter, const keyword_graph::GraphPicture& picture, const GraphFrame& frame) {
    paint_rings(painter, picture, frame);
    paint_edges(painter, picture, frame);
    std::vector<std::size_t> labelled;
    paint_nodes(painter, picture, frame, labelled);
    paint_labels(painter, picture, frame, labelled);
}

void paint_legend(QPainter& painter, const keyword_graph::GraphPicture& picture) {
    const QFontMetricsF metrics(painter.font());
    // A row is at least 20 pixels high, so the 12-pixel swatch fits whatever the font.
    const qreal line = std::max(metrics.height(), qreal(16)) + 4;
    qreal width = 0;
    for (const keyword_graph::LegendLine& entry : picture.legend)
        width = std::max(width, metrics.horizontalAdvance(entry.text));
    // Of the 48 extra pixels, 36 hold the swatch or line sample, 8 are slack for the text and 4
    // remain at the right.
    const QRectF box(8, 8, width + 48, line * qreal(picture.legend.size()) + 8);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QColor(224, 224, 224));
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRect(box);
    qreal y = box.top() + 4 + line / 2;
    for (const keyword_graph::LegendLine& entry : picture.legend) {
        // An entry with neither a swatch nor a line style is text alone.
        if (entry.swatch) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour(*entry.swatch));
            painter.drawEllipse(QPointF(box.left() + 18, y), 6, 6);
        } else if (entry.line_style) {
            painter.setPen(line_pen(*entry.line_style, false));
            painter.drawLine(QPointF(box.left() + 8, y), QPointF(box.left() + 28, y));
        }
        painter.setPen(QColor(33, 33, 33));
        painter.drawText(QRectF(box.left() + 36, y - line / 2, width + 8, line), Qt::AlignVCenter, entry.text);
        y += line;
    }
}

QImage graph_image(const keyword_graph::GraphPicture& picture, int longest) {
    const QRectF& bounds = picture.bounds;
    // Shrinks but never enlarges: bounds of 8000 by 4000 with longest 4000 give 0.5 and an image
    // of 4000 by 2000. The 1 inside max() prevents a division by zero for empty bounds.
    const qreal scale = std::min(qreal(1), qreal(longest) / std::max({bounds.width(), bounds.height(), qreal(1)}));
    // At least one pixel each way, since a null image cannot be painted on.
    QImage image(std::max(1, int(std::ceil(bounds.width() * scale))),
                 std::max(1, int(std::ceil(bounds.height() * scale))), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // Maps the top left corner of the bounds to the image's origin. No highlight and no chosen
    // node are passed, so each node keeps its full colour.
    const GraphFrame frame{QTransform(scale, 0, 0, scale, -bounds.left() * scale, -bounds.top() * scale), scale, bounds,
                           nullptr, std::nullopt};
    paint_graph(painter, picture, frame);
    QFont bold = painter.font();
    bold.setBold(true);
    painter.setFont(bold);
    painter.setPen(QColor(33, 33, 33));
    painter.drawText(QPointF(16, 24), picture.title);
    // Ends the bold before the legend, which measures its text with the painter's font.
    painter.setFont(QFont());
    // The legend draws at a fixed place near the origin, so the shift puts it below the title.
    painter.translate(0, 32);
    paint_legend(painter, picture);
    return image;
}

KeywordGraphView::KeywordGraphView(QWidget* parent) : QWidget(parent) {
    setMouseTracking(true);
    // Takes focus by click and by Tab, as the key handling below needs it.
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(320, 240);
}

// With a null picture, `waiting` is painted in its place. The chosen index belongs to the earlier
// picture and is forgotten; a highlight survives only while its length fits the new one.
void KeywordGraphView::set_picture(std::shared_ptr<const keyword_graph::GraphPicture> picture, const QString& waiting) {
    picture_ = std::move(picture);
    waiting_ = waiting;
    chosen_.reset();
    if (picture_ && highlighted_.size() != picture_->nodes.size())
        highlighted_.clear();
    show_whole();
}

void KeywordGraphView::set_highlighted(std::vector<bool> nodes) {
    highlighted_ = std::move(nodes);
    update();
}

void KeywordGraphView::choose(std::optional<std::size_t> node) {
    chosen_ = node;
    update();
}

// The inverse of picture_point(). With middle_ at (100, 50) and zoom 2 in a view of 800 by 600,
// the picture point (110, 50) falls on (420, 300).
QPointF KeywordGraphView::view_point(const QPointF& picture_point) const {
    return (picture_point - middle_) * zoom_ + QRectF(rect()).center();
}

QPointF KeywordGraphView::picture_point(const QPointF& view_point) const {
    return (view_point - QRectF(rect()).center()) / zoom_ + middle_;
}

void KeywordGraphView::zoom_by(qreal factor, const QPointF& about) {
    if (!picture_)
        return;
    // Taken with the old zoom. The new middle_ is then solved so that this same point lies under
    // `about` again, which keeps the graph still beneath the pointer.
    const QPointF held = picture_point(about);
    const qreal whole = whole_zoom();
    // A graph that fits at 0.4 may be zoomed from 0.2 to 8.
    zoom_ = std::clamp(zoom_ * factor, whole / 2, std::max(largest_zoom, whole));
    middle_ = held - (about - QRectF(rect()).center()) / zoom_;
    whole_ = false;
    update();
}

void KeywordGraphView::pan_by(const QPointF& pixels) {
    // The graph follows the offset, so the middle moves the other way; 60 pixels at zoom 2 are 30
    // picture units.
    middle_ -= pixels / zoom_;
    whole_ = false;
    update();
}

// The nodes fill the view beside the legend, with room for labels; a small graph is not blown up past twice
// its size.
QRectF KeywordGraphView::whole_area() const {
    return QRectF(rect()).adjusted(legend_room, label_room, -label_room, -label_room);
}

// Needs a picture; the callers check for it.
qreal KeywordGraphView::whole_zoom() const {
    const QRectF& nodes = picture_->nodes_bounds;
    const QRectF area = whole_area();
    // Bounds without width or height would divide by zero, and a tiny view leaves no area.
    if (nodes.isEmpty() || area.isEmpty())
        return 1;
    // A view of 1000 by 600 leaves an area of 772 by 544; nodes spanning 1544 by 800 allow 0.5 and
    // 0.68, and the smaller is taken.
    return std::min({area.width() / nodes.width(), area.height() / nodes.height(), whole_largest_zoom});
}

void KeywordGraphView::show_whole() {
    whole_ = true;
    if (picture_) {
        zoom_ = whole_zoom();
        // The free area is not centred in the widget. At a width of 1000 it runs from 200 to 972,
        // with its centre 86 pixels right of the widget's, so the middle shifts left by 86 / zoom_
        // to put the nodes there.
        middle_ = picture_->nodes_bounds.center() - (whole_area().center() - QRectF(rect()).center()) / zoom_;
    }
    update();
}

void KeywordGraphView::bring_into_sight(std::size_t node) {
    if (!picture_ || node >= picture_->nodes.size())
        return;
    if (!QRectF(rect()).contains(view_point(picture_->nodes[node].centre)))
        centre_on(node);
}

void KeywordGraphView::centre_on(std::size_t node) {
    if (!picture_ || node >= picture_->nodes.size())
        return;
    middle_ = picture_->nodes[node].centre;
    // Raises a far view to natural size but keeps a closer zoom.
    zoom_ = std::max(zoom_, qreal(1));
    whole_ = false;
    update();
}

// A node drawn as a dot is still hit within a few pixels.
std::optional<std::size_t> KeywordGraphView::node_under(const QPointF& view_point) const {
    if (!picture_)
        return std::nullopt;
    // The slack is given in picture units: 4 pixels at zoom 0.5 are 8 units.
    return keyword_graph::node_at(*picture_, picture_point(view_point), click_slack / zoom_);
}

void KeywordGraphView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!picture_) {
        painter.setPen(QColor(97, 97, 97));
        painter.drawText(rect(), Qt::AlignCenter, waiting_);
        return;
    }
    const QPointF centre = QRectF(rect()).center();
    // The transform is view_point() written as a matrix. The two must stay equal, or clicks and
    // tips would miss the nodes drawn.
    const GraphFrame frame{
        QTransform(zoom_, 0, 0, zoom_, centre.x() - middle_.x() * zoom_, centre.y() - middle_.y() * zoom_), zoom_,
        QRectF(picture_point(QPointF(0, 0)), picture_point(QPointF(width(), height()))), &highlighted_, chosen_};
    paint_graph(painter, *picture_, frame);
    paint_legend(painter, *picture_);
    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        QPen focus(palette().highlight().color(), 2);
        painter.setPen(focus);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(1, 1, -1, -1));
    }
}

void KeywordGraphView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (whole_)
        show_whole();
}

void KeywordGraphView::wheelEvent(QWheelEvent* event) {
    // Qt reports 120 for one notch of a common wheel. Finer devices send less and get a matching
    // part of the step: 60 gives the square root of 1.25, about 1.118.
    zoom_by(std::pow(zoom_step, event->angleDelta().y() / 120.0), event->position());
    event->accept();
}

void KeywordGraphView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
        return zoom_by(zoom_step);
    case Qt::Key_Minus:
        return zoom_by(1 / zoom_step);
    case Qt::Key_Left:
        // The key moves the view and not the graph: looking left shifts the graph to the right.
        return pan_by(QPointF(pan_step, 0));
    case Qt::Key_Right:
        return pan_by(QPointF(-pan_step, 0));
    case Qt::Key_Up:
        return pan_by(QPointF(0, pan_step));
    case Qt::Key_Down:
        return pan_by(QPointF(0, -pan_step));
    case Qt::Key_0:
    case Qt::Key_Home:
        return show_whole();
    default:
        // Passed on, so that the dialog still gets keys such as Escape.
        QWidget::keyPressEvent(event);
    }
}

void KeywordGraphView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    // pressed_at_ stays put until the release and tells a click from a drag, while dragged_from_
    // follows the pointer to give each step.
    pressed_at_ = event->position();
    dragged_from_ = event->position();
}

void KeywordGraphView::mouseMoveEvent(QMouseEvent* event) {
    // Mouse tracking also delivers moves without a button held; those are no drag.
    if (!pressed_at_ || !(event->buttons() & Qt::LeftButton))
        return;
    setCursor(Qt::ClosedHandCursor);
    pan_by(event->position() - dragged_from_);
    dragged_from_ = event->position();
}

void KeywordGraphView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressed_at_)
        return QWidget::mouseReleaseEvent(event);
    unsetCursor();
    // The distance from press to release, not the path between: a drag that ends where it began
    // counts as a click.
    const QPointF moved = event->position() - *pressed_at_;
    pressed_at_.reset();
    if (std::hypot(moved.x(), moved.y()) >= click_slack)
        return;
    if (const std::optional<std::size_t> node = node_under(event->position())) {
        // Chosen before the signal, so that a slot already finds the node marked.
        choose(node);
        emit node_clicked(static_cast<int>(*node));
    }
}

bool KeywordGraphView::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    auto* help = static_cast<QHelpEvent*>(event);
    // Nodes are not widgets, so the tip is looked up at the pointer. A node found implies a
    // picture, as node_under() returns nothing without one.
    if (const std::optional<std::size_t> node = node_under(help->pos()))
        QToolTip::showText(help->globalPos(), picture_->nodes[*node].tip, this);
    else
        QToolTip::hideText();
    return true;
}

} // namespace collect
