#include "search/list_filling.h"

#include "web/form_reply.h"
#include "web/regex_matcher.h"
#include "widgets/gbk_text.h"

#include <QListWidget>

namespace search {

void append_matches(QListWidget* list, std::string_view pattern, std::string_view reply) {
    web::RegexMatcher matcher;
    matcher.execute(pattern, reply);
    const int count = matcher.match_count();
    QStringList entries;
    entries.reserve(count);
    for (int i = 1; i <= count; ++i)
        entries.append(widgets::from_gbk(matcher.match_text(i)));
    // One insertion for all of them: the list's model and view then update once, not once per entry.
    list->addItems(entries);
}

void append_runs(QListWidget* list, RunKind kind, const web::FormReply& reply) {
    const std::optional<std::vector<std::string_view>> runs = reply.utf8 ? utf8_runs(reply.body, kind) : std::nullopt;
    if (!runs) {
        append_matches(list, run_pattern(kind), web::gbk_text(reply));
        return;
    }
    QStringList entries;
    entries.reserve(static_cast<qsizetype>(runs->size()));
    for (const std::string_view run : *runs)
        entries.append(QString::fromUtf8(run.data(), static_cast<qsizetype>(run.size())));
    list->addItems(entries);
}

void delete_entry(QListWidget* list, int index) {
    delete list->takeItem(index);
}

} // namespace search
