/*
 * Checks conversion between UTF-8 and GBK in both directions against byte strings written out by
 * hand. The two functions towards GBK differ at a zero byte: utf8_to_gbk stops there,
 * utf8_to_gbk_all carries on.
 */
#include "gbk_samples.h"
#include "web/charset.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

struct ConversionCase {
    const char* name;
    std::string input;
    std::string expected;
};

TEST(Utf8ToGbk, ConvertsAndStopsAtTheFirstNul) {
    // Strings with a zero byte need the s suffix; a plain literal would end at the zero. What GBK
    // cannot express becomes one question mark, even a four-byte character outside the BMP.
    const ConversionCase cases[] = {
        {"two ideographs", utf8::chuangye, gbk::chuangye},
        {"ASCII unchanged", "word=abc 123!", "word=abc 123!"},
        {"character GBK lacks", "a\xE0\xB8\x81z", "a?z"},
        {"character outside the BMP", "a\xF0\x9F\x98\x80z", "a?z"},
        {"euro sign", "\xE2\x82\xAC", "\x80"},
        {"invalid UTF-8", "a\xFFz", "a?z"},
        {"empty", "", ""},
        {"zero byte in the middle", "ab\0"s + utf8::chuangye, "ab"},
        {"zero byte first", "\0abc"s, ""},
        {"converted up to the zero byte", utf8::chuangye + "\0"s + utf8::xiazai, gbk::chuangye},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(web::utf8_to_gbk(c.input), c.expected);
    }
}

TEST(Utf8ToGbkAll, KeepsZeroBytes) {
    // The result has nine bytes: four, the zero, and four more.
    EXPECT_EQ(web::utf8_to_gbk_all(utf8::chuangye + "\0"s + utf8::xiazai), gbk::chuangye + "\0"s + gbk::xiazai);
}

TEST(GbkToUtf8, ConvertsAndReplacesInvalidBytes) {
    // An invalid lead byte becomes U+FFFD, the bytes EF BF BD, and the space after it survives
    // instead of being swallowed as a second byte.
    const ConversionCase cases[] = {
        {"two ideographs", gbk::chuangye, utf8::chuangye},
        {"ASCII unchanged", "mp3 ", "mp3 "},
        {"euro sign", "\x80", "\xE2\x82\xAC"},
        {"lead byte at the end", "a\xB4", "a\xEF\xBF\xBD"},
        {"lead byte before a byte that cannot follow it", "a\xB4 z", "a\xEF\xBF\xBD z"},
        {"empty", "", ""},
    };
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(web::gbk_to_utf8(c.input), c.expected);
    }
}

// Long inputs cross the converters' internal buffers and the growth of the output.
TEST(Charset, LongTextsRoundTrip) {
    // Both texts are built separately, 300,000 bytes in GBK and 400,000 in UTF-8, so each
    // direction is compared with an independent result.
    std::string gbk_text;
    std::string utf8_text;
    for (int i = 0; i < 50000; ++i) {
        gbk_text += gbk::chuangye + "ab";
        utf8_text += utf8::chuangye + "ab";
    }
    EXPECT_EQ(web::gbk_to_utf8(gbk_text), utf8_text);
    EXPECT_EQ(web::utf8_to_gbk(utf8_text), gbk_text);
}

} // namespace
