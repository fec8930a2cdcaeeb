#pragma once

#include "root_words/keyword_roots.h"
#include "threads/serial_worker.h"
#include "values/word_lists.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace roots {

class Segmenter;

// The program's word lists and its segmenter, shared by every view that shows roots. The lexicons and the kept
// lists are read on a thread of the book's own at the first load(), when a view first needs them, and the lists
// written there, so that neither the disk nor the lexicons' load (some 150 ms and 20 MB) holds up or weighs on a
// window that never shows roots; changed() tells when either arrives, and after every change of the lists.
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
    // Whether keywords can be split yet; unavailable() once the lexicons proved missing.
    bool ready() const { return segmenter_ != nullptr; }
    bool unavailable() const { return lexicons_missing_; }
    bool excluded(const QString& keyword) const;
    // The roots of `keywords`; every keyword without words while the lexicons are not loaded.
    KeywordRoots roots_of(std::vector<KeywordFigures> keywords);
    // The place the lists are kept has changed: once loaded, the lists kept there replace these (unless none can be
    // read there), and edits from now on are written there.
    void read_kept_lists_again();
    // Loads, and returns once the lexicons and the lists are read and every write given is done.
    void wait_until_loaded();

signals:
    void changed();

private:
    // Reads the kept lists on the book's thread, after the jobs given before, for take_kept_lists().
    void read_kept_lists();
    void take_segmenter(std::shared_ptr<Segmenter> segmenter);
    void take_kept_lists(const WordLists& kept);
    void adopt(const WordLists& lists);
    const std::vector<std::string>& words_of(const std::string& keyword);

    std::string lexicon_folder_;
    Keeping keeping_;
    bool loading_ = false;
    WordLists lists_;
    bool edited_ = false; // the user changed the lists before the kept ones arrived: theirs win
    bool lexicons_missing_ = false;
    std::shared_ptr<Segmenter> segmenter_;
    std::unordered_map<std::string, std::vector<std::string>> words_; // each keyword's, as split last
    threads::SerialWorker jobs_;                                      // last: its jobs reach the members above
};

} // namespace roots
