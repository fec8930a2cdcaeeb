#pragma once

#include <QStringList>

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

} // namespace roots
