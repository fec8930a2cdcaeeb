/*
 * Runs a caller's function in place of an item view's own copy, by an event filter that the view
 * owns as its child and that goes with it.
 */
#include "collect/copy_key.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace collect {

namespace {

class CopyKeyFilter : public QObject {
public:
    CopyKeyFilter(std::function<void()> copy, QObject* parent) : QObject(parent), copy_(std::move(copy)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
        if (!key || !static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy))
            return QObject::eventFilter(watched, event);
        // Accepting the ShortcutOverride keeps a shortcut from taking the key; copying only on the
        // KeyPress that follows avoids copying twice.
        if (event->type() == QEvent::KeyPress)
            copy_();
        event->accept();
        return true;
    }

private:
    std::function<void()> copy_;
};

} // namespace

void on_copy_key(QAbstractItemView* view, std::function<void()> copy) {
    view->installEventFilter(new CopyKeyFilter(std::move(copy), view));
}

} // namespace collect
