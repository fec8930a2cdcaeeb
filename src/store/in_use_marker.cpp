/*
 * Creates one use lock for a history file and keeps it until release() or destruction.
 */
#include "store/in_use_marker.h"

#include "store/history_use_lock.h"

namespace history {

InUseMarker::InUseMarker() = default;

// Defined here because unique_ptr needs the complete HistoryUseLock to delete it.
InUseMarker::~InUseMarker() = default;

void InUseMarker::mark_in_use(const HistoryLocation& location) {
    const QString* path = std::get_if<QString>(&location);
    if (!path)
        return;
    if (!lock_)
        lock_ = std::make_unique<HistoryUseLock>(*path);
    lock_->hold();
}

void InUseMarker::release() {
    lock_.reset();
}

} // namespace history
