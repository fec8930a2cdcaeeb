#include "web_request.h"

#include <atomic>

namespace web {

namespace {

std::atomic<std::chrono::seconds::rep> connect_seconds{TransferLimits{}.connect.count()};
std::atomic<std::chrono::seconds::rep> stall_seconds{TransferLimits{}.stall.count()};

} // namespace

void set_transfer_limits(TransferLimits limits) {
    connect_seconds = limits.connect.count();
    stall_seconds = limits.stall.count();
}

TransferLimits transfer_limits() {
    return {std::chrono::seconds(connect_seconds.load()), std::chrono::seconds(stall_seconds.load())};
}

} // namespace web
