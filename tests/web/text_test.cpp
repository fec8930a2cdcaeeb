/*
 * Checks the text helpers on ASCII and GBK input with tables of named cases. find_text walks the
 * text character by character and answers with a byte position counted from 1, or -1 for no match.
 * text_between cuts out the field between two markers and answers with the empty text when either
 * is missing. The encoders turn bytes into percent escapes, url_encode after converting GBK to
 * UTF-8.
 */
#include "gbk_samples.h"
#include "web/text.h"

#include <gtest/gtest.h>

namespace {

using web::find_text;
using web::percent_encode;
using web::text_between;
using web::url_encode;

struct FindCase {
    const char* name;
    std::string text;
    std::string marker;
    // Counted from 1 in bytes; 0 and negative values act like 1.
    int start_position;
    bool ignore_case;
    int expected;
};

TEST(FindText, FindsMarkersAtCharacterBoundaries) {
    // A lead byte takes the byte after it into one character, so in 0x81 0x41 A the marker A is
    // found at 3, not at 2. The walk does not look back: in 0xB4 0xB4 x a start at 2 pairs the
    // second 0xB4 with x and matches there, though from 1 that byte would belong to the first
    // pair. An empty marker gives 1 whatever the start, as long as bytes remain from there on.
    const FindCase cases[] = {
        {"first occurrence", "abcabc", "c", 0, false, 3},
        {"start position skips earlier bytes", "abcabc", "c", 4, false, 6},
        {"start position 1 covers the whole text", "abcabc", "a", 1, false, 1},
        {"start position at the last byte", "abcabc", "c", 6, false, 6},
        {"start position behind the text", "abcabc", "c", 7, false, -1},
        {"negative start position covers the whole text", "abc", "b", -5, false, 2},
        {"marker at the very end", "abcd", "cd", 0, false, 3},
        {"marker longer than the rest", "abc", "abcd", 0, false, -1},
        {"empty marker in a text", "abc", "", 0, false, 1},
        {"empty marker behind a start position", "abc", "", 3, false, 1},
        {"empty marker with nothing left", "abc", "", 4, false, -1},
        {"empty marker in the empty text", "", "", 0, false, -1},
        {"marker in the empty text", "", "a", 0, false, -1},
        {"case differs", "charset=UTF-8", "utf-8", 0, false, -1},
        {"case ignored", "charset=UTF-8", "utf-8", 0, true, 9},
        {"case ignored only for ASCII letters", "\xB0\xC1", "\xB0\xE1", 0, true, -1},
        {"whole two-byte character", "a" + gbk::chuangye, gbk::chuangye.substr(2), 0, false, 4},
        {"bytes across two characters", gbk::chuangye, "\xB4\xD2", 0, false, -1},
        {"ASCII-range second byte is not a character",
         "\x81\x41"
         "A",
         "A", 0, false, 3},
        {"ASCII-range second byte with case ignored",
         "\x81\x61"
         "A",
         "a", 0, true, 3},
        {"lead byte at the end", "ab\xB4", "\xB4", 0, false, -1},
        {"walk starts wherever the start position says", "\xB4\xB4x", "\xB4x", 2, false, 2},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(find_text(c.text, c.marker, c.start_position, c.ignore_case), c.expected);
    }
}

struct BetweenCase {
    const char* name;
    std::string text;
    std::string start_marker;
    std::string end_marker;
    // Empty for a missing marker as well as for a field of no length, so the result alone does not
    // tell the two apart.
    std::string expected;
};

TEST(TextBetween, CutsTheFieldBetweenTheFirstMarkers) {
    // Markers carry this placeholder where the text holds a double quote. It is replaced before
    // the search, so a text that contains the placeholder itself gives no match.
    const std::string quote = std::string(web::quote_placeholder);
    const BetweenCase cases[] = {
        {"field between markers", "a[b]c", "[", "]", "b"},
        {"end marker missing", "a[b]c", "[", ")", ""},
        {"start marker missing", "a[b]c", "(", "]", ""},
        {"end marker right behind the start marker", "a[]c", "[", "]", ""},
        {"end marker only before the start marker", "x]y[z", "[", "]", ""},
        {"first occurrences win", "[1][2]", "[", "]", "1"},
        {"multi-byte markers", "<b>12</b><b>34</b>", "<b>", "</b>", "12"},
        {"start marker at the end", "abc[", "[", "]", ""},
        {"empty start marker runs from the first byte", "abc]d", "", "]", "abc"},
        {"empty end marker", "a[b]c", "[", "", ""},
        {"GBK field", gbk::zhongguo + "[" + gbk::chuangye + "]", "[", "]", gbk::chuangye},
        {"GBK markers", gbk::zhongguo + "7" + gbk::xiazai, gbk::zhongguo, gbk::xiazai, "7"},
        {"placeholder stands for a quote", "<a id=\"n\">5</a>", "id=" + quote + "n" + quote + ">", "<", "5"},
        {"placeholder in the end marker", "v=\"42\";", "v=" + quote, quote, "42"},
        {"placeholder is not searched literally", "id=" + quote + "n" + quote + ">5<", "id=" + quote + "n", "<", ""},
        {"end marker across two characters is not found", "[" + gbk::chuangye + "]", "[", "\xB4\xD2", ""},
    };
    for (const BetweenCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text_between(c.text, c.start_marker, c.end_marker), c.expected);
    }
}

TEST(PercentEncode, EscapesEveryByteInUpperCaseHex) {
    EXPECT_EQ(percent_encode(""), "");
    // The length is given because the literal begins with a zero byte, which would otherwise end
    // it at once. Letters and digits are escaped too: a becomes %61.
    EXPECT_EQ(percent_encode(std::string("\x00\x0F\x10\xFF aZ9+", 9)), "%00%0F%10%FF%20%61%5A%39%2B");
}

TEST(UrlEncode, EncodesTheUtf8FormOfAGbkText) {
    // Two ideographs are four bytes in GBK but six in UTF-8, hence six escapes. The lone lead byte
    // 0xB4 turns into U+FFFD, which is written as its three UTF-8 bytes.
    const struct {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"empty", "", ""},
        {"two ideographs", gbk::chuangye, "%E5%88%9B%E4%B8%9A"},
        {"ASCII, a space and ideographs", "mp3 " + gbk::xiazai, "%6D%70%33%20%E4%B8%8B%E8%BD%BD"},
        {"invalid GBK becomes U+FFFD", "a\xB4", "%61%EF%BF%BD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(url_encode(c.text), c.expected);
    }
}

} // namespace
