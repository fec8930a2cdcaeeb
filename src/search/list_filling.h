#pragma once

#include "replies/reply_runs.h"

#include <QStringList>

#include <string_view>

namespace web {
struct FormReply;
}

namespace search {

// Every match of `pattern` in the GBK `reply`, in order, duplicates included.
QStringList match_entries(std::string_view pattern, std::string_view reply);

// Every run of `kind` in a posted reply, in order, duplicates included: the entries match_entries finds in the
// reply's GBK text, found without converting a reply that came as UTF-8.
QStringList run_entries(RunKind kind, const web::FormReply& reply);

// Drops the entry at a 0-based index; an index the entries do not have changes nothing.
void drop_entry(QStringList& entries, int index);

} // namespace search
