#pragma once

#include <functional>

namespace history {

// Opens a SQLite file that other programs may be opening too: when several create it or switch it to WAL at once,
// SQLite answers busy at once instead of waiting out its busy timeout (waiting could deadlock), so `open_once` is
// called again, a moment apart, while it says that it was answered busy and `timeout_ms` have not passed. For a
// thread where waiting holds up nobody: never the window's.
void retry_while_busy(int timeout_ms, const std::function<bool()>& open_once);

} // namespace history
