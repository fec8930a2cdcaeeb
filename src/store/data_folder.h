#pragma once

#include <QString>

namespace history {

// The folder of the history file, the team's servers' queues and the mining runs: the user's local data folder
// (QStandardPaths::AppLocalDataLocation; on Windows %LOCALAPPDATA%\keyword_scout, never the roaming profile, which a
// domain may redirect to a network share where SQLite's WAL is unsafe). At the first call, what an earlier version
// kept in the roaming data folder is moved there (move_history_once); until that can be done, the roaming folder
// is the one used. Empty when there is none. Call it first at start-up, where waiting for a move holds up nothing.
QString data_folder();

// Moves the history file and the files beside it (server-*.sqlite: queues, mining runs, word edits), each with its
// -wal, from `from` to `to` for good, unless `to` holds a history file already. Only while no instance of the
// program uses the history in `from`, and all or nothing: a file that cannot be moved puts back those moved before.
// The folder to use: `to`, or `from` while its files could not be moved (tried again at the next start).
QString move_history_once(const QString& from, const QString& to);

} // namespace history
