#pragma once

#include <QString>
#include <QStringList>

namespace collect {

// Whether `keyword` holds one of the negative words (排除词) `words`: such a keyword is left out of a run.
bool holds_excluded_word(const QString& keyword, const QStringList& words);

} // namespace collect
