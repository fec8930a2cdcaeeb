#pragma once

#include "store/team_server.h"

#include <functional>
#include <memory>

namespace history {

// Where the history in use lives: asked of the window at its first use, and again when the history is reopened. Used
// on the window's thread; other threads (the word book's) read it through a copy at each use.
class LocationInUse {
public:
    explicit LocationInUse(std::function<HistoryLocation()> ask);
    ~LocationInUse();

    const HistoryLocation& get();
    bool on_server() { return std::holds_alternative<Server>(get()); }
    // Unless it was never asked: the first use asks then.
    void ask_again();
    // The location as it is at each call, on any thread.
    std::function<HistoryLocation()> shared();

private:
    struct Shared;

    std::function<HistoryLocation()> ask_;
    std::shared_ptr<Shared> shared_;
};

} // namespace history
