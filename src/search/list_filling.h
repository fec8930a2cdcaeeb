#pragma once

#include "search/reply_runs.h"

#include <string_view>

class QListWidget;

namespace web {
struct FormReply;
}

namespace search {

// Appends every match of `pattern` in the GBK `reply` to `list`, in order, duplicates included.
void append_matches(QListWidget* list, std::string_view pattern, std::string_view reply);

// Appends every run of `kind` in a posted reply to `list`, in order, duplicates included: the entries
// append_matches finds in the reply's GBK text, found without converting a reply that came as UTF-8.
void append_runs(QListWidget* list, RunKind kind, const web::FormReply& reply);

// Deletes the entry at a 0-based index; an index the list does not have changes nothing.
void delete_entry(QListWidget* list, int index);

} // namespace search
