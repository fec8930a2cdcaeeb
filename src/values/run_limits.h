#pragma once

// The bounds of a batch's and a mining run's settings, the same in the dialogs and on the command line.
namespace collect {

inline constexpr int default_pause_seconds = 2; // between two searches
inline constexpr int longest_pause_seconds = 3600;
inline constexpr int largest_keyword_limit = 100000; // keywords a mining run may search
inline constexpr int deepest_mining_level = 5;

} // namespace collect
