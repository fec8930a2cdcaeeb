#pragma once

#include "values/findings.h"

#include <QString>

#include <optional>

namespace search {

// Why a search could not be completed: the request that failed and why, or the caller's stop.
struct SearchFailure {
    QString request;      // the request's name ("关键字统计", "需求地区", ...)
    QString reason;       // the transfer's own error text, or the HTTP status
    bool stopped = false; // the caller stopped the search: nothing failed

    // The request and the reason, in one line.
    QString text() const;
};

// What a search gives a caller that must tell a failure from "no data": the findings, or why there are none.
struct SearchOutcome {
    // The keyword always; what the service said only when there is no failure, but for the window's search, whose
    // findings are what it shows.
    Findings findings;
    std::optional<SearchFailure> failure;

    explicit operator bool() const { return !failure; }
};

} // namespace search
