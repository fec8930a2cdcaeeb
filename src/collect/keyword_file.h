#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace collect {

// The path of the keyword file the user chose; empty when the user cancelled.
using ChooseKeywordFile = std::function<QString()>;

// Larger files are refused unread: a keyword list of a million lines stays far below this.
inline constexpr qint64 largest_keyword_file = 16 * 1024 * 1024;

struct KeywordFile {
    QStringList keywords;           // in the file's order, without blanks, repeats and a heading 关键字
    std::optional<QString> refusal; // when the file was refused: the message to show, naming the file and why
};

// The keywords of a TXT or CSV file (CSV by its extension, in any letter case: the first column), in UTF-8,
// UTF-16 with a byte-order mark or GB18030 (which includes GBK). A missing, unreadable, binary or undecodable
// file, or one larger than largest_keyword_file, is refused.
KeywordFile read_keyword_file(const QString& path);

} // namespace collect
