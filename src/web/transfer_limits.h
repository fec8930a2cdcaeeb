#pragma once

#include <chrono>
#include <cstddef>

namespace web {

// Limits that keep a silent or endless server from blocking the caller for good or exhausting its memory.
// Process-wide; tests shorten them.
struct TransferLimits {
    std::chrono::seconds connect{60};
    std::chrono::seconds stall{60}; // abort when under 1 byte/s moves for this long
    // A reply whose body or header block grows past this size is dropped as if the transfer had failed. Far
    // above any keyword-service reply or publisher page, far below what would strain a desktop's memory.
    std::size_t reply_bytes = std::size_t{64} << 20;
};
void set_transfer_limits(TransferLimits limits);
TransferLimits transfer_limits();

} // namespace web
