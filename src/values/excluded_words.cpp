/*
 * Looks for the words as case-sensitive substrings of a keyword; an empty list excludes none.
 */
#include "values/excluded_words.h"

#include <algorithm>

namespace collect {

bool holds_excluded_word(const QString& keyword, const QStringList& words) {
    return std::any_of(words.begin(), words.end(), [&keyword](const QString& word) { return keyword.contains(word); });
}

} // namespace collect
