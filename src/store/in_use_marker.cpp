#include "store/in_use_marker.h"

#include "store/instance_mark.h"

namespace history {

InUseMarker::InUseMarker() = default;

InUseMarker::~InUseMarker() = default;

void InUseMarker::mark_in_use(const HistoryLocation& location) {
    const QString* path = std::get_if<QString>(&location);
    if (!path)
        return;
    if (!mark_)
        mark_ = std::make_unique<InstanceMark>(*path);
    mark_->hold();
}

void InUseMarker::release() {
    mark_.reset();
}

} // namespace history
