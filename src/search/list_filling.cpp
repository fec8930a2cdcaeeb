/*
 * Turns a reply into list entries. run_entries takes the runs straight from UTF-8 bytes where it
 * can, and otherwise matches the same kind's pattern on the GBK text.
 */
#include "search/list_filling.h"

#include "qtext/gbk_text.h"
#include "web/form_reply.h"
#include "web/regex_matcher.h"

namespace search {

QStringList match_entries(std::string_view pattern, std::string_view reply) {
    web::RegexMatcher matcher;
    matcher.execute(pattern, reply);
    const int count = matcher.match_count();
    QStringList entries;
    entries.reserve(count);
    for (int i = 1; i <= count; ++i)
        entries.append(qtext::from_gbk(matcher.match_text(i)));
    return entries;
}

QStringList run_entries(RunKind kind, const web::FormReply& reply) {
    const std::optional<std::vector<std::string_view>> runs = reply.utf8 ? utf8_runs(reply.body, kind) : std::nullopt;
    if (!runs)
        return match_entries(run_pattern(kind), web::gbk_text(reply));
    QStringList entries;
    entries.reserve(static_cast<qsizetype>(runs->size()));
    // The runs are views into reply.body; fromUtf8 copies them, so the entries may outlive the
    // reply.
    for (const std::string_view run : *runs)
        entries.append(QString::fromUtf8(run.data(), static_cast<qsizetype>(run.size())));
    return entries;
}

// Later entries move up: dropping 0 and then 1 from a, b, c, d leaves b, d.
void drop_entry(QStringList& entries, int index) {
    if (index >= 0 && index < entries.size())
        entries.removeAt(index);
}

} // namespace search
