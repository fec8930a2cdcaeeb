#pragma once

#include "values/word_lists.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>
#include <vector>

namespace roots {

enum class WordList { excluded, user_words, groups };

// One change of a word list, kept as the change itself so that edits made apart (two members of a team, an edit
// made while the lists were still being read) meet instead of one list replacing the other.
struct WordEdit {
    enum class Kind {
        add,    // at the end of the list, unless the list holds the word already
        remove, // from the list, wherever it is
        place,  // moves a word the list holds to `place` (or its end), the others keeping their order
    };
    Kind kind;
    WordList list;
    QString word;
    int place = 0;

    bool operator==(const WordEdit&) const = default;
};

QStringList& words_of(WordLists& lists, WordList list);
const QStringList& words_of(const WordLists& lists, WordList list);

void apply(WordLists& lists, const WordEdit& edit);
void apply(WordLists& lists, const std::vector<WordEdit>& edits);

// The edits that make `after` of `before`: the words removed, those added, then the places of those that moved.
std::vector<WordEdit> edits_between(WordList list, const QStringList& before, const QStringList& after);
std::vector<WordEdit> edits_between(const WordLists& before, const WordLists& after);

// What keeping edits gave: the lists as kept, with every edit given so far (nothing when they could not be read),
// and, while edits wait for a server that is away, when to try again.
struct KeptLists {
    std::optional<WordLists> lists;
    std::optional<std::chrono::milliseconds> try_again_in;
};

} // namespace roots
