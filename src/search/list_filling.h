#pragma once

#include <string_view>

class QListWidget;

namespace search {

// Runs of the common Chinese ideographs, and runs of ASCII digits.
inline constexpr std::string_view ideograph_runs = R"([\u4E00-\u9FA5]+)";
inline constexpr std::string_view digit_runs = R"(\d+)";

// Appends every match of `pattern` in the GBK `reply` to `list`, in order, duplicates included.
void append_matches(QListWidget* list, std::string_view pattern, std::string_view reply);

// Deletes the entry at a 0-based index; an index the list does not have changes nothing.
void delete_entry(QListWidget* list, int index);

} // namespace search
