#include "list_filling.h"

#include "gbk_text.h"
#include "regex_matcher.h"

#include <QListWidget>

namespace search {

void append_matches(QListWidget* list, std::string_view pattern, std::string_view reply) {
    web::RegexMatcher matcher;
    matcher.execute(pattern, reply);
    const int count = matcher.match_count();
    for (int i = 1; i <= count; ++i)
        list->addItem(from_gbk(matcher.match_text(i)));
}

void delete_entry(QListWidget* list, int index) {
    delete list->takeItem(index);
}

} // namespace search
