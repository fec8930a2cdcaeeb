#include "word_book/word_book.h"

#include "root_words/segmenter.h"
#include "values/excluded_words.h"

#include <QCoreApplication>

#include <future>

namespace roots {

// What the book's thread reads is handed to the book on its own thread, and dropped if the book is gone by then.
WordBook::WordBook(std::string lexicon_folder, Keeping keeping, QObject* parent)
    : QObject(parent), lexicon_folder_(std::move(lexicon_folder)), keeping_(std::move(keeping)),
      jobs_(threads::StopRule::drain, [this](std::function<void()> answer) {
          QMetaObject::invokeMethod(this, std::move(answer), Qt::QueuedConnection);
      }) {}

void WordBook::load() {
    if (loading_)
        return;
    loading_ = true;
    jobs_.ask([folder = lexicon_folder_]() -> std::shared_ptr<Segmenter> { return Segmenter::load(folder); },
              [this](std::shared_ptr<Segmenter> segmenter) { take_segmenter(std::move(segmenter)); });
    if (keeping_.read)
        read_kept_lists();
}

WordBook::~WordBook() = default;

void WordBook::read_kept_lists_again() {
    if (!loading_ || !keeping_.read)
        return;
    edited_ = false;
    read_kept_lists();
}

void WordBook::read_kept_lists() {
    jobs_.ask([read = keeping_.read] { return read(); },
              [this](const std::optional<WordLists>& kept) {
                  if (kept)
                      take_kept_lists(*kept);
              });
}

void WordBook::set_lists(const WordLists& lists) {
    edited_ = true;
    if (lists == lists_)
        return;
    if (keeping_.write)
        jobs_.post([write = keeping_.write, lists] { write(lists); });
    adopt(lists);
}

bool WordBook::excluded(const QString& keyword) const {
    return collect::holds_excluded_word(keyword, lists_.excluded);
}

KeywordRoots WordBook::roots_of(std::vector<KeywordFigures> keywords) {
    std::vector<std::vector<std::string>> words;
    if (segmenter_) {
        words.reserve(keywords.size());
        for (const KeywordFigures& keyword : keywords)
            words.push_back(words_of(keyword.keyword));
    }
    return {std::move(keywords), std::move(words)};
}

void WordBook::wait_until_loaded() {
    load();
    std::promise<void> reached;
    jobs_.post([&reached] { reached.set_value(); });
    reached.get_future().wait();
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
}

void WordBook::take_segmenter(std::shared_ptr<Segmenter> segmenter) {
    lexicons_missing_ = segmenter == nullptr;
    segmenter_ = std::move(segmenter);
    if (segmenter_)
        segmenter_->set_user_words(utf8_words(lists_.user_words));
    emit changed();
}

void WordBook::take_kept_lists(const WordLists& kept) {
    if (!edited_ && kept != lists_)
        adopt(kept);
}

void WordBook::adopt(const WordLists& lists) {
    if (lists.user_words != lists_.user_words) {
        words_.clear();
        if (segmenter_)
            segmenter_->set_user_words(utf8_words(lists.user_words));
    }
    lists_ = lists;
    emit changed();
}

const std::vector<std::string>& WordBook::words_of(const std::string& keyword) {
    auto known = words_.find(keyword);
    if (known == words_.end())
        known = words_.emplace(keyword, segmenter_->words(keyword)).first;
    return known->second;
}

} // namespace roots
