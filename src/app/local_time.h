#pragma once

#include <ctime>

namespace app {

// The calendar fields of a moment in the system's time zone, safe to call from any thread.
std::tm local_time(std::time_t moment);

} // namespace app
