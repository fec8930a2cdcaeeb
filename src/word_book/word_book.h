#pragma once

#include "root_words/keyword_roots.h"
#include "threads/serial_worker.h"
#include "values/word_edits.h"
#include "values/word_lists.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace roots {

// A table's keywords as a roots view shows them: which hold a negative word, and the roots of the others and of
// those apart.
struct SplitKeywords {
    std::vector<bool> excluded;       // by the table's rows
    std::vector<std::size_t> counted; // the rows without a negative word, in order
    KeywordRoots roots;               // of the counted rows, in their order
    KeywordRoots excluded_roots;      // of the excluded rows, in their order
    std::vector<QString> root_names;  // of roots.roots(), made off the window's thread
};

// The program's word lists and its segmenter, shared by every view that shows roots. The kept lists are read and
// written on a thread of the book's own, and the lexicons loaded (some 150 ms and 20 MB) and keywords split on
// another, from the first load(), when a view first needs them: neither the disk, a server nor a team's 100,000
// keywords hold up the window, and a window that never shows roots pays nothing. changed() tells when the lexicons
// or the kept lists arrive, and after every change of the lists.
//
// The lists change by edits (a word added, removed or moved), kept as edits: the lists shown are the kept ones as
// last read with the edits given since, so that lists arriving while the user edits, or edited by others meanwhile,
// lose nothing of either.
class WordBook : public QObject {
    Q_OBJECT

public:
    // Run on the book's thread: keeps the edits given (none: only reads) and gives the lists as kept with every edit
    // given so far, or nothing when they cannot be read now; and when to ask again, when edits wait for a place that
    // is away.
    using Keeping = std::function<KeptLists(const std::vector<WordEdit>& edits)>;

    // `lexicon_folder` in UTF-8.
    WordBook(std::string lexicon_folder, Keeping keeping, QObject* parent = nullptr);
    ~WordBook() override;

    // Starts reading the lexicons and the kept lists unless that has begun.
    void load();
    const WordLists& lists() const { return lists_; }
    void edit(const std::vector<WordEdit>& edits);
    // The lists made from these by the caller: kept as the edits between the two.
    void set_lists(const WordLists& lists);
    // Whether the lexicons are loaded; unavailable() once they proved missing.
    bool ready() const { return lexicons_loaded_; }
    bool unavailable() const { return lexicons_missing_; }
    bool excluded(const QString& keyword) const;
    // Splits `keywords` by the lists as they are now, on the splitting thread, after the lexicons' load (without
    // them, every keyword has no words); `done` gets the split on the book's thread.
    void split(std::vector<KeywordFigures> keywords, std::function<void(SplitKeywords)> done);
    // The same, waited for: for an export, which must hold what the view is about to show.
    SplitKeywords split_now(std::vector<KeywordFigures> keywords);
    // Frees a split no longer shown on the splitting thread.
    void free_on_its_thread(SplitKeywords split);
    // The place the lists are kept has changed: once loaded, the lists kept there replace these (unless none can be
    // read there), with the edits not yet kept anywhere, and edits from now on are kept there.
    void read_kept_lists_again();
    // Loads, and returns once the lexicons and the lists are read and every edit given has been handed on.
    void wait_until_loaded();

signals:
    void changed();

private:
    struct Splitting;

    // Hands `edits` to the keeping on the book's thread, after the jobs given before; its answer to take_kept().
    void keep(std::vector<WordEdit> edits);
    void take_kept(const KeptLists& kept, std::uint64_t through);
    void adopt(const WordLists& lists);

    std::string lexicon_folder_;
    Keeping keeping_;
    bool loading_ = false;
    WordLists lists_;
    // The edits given that no answer of the keeping holds yet, numbered in the order given.
    std::deque<std::pair<std::uint64_t, std::vector<WordEdit>>> unanswered_;
    std::uint64_t edits_given_ = 0;
    QTimer try_again_; // while edits wait for a place that is away
    bool lexicons_loaded_ = false;
    bool lexicons_missing_ = false;
    const std::unique_ptr<Splitting> splitting_; // the splitting thread's alone
    threads::SerialWorker jobs_;                 // the lists' reads and writes
    threads::SerialWorker splitter_;             // last: its jobs reach the members above
};

} // namespace roots
