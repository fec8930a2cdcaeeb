#pragma once

#include "values/mining_run.h"

#include <functional>
#include <optional>
#include <vector>

namespace collect {

// Where a mining run is kept as it goes, so that it can be resumed after the program ends; one run is kept, the
// latest. Each call is written whole or not at all. A call that fails returns false, and the runner calls the
// journal no more: the run goes on, but cannot be resumed.
class MiningJournal {
public:
    virtual ~MiningJournal() = default;

    // The kept run, unless it ended by itself or none was kept; nothing too when it cannot be read.
    virtual std::optional<MiningState> unfinished_run() = 0;
    // The same, handed to `answer` on the asking thread: later, by a journal that works on a thread of its own.
    virtual void read_unfinished_run(std::function<void(std::optional<MiningState>)> answer) {
        answer(unfinished_run());
    }
    // A new run with its seeds queued, in place of the one kept.
    virtual bool begin(const MiningState& run) = 0;
    // A keyword of the kept run searched, and the keywords its search queued.
    virtual bool record(const MinedKeyword& searched, const std::vector<QueuedKeyword>& queued) = 0;
    // The kept run ended by itself: nothing is left to resume.
    virtual bool finish() = 0;
};

} // namespace collect
