#pragma once

#include <QStringList>

#include <string>
#include <vector>

namespace roots {

// The user's word lists, kept in the history: negative words (排除词), whose keywords are left out of tables,
// exports and mining; the user dictionary (自定义词), words never cut apart; and the groups, roots in the order a
// keyword is matched against them.
struct WordLists {
    QStringList excluded;
    QStringList user_words;
    QStringList groups;

    bool operator==(const WordLists&) const = default;
};

// The words as the segmenter and the roots take them: UTF-8.
inline std::vector<std::string> utf8_words(const QStringList& texts) {
    std::vector<std::string> words;
    words.reserve(static_cast<std::size_t>(texts.size()));
    for (const QString& text : texts)
        words.push_back(text.toStdString());
    return words;
}

} // namespace roots
