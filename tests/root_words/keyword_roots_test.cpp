/*
 * Checks how keywords and their words are added up into roots, filtered by chosen roots and sorted
 * into groups, on one small table. Each test builds its own object, from that table or from two
 * bare keywords, so no test depends on another. Keywords are addressed by their place in the list,
 * counted from 0, and the expected vectors follow that order. A change to a row of the table
 * therefore moves the sums, the order and the groups expected further down.
 */
#include "root_words/keyword_roots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

// Six keywords with their words as the segmenter gives them, and counts small enough to add up by hand.
roots::KeywordRoots fixture() {
    // The two lists run in parallel: the words at place i belong to the keyword at place i. The
    // numbers in a row are its searches and its demand, and the flag marks an opportunity.
    return {{
                {"淘宝开店流程", 100, 10, true},
                {"淘宝开店费用", 50, 5, false},
                {"淘宝运营技巧", 30, 3, true},
                {"拼多多开店流程", 20, 2, false},
                {"奶茶加盟费用", 7, 0, true},
                {"在家赚钱", 1, 1, false},
            },
            {
                {"淘宝", "开店", "流程"},
                {"淘宝", "开店", "费用"},
                {"淘宝", "运营", "技巧"},
                {"拼多多", "开店", "流程"},
                {"奶茶", "加盟", "费用"},
                {"在家", "赚钱"},
            }};
}

std::vector<std::string> root_names(const std::vector<roots::RootFigures>& roots) {
    std::vector<std::string> names;
    for (const roots::RootFigures& root : roots)
        names.push_back(root.root);
    return names;
}

TEST(KeywordRootsTest, EachRootAddsUpTheKeywordsHoldingIt) {
    const roots::KeywordRoots roots = fixture();
    ASSERT_GE(roots.roots().size(), 3u);
    // Most keywords first, then most searches: 淘宝 (3, 180) before 开店 (3, 170); then 流程 (2, 120), 费用 (2, 57).
    const Words names = root_names(roots.roots());
    EXPECT_EQ(Words(names.begin(), names.begin() + 4), (Words{"淘宝", "开店", "流程", "费用"}));
    const roots::Figures& taobao = roots.roots()[0].figures;
    // Rows 0, 1 and 2 hold 淘宝: 100 + 50 + 30 searches, 10 + 5 + 3 demand, and rows 0 and 2 are the
    // opportunities.
    EXPECT_EQ(taobao.keywords, 3);
    EXPECT_EQ(taobao.searches, 180);
    EXPECT_EQ(taobao.demand, 18);
    EXPECT_EQ(taobao.opportunities, 2);
    // The lists hold 17 words; 淘宝 and 开店 come three times, 流程 and 费用 twice, which leaves 11
    // different ones.
    EXPECT_EQ(roots.roots().size(), 11u);
}

TEST(KeywordRootsTest, ChosenRootsSelectKeywordsHoldingAllOrAnyOfThem) {
    const roots::KeywordRoots roots = fixture();
    struct Case {
        Words chosen;
        roots::RootMatch match;
        std::vector<bool> expected;
    };
    // No row has both 流程 and 费用, so asking for all gives nothing, while any gives rows 0, 1, 3 and
    // 4. An empty choice filters nothing out.
    const Case cases[] = {
        {{}, roots::RootMatch::all, {true, true, true, true, true, true}},
        {{"淘宝"}, roots::RootMatch::all, {true, true, true, false, false, false}},
        {{"淘宝", "开店"}, roots::RootMatch::all, {true, true, false, false, false, false}},
        {{"淘宝", "开店"}, roots::RootMatch::any, {true, true, true, true, false, false}},
        {{"流程", "费用"}, roots::RootMatch::all, {false, false, false, false, false, false}},
        {{"流程", "费用"}, roots::RootMatch::any, {true, true, false, true, true, false}},
        {{"淘"}, roots::RootMatch::any, {false, false, false, false, false, false}}, // a word, not a substring
    };
    for (const Case& c : cases)
        for (std::size_t keyword = 0; keyword < c.expected.size(); ++keyword)
            EXPECT_EQ(roots.matches(keyword, c.chosen, c.match), c.expected[keyword])
                << "keyword " << keyword << ", " << c.chosen.size() << " roots";
}

TEST(KeywordRootsTest, AKeywordFallsInTheFirstGroupWhoseRootItHoldsElseOther) {
    const roots::KeywordRoots roots = fixture();
    // The order of this list decides: rows 0 and 1 hold 淘宝 too but go to 开店, which comes first, so
    // 淘宝 keeps only row 2 and its 30 searches.
    const Words groups{"开店", "淘宝", "费用"};
    const Words expected{"开店", "开店", "淘宝", "开店", "费用", "其他"};
    for (std::size_t keyword = 0; keyword < expected.size(); ++keyword)
        EXPECT_EQ(roots.group_of(keyword, groups), expected[keyword]) << keyword;

    const std::vector<roots::RootFigures> figures = roots.group_figures(groups);
    ASSERT_EQ(root_names(figures), (Words{"开店", "淘宝", "费用", "其他"}));
    EXPECT_EQ(figures[0].figures.keywords, 3);
    EXPECT_EQ(figures[0].figures.searches, 170);
    EXPECT_EQ(figures[0].figures.demand, 17);
    EXPECT_EQ(figures[0].figures.opportunities, 1);
    EXPECT_EQ(figures[1].figures.searches, 30);
    EXPECT_EQ(figures[2].figures.opportunities, 1);
    EXPECT_EQ(figures[3].figures.keywords, 1);
    EXPECT_EQ(root_names(roots.group_figures({"淘宝", "开店", "费用", "在家"})),
              (Words{"淘宝", "开店", "费用", "在家"}))
        << "no 其他 when every keyword has a group";
}

TEST(KeywordRootsTest, SuggestedGroupsCoverTheMostKeywordsNotYetCovered) {
    const roots::KeywordRoots roots = fixture();
    // 淘宝 covers three; then 开店 covers only 拼多多开店流程 and 费用 only 奶茶加盟费用: too few for a group.
    EXPECT_EQ(roots.suggest_groups({}, 10), Words{"淘宝"});
    // With 开店 a group, 淘宝 still covers one, too few, and 费用 one: nothing more to suggest.
    EXPECT_EQ(roots.suggest_groups({"开店"}, 10), Words{});
    // The second argument caps the number of suggestions, so zero gives none although 淘宝 covers
    // enough keywords.
    EXPECT_EQ(roots.suggest_groups({}, 0), Words{});
}

TEST(KeywordRootsTest, KeywordsWithoutWordsHaveNoRootsAndFallInOther) {
    // The list of words may be shorter than the list of keywords; a keyword without an entry
    // counts as having no words.
    const roots::KeywordRoots roots({{"甲", 1, 1, true}, {"乙", 2, 2, false}}, {});
    EXPECT_TRUE(roots.roots().empty());
    EXPECT_EQ(roots.group_of(1, {"淘宝"}), "其他");
    EXPECT_TRUE(roots.matches(0, {}, roots::RootMatch::all));
    EXPECT_FALSE(roots.matches(0, {"淘宝"}, roots::RootMatch::any));
}

} // namespace
