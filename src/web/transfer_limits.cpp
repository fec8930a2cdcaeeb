/*
 * Keeps the process-wide transfer limits in atomics, so threads read them without a mutex; the
 * start values come from the defaults in TransferLimits, and durations are stored as counts of
 * seconds and rebuilt on reading.
 */
#include "transfer_limits.h"

#include <atomic>

namespace web {

namespace {

std::atomic<std::chrono::seconds::rep> connect_seconds{TransferLimits{}.connect.count()};
std::atomic<std::chrono::seconds::rep> stall_seconds{TransferLimits{}.stall.count()};
std::atomic<std::size_t> reply_bytes{TransferLimits{}.reply_bytes};

} // namespace

void set_transfer_limits(TransferLimits limits) {
    connect_seconds = limits.connect.count();
    stall_seconds = limits.stall.count();
    reply_bytes = limits.reply_bytes;
}

TransferLimits transfer_limits() {
    return {std::chrono::seconds(connect_seconds.load()), std::chrono::seconds(stall_seconds.load()),
            reply_bytes.load()};
}

} // namespace web
