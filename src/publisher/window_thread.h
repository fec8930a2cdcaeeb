#pragma once

#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <utility>

namespace publisher {

// Runs `update` on the thread that owns `control` and returns once it has run, so that updates made from a
// worker thread land in order and are in place before the worker reads anything back. Called on the
// control's own thread it simply runs `update`: a blocking queued call to oneself would never return.
template <typename Update> void on_window_thread(QObject* control, Update&& update) {
    if (QThread::currentThread() == control->thread())
        update();
    else
        QMetaObject::invokeMethod(control, std::forward<Update>(update), Qt::BlockingQueuedConnection);
}

} // namespace publisher
