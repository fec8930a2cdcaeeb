#include "values/word_edits.h"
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

// Lists kept by the test, as a history keeps them: edits applied in the order given, from the book's thread.
struct KeptByTest {
    std::mutex mutex;
    roots::WordLists lists;
    std::vector<std::vector<roots::WordEdit>> given;

    roots::KeptLists keep(const std::vector<roots::WordEdit>& edits) {
        const std::lock_guard lock(mutex);
        if (!edits.empty())
            given.push_back(edits);
        roots::apply(lists, edits);
        return {lists, std::nullopt};
    }
    roots::WordBook::Keeping keeping() {
        return [this](const std::vector<roots::WordEdit>& edits) { return keep(edits); };
    }
    std::vector<std::vector<roots::WordEdit>> all_given() {
        const std::lock_guard lock(mutex);
        return given;
    }
};

const roots::WordLists kept{{QStringLiteral("免费")}, {QStringLiteral("直播带货")}, {QStringLiteral("加盟")}};

TEST(WordBookTest, TheKeptListsArriveAndTheirUserWordsSplitAtOnce) {
    KeptByTest history;
    history.lists = kept;
    roots::WordBook book(FRISO_LEXICON_FOLDER, history.keeping());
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
    book.wait_until_loaded(); // the edit has been kept by then: the book's thread takes its jobs in order
    EXPECT_EQ(history.all_given(),
              (std::vector<std::vector<roots::WordEdit>>{
                  {{roots::WordEdit::Kind::remove, roots::WordList::user_words, QStringLiteral("直播带货")}}}));
    EXPECT_EQ(history.lists, changed);
}

// The user changed the lists while the kept ones were still being read: the kept ones arrive with the change.
TEST(WordBookTest, AnEditMadeBeforeTheKeptListsArriveIsKeptWithThem) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    KeptByTest history;
    history.lists = kept;
    roots::WordBook book(FRISO_LEXICON_FOLDER, [released, &history](const std::vector<roots::WordEdit>& edits) {
        released.wait();
        return history.keep(edits);
    });
    book.load();
    book.set_lists({{QStringLiteral("下载")}, {}, {}});
    EXPECT_EQ(book.lists(), (roots::WordLists{{QStringLiteral("下载")}, {}, {}}));
    release.set_value();
    book.wait_until_loaded();
    const roots::WordLists both{
        {QStringLiteral("免费"), QStringLiteral("下载")}, {QStringLiteral("直播带货")}, {QStringLiteral("加盟")}};
    EXPECT_EQ(book.lists(), both);
    EXPECT_EQ(history.lists, both);
}

// Lists that another member changed arrive with the answer to an edit; an edit given since, whose own answer brings
// no lists (the place went away), is shown on them.
TEST(WordBookTest, EditsGivenSinceAnAnswerAreShownOnTheListsItBrings) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    KeptByTest history;
    int calls = 0; // on the book's thread
    roots::WordBook book(FRISO_LEXICON_FOLDER, [&](const std::vector<roots::WordEdit>& edits) {
        released.wait();
        roots::KeptLists kept = history.keep(edits);
        if (++calls > 1)
            kept.lists.reset();
        return kept;
    });
    book.set_lists({{}, {}, {QStringLiteral("加盟")}});
    history.keep({{roots::WordEdit::Kind::add, roots::WordList::excluded, QStringLiteral("招聘")}}); // another member
    book.set_lists({{}, {}, {QStringLiteral("加盟"), QStringLiteral("开店")}});
    release.set_value();
    book.wait_until_loaded();
    EXPECT_EQ(book.lists(),
              (roots::WordLists{{QStringLiteral("招聘")}, {}, {QStringLiteral("加盟"), QStringLiteral("开店")}}));
}

// Any list made from another, by removals, additions and moves, is reached by the edits between them.
TEST(WordEditsTest, TheEditsBetweenTwoListsMakeTheSecondOfTheFirst) {
    const QStringList a{QStringLiteral("甲"), QStringLiteral("乙"), QStringLiteral("丙"), QStringLiteral("丁")};
    const std::vector<std::pair<QStringList, QStringList>> cases{
        {{}, a},
        {a, {}},
        {a, a},
        {a, {QStringLiteral("丁"), QStringLiteral("丙"), QStringLiteral("乙"), QStringLiteral("甲")}},
        {a, {QStringLiteral("戊"), QStringLiteral("乙"), QStringLiteral("甲")}},
        {a, {QStringLiteral("甲"), QStringLiteral("戊"), QStringLiteral("丁")}},
    };
    for (const auto& [before, after] : cases) {
        const roots::WordLists from{before, {}, before};
        roots::WordLists made = from;
        roots::apply(made, roots::edits_between(from, {before, after, after}));
        EXPECT_EQ(made, (roots::WordLists{before, after, after}))
            << before.join(u' ').toStdString() << " -> " << after.join(u' ').toStdString();
    }
    EXPECT_TRUE(roots::edits_between(roots::WordLists{a, a, a}, roots::WordLists{a, a, a}).empty());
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
