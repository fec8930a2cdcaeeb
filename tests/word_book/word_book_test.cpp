#include "word_book/word_book.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <vector>

namespace {

std::vector<std::string> root_names(const roots::KeywordRoots& roots) {
    std::vector<std::string> names;
    for (const roots::RootFigures& root : roots.roots())
        names.push_back(root.root);
    return names;
}

// What the book writes, from its own thread.
struct WrittenLists {
    std::mutex mutex;
    std::vector<roots::WordLists> lists;

    void add(const roots::WordLists& written) {
        const std::lock_guard lock(mutex);
        lists.push_back(written);
    }
    std::vector<roots::WordLists> all() {
        const std::lock_guard lock(mutex);
        return lists;
    }
};

const roots::WordLists kept{{QStringLiteral("免费")}, {QStringLiteral("直播带货")}, {QStringLiteral("加盟")}};

TEST(WordBookTest, TheKeptListsArriveAndTheirUserWordsSplitAtOnce) {
    WrittenLists written;
    roots::WordBook book(FRISO_LEXICON_FOLDER, {[] { return std::optional(kept); },
                                                [&written](const roots::WordLists& lists) { written.add(lists); }});
    book.wait_until_loaded();
    ASSERT_TRUE(book.ready());
    EXPECT_EQ(book.lists(), kept);
    EXPECT_TRUE(book.excluded(QStringLiteral("免费下载")));
    EXPECT_EQ(root_names(book.split_now({{"直播带货怎么做"}}).roots), std::vector<std::string>{"直播带货"});

    roots::WordLists changed = kept;
    changed.user_words.clear();
    QSignalSpy told(&book, &roots::WordBook::changed);
    book.set_lists(changed);
    EXPECT_EQ(told.count(), 1);
    EXPECT_EQ(root_names(book.split_now({{"直播带货怎么做"}}).roots),
              (std::vector<std::string>{"带货", "直播"})) // ties by text
        << "a keyword split before is split again";
    book.wait_until_loaded(); // the write has run by then: the book's thread takes its jobs in order
    EXPECT_EQ(written.all(), std::vector<roots::WordLists>{changed});
}

// The user changed the lists while the kept ones were still being read: what they chose stays.
TEST(WordBookTest, ListsChangedBeforeTheKeptOnesArriveWin) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    roots::WordBook book(FRISO_LEXICON_FOLDER, {[released] {
                                                    released.wait();
                                                    return std::optional(kept);
                                                },
                                                [](const roots::WordLists&) {}});
    const roots::WordLists chosen{{QStringLiteral("下载")}, {}, {}};
    book.set_lists(chosen);
    release.set_value();
    book.wait_until_loaded();
    EXPECT_EQ(book.lists(), chosen);
}

TEST(WordBookTest, WithoutLexiconsEveryKeywordHasNoRootsAndTheBookSaysSo) {
    roots::WordBook book("/nonexistent/friso", {});
    book.wait_until_loaded();
    EXPECT_FALSE(book.ready());
    EXPECT_TRUE(book.unavailable());
    const roots::KeywordRoots roots = book.split_now({{"淘宝开店", 5, 1, true}}).roots;
    EXPECT_TRUE(roots.roots().empty());
    EXPECT_EQ(roots.group_of(0, {"淘宝"}), "其他");
}

} // namespace
