/*
 * Turns the difference between two versions of the word lists into single edits, and replays such
 * edits on lists. Both directions share one apply: edits_between runs each edit on a working copy
 * as it records it, so the next edit is judged against the lists as a replay would leave them.
 */
#include "values/word_edits.h"

#include <algorithm>

namespace roots {

namespace {

QStringList WordLists::*member(WordList list) {
    switch (list) {
    case WordList::excluded:
        return &WordLists::excluded;
    case WordList::user_words:
        return &WordLists::user_words;
    case WordList::groups:
        break;
    }
    return &WordLists::groups;
}

} // namespace

QStringList& words_of(WordLists& lists, WordList list) {
    return lists.*member(list);
}

const QStringList& words_of(const WordLists& lists, WordList list) {
    return lists.*member(list);
}

void apply(WordLists& lists, const WordEdit& edit) {
    QStringList& words = words_of(lists, edit.list);
    switch (edit.kind) {
    case WordEdit::Kind::add:
        if (!words.contains(edit.word))
            words.append(edit.word);
        break;
    case WordEdit::Kind::remove:
        words.removeAll(edit.word);
        break;
    case WordEdit::Kind::place:
        // The word is taken out first, so the place counts among the remaining words; a word the
        // list lacks is not brought back.
        if (words.removeAll(edit.word) > 0)
            words.insert(std::clamp<qsizetype>(edit.place, 0, words.size()), edit.word);
        break;
    }
}

void apply(WordLists& lists, const std::vector<WordEdit>& edits) {
    for (const WordEdit& edit : edits)
        apply(lists, edit);
}

std::vector<WordEdit> edits_between(WordList list, const QStringList& before, const QStringList& after) {
    std::vector<WordEdit> edits;
    WordLists made;
    words_of(made, list) = before;
    const auto edit = [&](WordEdit::Kind kind, const QString& word, int place) {
        edits.push_back({kind, list, word, place});
        apply(made, edits.back());
    };
    for (const QString& word : before)
        if (!after.contains(word))
            edit(WordEdit::Kind::remove, word, 0);
    for (const QString& word : after)
        if (!before.contains(word))
            edit(WordEdit::Kind::add, word, 0);
    // A live view of the working copy, which each edit reorders under the loop. With distinct
    // words, the places already passed stay settled: from a, b, c to c, a, b only c is moved, to
    // 0, and a and b then match.
    const QStringList& words = words_of(made, list);
    for (int place = 0; place < after.size() && place < words.size(); ++place)
        if (words[place] != after[place])
            edit(WordEdit::Kind::place, after[place], place);
    return edits;
}

std::vector<WordEdit> edits_between(const WordLists& before, const WordLists& after) {
    std::vector<WordEdit> edits;
    for (WordList list : {WordList::excluded, WordList::user_words, WordList::groups}) {
        const std::vector<WordEdit> of_list = edits_between(list, words_of(before, list), words_of(after, list));
        edits.insert(edits.end(), of_list.begin(), of_list.end());
    }
    return edits;
}

} // namespace roots
