#pragma once

#include "root_words/keyword_roots.h"
#include "threads/serial_worker.h"
#include "values/word_lists.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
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
class WordBook : public QObject {
    Q_OBJECT

public:
    // Run on the book's thread: reading gives nothing when the lists cannot be read.
    struct Keeping {
        std::function<std::optional<WordLists>()> read;
        std::function<void(const WordLists&)> write;
    };

    // `lexicon_folder` in UTF-8.
    WordBook(std::string lexicon_folder, Keeping keeping, QObject* parent = nullptr);
    ~WordBook() override;

    // Starts reading the lexicons and the kept lists unless that has begun.
    void load();
    const WordLists& lists() const { return lists_; }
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
    // read there), and edits from now on are written there.
    void read_kept_lists_again();
    // Loads, and returns once the lexicons and the lists are read and every write given is done.
    void wait_until_loaded();

signals:
    void changed();

private:
    struct Splitting;

    // Reads the kept lists on the book's thread, after the jobs given before, for take_kept_lists().
    void read_kept_lists();
    void take_kept_lists(const WordLists& kept);
    void adopt(const WordLists& lists);

    std::string lexicon_folder_;
    Keeping keeping_;
    bool loading_ = false;
    WordLists lists_;
    bool edited_ = false; // the user changed the lists before the kept ones arrived: theirs win
    bool lexicons_loaded_ = false;
    bool lexicons_missing_ = false;
    const std::unique_ptr<Splitting> splitting_; // the splitting thread's alone
    threads::SerialWorker jobs_;                 // the lists' reads and writes
    threads::SerialWorker splitter_;             // last: its jobs reach the members above
};

} // namespace roots
