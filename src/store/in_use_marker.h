#pragma once

#include "store/team_server.h"

#include <memory>

namespace history {

class HistoryUseLock;

// The in-use marker of this instance: holds its HistoryUseLock, which tells other running instances that this one
// uses the history file, so that none of them sets the file aside as corrupt while this one uses it. Taken before
// the first connection, and asked for again at each use until held: another instance may have been checking for
// locks the last time. A team's server needs none: nobody sets it aside.
class InUseMarker {
public:
    InUseMarker();
    ~InUseMarker();
    InUseMarker(const InUseMarker&) = delete;
    InUseMarker& operator=(const InUseMarker&) = delete;

    // `location` is the same at each call until release().
    void mark_in_use(const HistoryLocation& location);
    // Before this instance sets a corrupt file aside itself, or leaves the file for another location.
    void release();

private:
    std::unique_ptr<HistoryUseLock> lock_;
};

} // namespace history
