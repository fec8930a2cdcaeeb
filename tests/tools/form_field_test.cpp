/*
 * Checks two text helpers with tables of inputs and expected outputs: decoding one field of a form
 * body and writing a JSON string literal.
 */
#include "form_field.h"
#include "json_text.h"

#include <gtest/gtest.h>

namespace {

struct FormCase {
    const char* body;
    const char* name;
    const char* value;
};

// A name must match as a whole and after decoding: area%5Fid is area_id, but keyword=x does not
// answer for word. Malformed escapes stay as they are, so 100%25%G1%4 gives 100%%G1%4, and a
// missing field reads as empty.
TEST(FormField, FindsAndDecodesTheField) {
    const FormCase cases[] = {
        {"word=%E5%88%9B%E4%B8%9A", "word", "创业"},
        {"area_id=&word=%E5%88%9B%E4%B8%9A", "word", "创业"},
        {"area%5Fid=&num=30&word=%E5%88%9B%E4%B8%9A", "word", "创业"},
        {"area%5Fid=&num=30&word=%E5%88%9B%E4%B8%9A", "area_id", ""},
        {"area%5Fid=&num=30&word=%E5%88%9B%E4%B8%9A", "num", "30"},
        {"word=a+b%2Bc", "word", "a b+c"},
        {"word=%e5%88%9b%e4%b8%9a", "word", "创业"},
        {"word=100%25%G1%4", "word", "100%%G1%4"},
        {"keyword=x&word=y", "word", "y"},
        {"word", "word", ""},
        {"", "word", ""},
        {"num=30", "word", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(standin::form_field(c.body, c.name), c.value) << c.body << " / " << c.name;
}

TEST(JsonString, EscapesWhatWouldBreakTheLiteralAndKeepsUtf8) {
    const std::pair<std::string, std::string> cases[] = {
        {"创业", "\"创业\""}, {"a\"b", R"("a\"b")"}, {"a\\b", R"("a\\b")"}, {"a\nb", R"("a\u000ab")"}, {"", R"("")"},
    };
    for (const auto& [text, literal] : cases)
        EXPECT_EQ(standin::json_string(text), literal);
}

} // namespace
