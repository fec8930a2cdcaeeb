#include "replies/statistics_reply.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace {

using search::count_from_text;
using search::holds_opportunity;
using search::KeywordStatistics;
using search::read_keyword_statistics;

TEST(ReadKeywordStatistics, CutsBothCountsOrTellsThatTheRecordIsMissing) {
    const struct {
        const char* reply;
        std::optional<KeywordStatistics> expected;
    } cases[] = {
        {R"({"data":{"biznum":"50","totalnum":"100"}})", KeywordStatistics{"100", "50"}},
        {R"({"biznum":"","totalnum":""})", KeywordStatistics{"", ""}},
        // Fields in the other order: each marker pair misses, and both come out empty.
        {R"({"totalnum":"100","biznum":"50"})", KeywordStatistics{"", ""}},
        // The record does not close right after totalnum.
        {R"({"biznum":"50","totalnum":"100","x":1})", KeywordStatistics{"", "50"}},
        {R"({"Biznum":"50","totalnum":"100"})", std::nullopt},
        {"", std::nullopt},
        // Mentioned only as a word: a record, but with nothing to cut.
        {"no biznum here", KeywordStatistics{"", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const std::optional<KeywordStatistics> read = read_keyword_statistics(c.reply);
        ASSERT_EQ(read.has_value(), c.expected.has_value());
        if (read) {
            EXPECT_EQ(read->totalnum, c.expected->totalnum);
            EXPECT_EQ(read->biznum, c.expected->biznum);
        }
    }
}

TEST(CountFromText, ReadsFullWidthFormsAsAsciiThenLikeAtoi) {
    const struct {
        std::string gbk_text;
        int expected;
    } cases[] = {
        {"100", 100},
        {"\xA3\xB1\xA3\xB2", 12},        // full-width 12
        {"\xA1\xA1\xA3\xAB\xA3\xB9", 9}, // full-width space, plus sign, 9
        {" \t-42abc", -42},
        {"12abc", 12},
        {"abc", 0},
        {"", 0},
        {"+-1", 0},
        {"\xB4\xB4"
         "12",
         0}, // an ideograph before the digits
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
        {"2147483647", INT_MAX},
        {"-2147483648", INT_MIN},
        {"1\xA3", 1}, // a lead byte with nothing behind it ends the number
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gbk_text);
        EXPECT_EQ(count_from_text(c.gbk_text), c.expected);
    }
}

TEST(HoldsOpportunity, TheRatioMustExceedNineTenths) {
    const struct {
        int total, biz;
        bool expected;
    } cases[] = {
        {100, 50, true}, {9, 10, false}, {10, 11, true},   {5, 0, true},     {0, 0, false},
        {-5, 0, false},  {0, 5, false},  {-9, -10, false}, {-10, -11, true}, {INT_MAX, INT_MAX, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + "/" + std::to_string(c.biz));
        EXPECT_EQ(holds_opportunity(c.total, c.biz), c.expected);
    }
}

} // namespace
