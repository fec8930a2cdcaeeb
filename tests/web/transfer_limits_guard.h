#pragma once

#include "web_request.h"

// Shortens the process-wide transfer limits for one test, so that a silent server ends the call in a second.
class ShortTransferLimits {
public:
    ShortTransferLimits() { web::set_transfer_limits({std::chrono::seconds(1), std::chrono::seconds(1)}); }
    ~ShortTransferLimits() { web::set_transfer_limits(saved_); }
    ShortTransferLimits(const ShortTransferLimits&) = delete;
    ShortTransferLimits& operator=(const ShortTransferLimits&) = delete;

private:
    web::TransferLimits saved_ = web::transfer_limits();
};
