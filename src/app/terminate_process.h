#pragma once

#include <cstdint>

namespace app {

// Ends a process at once with exit code 0: no destructors, no exit hooks. With `id_given` false the calling
// process is meant, whatever `process_id` holds. Ending the calling process does not return; otherwise the
// result says whether the system reports the process ended.
bool terminate_process(std::uint32_t process_id, bool id_given);

std::uint32_t current_process_id();

} // namespace app
