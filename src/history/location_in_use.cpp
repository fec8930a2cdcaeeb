#include "history/location_in_use.h"

#include <mutex>
#include <optional>

namespace history {

struct LocationInUse::Shared {
    std::mutex mutex;
    std::optional<HistoryLocation> location;
};

LocationInUse::LocationInUse(std::function<HistoryLocation()> ask)
    : ask_(std::move(ask)), shared_(std::make_shared<Shared>()) {}

LocationInUse::~LocationInUse() = default;

// Only ever set on the window's thread, which therefore reads it without the lock; no other thread reads it before
// its first setting, see shared().
const HistoryLocation& LocationInUse::get() {
    if (!shared_->location)
        shared_->location = ask_();
    return *shared_->location;
}

void LocationInUse::ask_again() {
    if (!shared_->location)
        return;
    const std::lock_guard lock(shared_->mutex);
    shared_->location = ask_();
}

std::function<HistoryLocation()> LocationInUse::shared() {
    get();
    return [shared = shared_] {
        const std::lock_guard lock(shared->mutex);
        return *shared->location;
    };
}

} // namespace history
