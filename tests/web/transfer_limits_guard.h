#pragma once

#include "transfer_limits.h"

#include <cstddef>

// Changes the process-wide transfer limits for the lifetime of the object and puts the earlier ones back after.
class TransferLimitsGuard {
public:
    explicit TransferLimitsGuard(web::TransferLimits limits) { web::set_transfer_limits(limits); }
    ~TransferLimitsGuard() { web::set_transfer_limits(saved_); }
    TransferLimitsGuard(const TransferLimitsGuard&) = delete;
    TransferLimitsGuard& operator=(const TransferLimitsGuard&) = delete;

protected:
    static web::TransferLimits current() { return web::transfer_limits(); }

private:
    web::TransferLimits saved_ = web::transfer_limits();
};

// Only for tests whose subject is a silent server: it then ends the call in a second. Everywhere else the
// default limits stay, far above what a busy machine needs.
class ShortTransferLimits : public TransferLimitsGuard {
public:
    ShortTransferLimits() : TransferLimitsGuard(shortened()) {}

private:
    static web::TransferLimits shortened() {
        web::TransferLimits limits = current();
        limits.connect = limits.stall = std::chrono::seconds(1);
        return limits;
    }
};

// An endless reply then costs a few megabytes, not the default limit.
class SmallReplyLimit : public TransferLimitsGuard {
public:
    explicit SmallReplyLimit(std::size_t bytes) : TransferLimitsGuard(limited(bytes)) {}

private:
    static web::TransferLimits limited(std::size_t bytes) {
        web::TransferLimits limits = current();
        limits.reply_bytes = bytes;
        return limits;
    }
};
