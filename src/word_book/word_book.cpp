/*
 * Keeps the word lists in step with the place they are stored in, and splits keywords into roots
 * off the calling thread. Edits show at once and go to jobs_, whose answers take_kept() merges
 * with the edits still unanswered; adopt() is the one place that changes lists_ and passes changed
 * user words to the segmenter. Loading and splitting go through splitter_, so Splitting needs no
 * lock, and the order of those jobs decides which user words a split is made with.
 */
#include "word_book/word_book.h"

#include "root_words/segmenter.h"
#include "values/excluded_words.h"

#include <QCoreApplication>

#include <future>
#include <unordered_map>

namespace roots {

namespace {

// A team's keyword list is some 100,000 keywords; a cache of every keyword ever split would grow without end.
constexpr std::size_t most_keywords_remembered = 200000;

} // namespace

// The segmenter and what it split, on the splitting thread.
struct WordBook::Splitting {
    std::unique_ptr<Segmenter> segmenter;
    std::vector<std::string> user_words;
    std::unordered_map<std::string, std::vector<std::string>> words; // each keyword's, as split last

    void load(const std::string& lexicon_folder) {
        segmenter = Segmenter::load(lexicon_folder);
        // User words may have arrived before the lexicons: they were kept in user_words and are
        // handed over now.
        if (segmenter)
            segmenter->set_user_words(user_words);
    }

    void set_user_words(std::vector<std::string> user) {
        user_words = std::move(user);
        // User words change where a keyword is cut, so splits remembered from before would be
        // stale.
        words.clear();
        if (segmenter)
            segmenter->set_user_words(user_words);
    }

    // Needs a loaded segmenter. The reference points into `words` and may end with the next call,
    // which can clear the map; roots_of() copies it at once.
    const std::vector<std::string>& words_of(const std::string& keyword) {
        auto known = words.find(keyword);
        if (known != words.end())
            return known->second;
        // The 200,001st different keyword empties the cache and becomes the first one in it.
        if (words.size() >= most_keywords_remembered)
            words.clear();
        return words.emplace(keyword, segmenter->words(keyword)).first->second;
    }

    KeywordRoots roots_of(std::vector<KeywordFigures> keywords) {
        std::vector<std::vector<std::string>> split;
        if (segmenter) {
            split.reserve(keywords.size());
            for (const KeywordFigures& keyword : keywords)
                split.push_back(words_of(keyword.keyword));
        }
        return {std::move(keywords), std::move(split)};
    }

    SplitKeywords split(std::vector<KeywordFigures> keywords, const QStringList& excluded_words) {
        SplitKeywords split;
        split.excluded.assign(keywords.size(), false);
        std::vector<KeywordFigures> counted;
        std::vector<KeywordFigures> excluded;
        for (std::size_t row = 0; row < keywords.size(); ++row) {
            split.excluded[row] =
                collect::holds_excluded_word(QString::fromStdString(keywords[row].keyword), excluded_words);
            if (split.excluded[row]) {
                excluded.push_back(std::move(keywords[row]));
            } else {
                // With rows 0, 1 and 2 of which row 1 is excluded, `counted` becomes {0, 2} and
                // `excluded` {false, true, false}.
                split.counted.push_back(row);
                counted.push_back(std::move(keywords[row]));
            }
        }
        split.roots = roots_of(std::move(counted));
        split.excluded_roots = roots_of(std::move(excluded));
        split.root_names.reserve(split.roots.roots().size());
        for (const RootFigures& root : split.roots.roots())
            split.root_names.push_back(QString::fromStdString(root.root));
        return split;
    }
};

// What the book's threads read or split is handed to the book on its own thread, and dropped if the book is gone
// by then. Splits nobody waits for are dropped when the book goes.
WordBook::WordBook(std::string lexicon_folder, Keeping keeping, QObject* parent)
    : QObject(parent), lexicon_folder_(std::move(lexicon_folder)), keeping_(std::move(keeping)),
      splitting_(std::make_unique<Splitting>()),
      jobs_(threads::StopRule::drain,
            [this](std::function<void()> answer) {
                QMetaObject::invokeMethod(this, std::move(answer), Qt::QueuedConnection);
            }),
      splitter_(threads::StopRule::drop, [this](std::function<void()> answer) {
          QMetaObject::invokeMethod(this, std::move(answer), Qt::QueuedConnection);
      }) {
    try_again_.setSingleShot(true);
    connect(&try_again_, &QTimer::timeout, this, [this] { keep({}); });
}

void WordBook::load() {
    if (loading_)
        return;
    // Set once and not reset: a later load() does nothing, even when the lexicons proved missing.
    loading_ = true;
    splitter_.ask(
        [splitting = splitting_.get(), folder = lexicon_folder_] {
            splitting->load(folder);
            return splitting->segmenter != nullptr;
        },
        [this](bool loaded) {
            lexicons_loaded_ = loaded;
            lexicons_missing_ = !loaded;
            emit changed();
        });
    if (keeping_)
        keep({});
}

// Defaulted here because unique_ptr needs the complete Splitting to delete it, and the header only
// declares it.
WordBook::~WordBook() = default;

void WordBook::read_kept_lists_again() {
    if (loading_ && keeping_)
        keep({});
}

void WordBook::edit(const std::vector<WordEdit>& edits) {
    if (edits.empty())
        return;
    WordLists edited = lists_;
    apply(edited, edits);
    // Handed on before the comparison: an edit that leaves the shown lists as they are may still
    // change the kept ones.
    if (keeping_)
        keep(edits);
    if (edited != lists_)
        adopt(edited);
}

void WordBook::set_lists(const WordLists& lists) {
    edit(edits_between(lists_, lists));
}

void WordBook::keep(std::vector<WordEdit> edits) {
    // An empty request gets no number of its own; its answer covers the edits given before it.
    if (!edits.empty())
        unanswered_.emplace_back(++edits_given_, edits);
    jobs_.ask([keeping = keeping_, edits = std::move(edits)] { return keeping(edits); },
              [this, through = edits_given_](const KeptLists& kept) { take_kept(kept, through); });
}

// The answer holds every edit up to `through`: the book's thread takes its jobs in order.
void WordBook::take_kept(const KeptLists& kept, std::uint64_t through) {
    while (!unanswered_.empty() && unanswered_.front().first <= through)
        unanswered_.pop_front();
    if (kept.lists) {
        // With edits 1 and 2 waiting, the answer through 1 leaves 2, which is applied again here,
        // so it does not vanish from the view until its own answer comes.
        WordLists shown = *kept.lists;
        for (const auto& [number, edits] : unanswered_)
            apply(shown, edits);
        if (shown != lists_)
            adopt(shown);
    }
    if (kept.try_again_in)
        try_again_.start(*kept.try_again_in);
    else
        try_again_.stop();
}

bool WordBook::excluded(const QString& keyword) const {
    return collect::holds_excluded_word(keyword, lists_.excluded);
}

void WordBook::split(std::vector<KeywordFigures> keywords, std::function<void(SplitKeywords)> done) {
    // The negative words are copied now, so an edit made while the job waits does not change this
    // split.
    splitter_.ask([splitting = splitting_.get(), keywords = std::move(keywords),
                   excluded = lists_.excluded]() mutable { return splitting->split(std::move(keywords), excluded); },
                  std::move(done));
}

SplitKeywords WordBook::split_now(std::vector<KeywordFigures> keywords) {
    std::promise<SplitKeywords> split;
    // The job refers to the local promise, which outlives it because get() blocks until the value
    // is set. Called on the splitting thread, this would wait for itself.
    splitter_.post(
        [&split, splitting = splitting_.get(), keywords = std::move(keywords), excluded = lists_.excluded]() mutable {
            split.set_value(splitting->split(std::move(keywords), excluded));
        });
    return split.get_future().get();
}

void WordBook::free_on_its_thread(SplitKeywords split) {
    splitter_.post([split = std::move(split)] {});
}

void WordBook::wait_until_loaded() {
    load();
    std::promise<void> read;
    std::promise<void> loaded;
    // These jobs do nothing but signal that the ones queued before them are done.
    jobs_.post([&read] { read.set_value(); });
    splitter_.post([&loaded] { loaded.set_value(); });
    read.get_future().wait();
    loaded.get_future().wait();
    // The answers of the finished jobs are still queued events; delivering them here updates the
    // lists and ready() without an event loop.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void WordBook::adopt(const WordLists& lists) {
    // Queued before changed() is emitted, so a split asked for in response is made with the new
    // user words.
    if (lists.user_words != lists_.user_words)
        splitter_.post([splitting = splitting_.get(), words = utf8_words(lists.user_words)]() mutable {
            splitting->set_user_words(std::move(words));
        });
    lists_ = lists;
    emit changed();
}

} // namespace roots
