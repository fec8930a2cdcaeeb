#pragma once

#include "values/findings.h"
#include "values/run_limits.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <vector>

namespace collect {

struct MiningSettings {
    QStringList seeds;                                     // searched at level 0
    int depth = 2;                                         // levels 0 to depth are searched, 1 to deepest_mining_level
    int keyword_limit = 300;                               // at most this many keywords are searched
    int pause_milliseconds = default_pause_seconds * 1000; // between two searches
};

// A keyword waiting to be searched: its level and the keyword whose search listed it (empty for a seed).
struct QueuedKeyword {
    QString keyword;
    int level = 0;
    QString source;
};

// A keyword searched, with what its search found; a keyword the service knows nothing of has no row.
struct MinedKeyword {
    search::Findings found;
    int level = 0;
    QString source;
};

// What a mining run has done and has still to do: enough to go on with it in another session.
struct MiningState {
    MiningSettings settings;
    std::vector<MinedKeyword> mined; // in the order searched
    std::deque<QueuedKeyword> queue; // in the order they will be searched
};

} // namespace collect
