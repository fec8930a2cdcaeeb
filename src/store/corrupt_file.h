#pragma once

#include <QString>

namespace history {

// Moves a corrupt history file, with its -wal and -shm, aside to "<name>.corrupt-<yyyyMMdd-HHmmss>" (numbered
// when taken), never overwriting or deleting anything; only while no instance of the program marks the file as
// in use, so close this instance's connections and release its in-use marker first. The words that follow the
// failure's reason: where the file went, or why it stayed.
QString set_aside_corrupt(const QString& path);

} // namespace history
