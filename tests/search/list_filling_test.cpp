/*
 * Checks that a reply read directly as UTF-8 and the same reply converted to GBK yield the same
 * list entries. Each case is run through both forms, and both are compared with entries written
 * out by hand.
 */
#include "search/list_filling.h"
#include "web/form_reply.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using search::RunKind;

QStringList filled(RunKind kind, const web::FormReply& reply) {
    return search::run_entries(kind, reply);
}

struct RunsCase {
    const char* name;
    RunKind kind;
    // A std::string because one case holds a zero byte, at which a plain C string would end.
    std::string utf8_reply;
    QStringList expected;
};

// A reply that came as UTF-8 is read as it came; the same reply converted to GBK, as WebRequest gives it, must
// give the same entries.
TEST(ListFillingTest, UnconvertedUtf8ReplyFillsWhatItsGbkFormFills) {
    // Ideographs run from U+4E00 to U+9FA5, so of the four border characters the middle two
    // remain. A full-width zero is no digit here: 64０ gives 64.
    const RunsCase cases[] = {
        {"plain runs and duplicates",
         RunKind::ideographs,
         R"({"list":["创业项目","大学生创业","创业项目"]})",
         {"创业项目", "大学生创业", "创业项目"}},
        {"range borders U+4DFF U+4E00 U+9FA5 U+9FA6",
         RunKind::ideographs,
         "\xe4\xb7\xbf\xe4\xb8\x80\xe9\xbe\xa5\xe9\xbe\xa6",
         {"一龥"}},
        {"a character GBK lacks ends a run", RunKind::ideographs, "创业\xf0\x9f\x98\x80加盟", {"创业", "加盟"}},
        {"invalid bytes end a run without swallowing the next character",
         RunKind::ideographs,
         "创\xe4\xb8业\xff\xc0\xaf网上",
         {"创", "业", "网上"}},
        {"the reply ends at its first zero byte", RunKind::ideographs, std::string("北京\0上海", 9), {"北京"}},
        {"a character the conversion leaves out joins what stands around it",
         RunKind::ideographs,
         "逥\xef\xb8\x80退 一",
         {"逥退", "一"}},
        {"digits joined the same way",
         RunKind::digits,
         "1\xe2\x80\x8b"
         "2 3",
         {"12", "3"}},
        {"ASCII digits only", RunKind::digits, R"([["北京",812],["广东",64０]] 7)", {"812", "64", "7"}},
    };
    for (const RunsCase& c : cases) {
        const web::FormReply utf8_reply =
            web::form_reply("Content-Type: text/plain; charset=UTF-8\r\n\r\n", c.utf8_reply);
        // Without the flag the reply would not count as UTF-8, and the comparison would no longer
        // cover the unconverted form.
        ASSERT_TRUE(utf8_reply.utf8) << c.name;
        web::FormReply gbk_reply;
        gbk_reply.body = web::gbk_text(utf8_reply);
        EXPECT_EQ(filled(c.kind, utf8_reply), c.expected) << c.name;
        EXPECT_EQ(filled(c.kind, gbk_reply), c.expected) << c.name;
    }
}

} // namespace
