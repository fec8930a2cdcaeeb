/*
 * Pins down the byte-level rules for GBK text: how many bytes a character takes, and that letter
 * case concerns ASCII letters and nothing else.
 */
#include "web/byte_rules.h"

#include <gtest/gtest.h>

namespace {

TEST(ByteRules, ALeadByteTakesTheNextByteAlongUnlessItEndsTheText) {
    // The literal "\x81" "A" is in two parts because A is a hex digit and would otherwise become
    // part of the escape.
    const struct {
        std::string text;
        std::size_t at;
        std::size_t expected;
    } cases[] = {
        {"ab", 0, 1},
        {"\xB4\xB4", 0, 2},
        {"\x81"
         "A",
         0, 2}, // a second byte in the ASCII range still belongs to the character
        {"a\xB4", 1, 1},
        {"\xB4", 0, 1},
        {"\x80x", 0, 2},
        {"\x7F\x80", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text) + " at " + std::to_string(c.at));
        EXPECT_EQ(web::character_length(c.text, c.at), c.expected);
    }
}

TEST(ByteRules, LetterCaseIsAsciiOnly) {
    // 0xC1 is the letter A with the top bit set; it must pass through unchanged.
    EXPECT_EQ(web::ascii_lower("HTTPS://Host\xC1\xC1Z"), "https://host\xC1\xC1z");
    EXPECT_TRUE(web::starts_with_ignoring_case("HtTpS://a", "https:"));
    EXPECT_FALSE(web::starts_with_ignoring_case("http://a", "https:"));
    EXPECT_FALSE(web::starts_with_ignoring_case("http", "https:"));
    // 0xC8 is H with the top bit set, so a comparison that dropped that bit would wrongly match.
    EXPECT_FALSE(web::starts_with_ignoring_case("\xC8TTPS:", "https:"));
}

} // namespace
