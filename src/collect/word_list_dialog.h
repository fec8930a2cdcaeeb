#pragma once

#include <QStringList>

#include <optional>

class QWidget;

namespace collect {

// A small dialog editing a list of words, one per line: the words (trimmed, blanks and repeats dropped, in their
// order) when the user accepts, nothing when they cancel.
std::optional<QStringList> edit_word_list(QWidget* parent, const QString& title, const QString& hint,
                                          const QStringList& words);

// The words of `lines`, one per line, trimmed, without blanks or repeats, in their order.
QStringList word_lines(const QString& lines);

} // namespace collect
