#pragma once

#include <QString>
#include <QStringList>

namespace collect {

// The keywords of a batch from the text the user typed or pasted, one per line in any line-end convention:
// each trimmed of surrounding white space, blank lines and repeats skipped, first occurrences kept in order.
QStringList batch_keywords(const QString& text);

} // namespace collect
