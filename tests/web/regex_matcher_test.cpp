/*
 * Checks RegexMatcher on GBK subjects: execute runs a pattern and stores all matches, and the text
 * getters then read them by index, counting from 1. Patterns work on characters, not bytes, while
 * the texts returned are GBK again. Further tests cover what remains after a rejected pattern,
 * indexes out of range, groups across lines and very long matches.
 */
#include "gbk_samples.h"
#include "web/regex_matcher.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using web::RegexMatcher;

// Match indexes start at 1, so the loop includes match_count itself.
std::vector<std::string> all_matches(const RegexMatcher& matcher) {
    std::vector<std::string> texts;
    for (int i = 1; i <= matcher.match_count(); ++i)
        texts.push_back(matcher.match_text(i));
    return texts;
}

struct MatchCase {
    const char* name;
    std::string pattern;
    std::string subject;
    std::vector<std::string> expected;
};

TEST(RegexMatcher, FindsAllMatchesInOrder) {
    // The escapes name Unicode code points although the subjects are GBK bytes, so the matcher has
    // to relate the two.
    const std::string ideographs = R"([\u4e00-\u9fa5]+)";
    // Two cases worth tracing: x* on the two ideographs matches emptily before, between and after
    // them, at bytes 0, 2 and 4, never inside a character. a* on "baa" gives an empty match before
    // b, then "aa", then an empty match at the end.
    const MatchCase cases[] = {
        {"ideograph runs split by ASCII",
         ideographs,
         gbk::chuangye + ",12" + gbk::xiazai + "a" + gbk::zhongguo,
         {gbk::chuangye, gbk::xiazai, gbk::zhongguo}},
        {"full-width punctuation ends a run",
         ideographs,
         gbk::chuangye + gbk::fullwidth_colon + gbk::xiazai,
         {gbk::chuangye, gbk::xiazai}},
        {"ideograph outside the range ends a run",
         ideographs,
         gbk::chuangye + gbk::ling + gbk::xiazai,
         {gbk::chuangye, gbk::xiazai}},
        {"no ideographs", ideographs, "abc 123", {}},
        {"digit runs", R"(\d+)", "a12b345 6", {"12", "345", "6"}},
        {"digits are ASCII only", R"(\d+)", gbk::fullwidth_12 + "7", {"7"}},
        {"case ignored", "abc", "xABCx", {"ABC"}},
        {"escape of one ideograph", R"(\u521B)", gbk::zhongguo + gbk::chuangye, {"\xB4\xB4"}},
        {"dot stops at a line feed", "a.c", "a\nc", {}},
        {"class crosses a line feed", R"(a[\s\S]c)", "a\nc", {"a\nc"}},
        {"anchors at every line", "^\\w+$", "one\ntwo", {"one", "two"}},
        {"empty matches advance by whole characters", "x*", gbk::chuangye, {"", "", ""}},
        {"empty match then a longer one", "a*", "baa", {"", "aa", ""}},
        {"GBK pattern text", gbk::xiazai, gbk::chuangye + gbk::xiazai, {gbk::xiazai}},
    };
    // One matcher serves all cases, so matches left over from an earlier case would show up in the
    // next.
    RegexMatcher matcher;
    for (const MatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(matcher.execute(c.pattern, c.subject));
        EXPECT_EQ(all_matches(matcher), c.expected);
    }
}

TEST(RegexMatcher, RejectedPatternGivesNoMatches) {
    RegexMatcher matcher;
    // Three matches are stored first, so that the loop can show a rejected pattern clearing them.
    ASSERT_TRUE(matcher.execute("a", "aaa"));
    ASSERT_EQ(matcher.match_count(), 3);
    for (const char* pattern : {"(a", "[a", "a{2,1}", "\\", "\\C+?\\C"}) {
        SCOPED_TRACE(pattern);
        EXPECT_FALSE(matcher.execute(pattern, "aaa"));
        EXPECT_EQ(matcher.match_count(), 0);
        EXPECT_EQ(matcher.match_text(1), "");
    }
}

TEST(RegexMatcher, IndexesOutOfRangeGiveTheEmptyText) {
    RegexMatcher matcher;
    // A matcher that has not run yet answers like one without matches.
    EXPECT_EQ(matcher.match_count(), 0);
    EXPECT_EQ(matcher.match_text(1), "");
    EXPECT_EQ(matcher.submatch_text(1, 1), "");

    // The first match is "a" through group 1 and the second "b" through group 2, so each leaves
    // the other group unused.
    ASSERT_TRUE(matcher.execute("(a)|(b)", "ab"));
    ASSERT_EQ(matcher.match_count(), 2);
    EXPECT_EQ(matcher.match_text(0), "");
    EXPECT_EQ(matcher.match_text(3), "");
    EXPECT_EQ(matcher.submatch_text(1, 1), "a");
    EXPECT_EQ(matcher.submatch_text(1, 2), ""); // took no part in the match
    EXPECT_EQ(matcher.submatch_text(2, 1), "");
    EXPECT_EQ(matcher.submatch_text(2, 2), "b");
    EXPECT_EQ(matcher.submatch_text(2, 3), "");
    // Group 0 is not the whole match here, unlike in many regex interfaces; match_text gives that.
    EXPECT_EQ(matcher.submatch_text(2, 0), "");
    EXPECT_EQ(matcher.submatch_text(3, 1), "");
    EXPECT_EQ(matcher.submatch_text(0, 1), "");
}

TEST(RegexMatcher, GroupBetweenMarkersSpansLines) {
    const std::string page = "<li><a>" + gbk::chuangye + "\nv1</a></li>x<li><a>" + gbk::xiazai + "</a></li>";
    RegexMatcher matcher;
    // The lazy quantifier stops at the nearest closing tags; a greedy one would run to the last
    // pair and give a single match. The class [\s\S] is needed because a dot stops at the line
    // feed in the first entry.
    ASSERT_TRUE(matcher.execute(R"(<li><a>([\s\S]*?)</a></li>)", page));
    ASSERT_EQ(matcher.match_count(), 2);
    EXPECT_EQ(matcher.submatch_text(1, 1), gbk::chuangye + "\nv1");
    EXPECT_EQ(matcher.submatch_text(2, 1), gbk::xiazai);
    EXPECT_EQ(matcher.match_text(2), "<li><a>" + gbk::xiazai + "</a></li>");
}

// A lazy match over a long run must neither overflow a stack nor give up.
TEST(RegexMatcher, LazyMatchOverALongText) {
    // Each round adds two ideographs and a line feed, five bytes, so the group has to hold 500,000
    // bytes or 300,000 characters.
    std::string body;
    for (int i = 0; i < 100000; ++i)
        body += gbk::chuangye + "\n";
    RegexMatcher matcher;
    ASSERT_TRUE(matcher.execute(R"(<a>([\s\S]*?)</a>)", "<a>" + body + "</a>"));
    ASSERT_EQ(matcher.match_count(), 1);
    EXPECT_EQ(matcher.submatch_text(1, 1), body);
}

} // namespace
