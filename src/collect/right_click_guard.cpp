/*
 * Swallows right-button mouse events before an item view can act on them.
 */
#include "collect/right_click_guard.h"

#include <QAbstractItemView>
#include <QMouseEvent>

namespace collect {

namespace {

class RightClickGuard : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // True ends the event's handling here. The context menu arrives as an event of its
            // own, so it still passes.
            return static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

} // namespace

// Mouse events go to the viewport, not the view; the view owns the guard.
void keep_selection_on_right_click(QAbstractItemView* view) {
    view->viewport()->installEventFilter(new RightClickGuard(view));
}

} // namespace collect
