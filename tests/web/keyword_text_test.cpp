/*
 * Checks how the bytes of a keyword file become a list of keywords, or one of two failures. The
 * tables mix encodings (UTF-8, UTF-16, GB18030), plain and CSV layouts, and untidy content, and
 * each case states the complete outcome. Inputs whose encoding matters are spelt as bytes or built
 * by utf16, so a fault in a converter cannot cancel itself out.
 */
#include "web/keyword_text.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace {

using namespace std::string_literals;
using Keywords = std::vector<std::string>;
using Outcome = std::variant<Keywords, web::TextFileFailure>;

// UTF-16 with its byte-order mark, spelt out byte by byte so that no converter under test makes it.
std::string utf16(std::u16string_view text, bool big_endian) {
    std::string bytes = big_endian ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
        // Each unit is split into two bytes: 创 is U+521B, so big-endian gives 52 1B and
        // little-endian 1B 52. A character outside the BMP is two units, each ordered on its own.
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += big_endian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// GB18030 spellings: 创业 and 关键字 as GBK has them; 𠮷 (U+20BB7) and ☕ (U+2615) in GB18030's four-byte form.
const std::string gb_chuangye = "\xB4\xB4\xD2\xB5";
const std::string gb_guanjianzi = "\xB9\xD8\xBC\xFC\xD7\xD6";
// The first character takes four bytes, 95 34 B2 35, and the second and fourth are ASCII digits;
// stepping through the text two bytes at a time would misread it.
const std::string gb_jiyejia = "\x95\x34\xB2\x35\xD2\xB0\xBC\xD2"; // 𠮷野家
const std::string gb_kafei = "\xBF\xA7\xB7\xC8\x81\x37\xA4\x35";   // 咖啡☕

// expected holds either the keywords or the failure, so one table type serves both successes and
// refusals.
struct FileCase {
    const char* name;
    std::string bytes;
    bool is_csv;
    Outcome expected;
};

TEST(KeywordsFromFileBytes, ReadsEachEncodingAndLayout) {
    // Some rules the cases fix: a line break inside a quoted cell becomes one space and does not
    // start a row, even in a column that is not kept. Text after a closing quote still belongs to
    // the cell. White space at both ends goes, U+3000 included, and repeats are dropped. The
    // heading 关键字 is removed as the first keyword, after blank lines too, and a later copy then
    // stays out; after another keyword it is kept.
    const FileCase cases[] = {
        {"UTF-8, every line end", "创业\r\n加盟\n开店\r网店", false, Keywords{"创业", "加盟", "开店", "网店"}},
        {"UTF-8 with BOM and heading", "\xEF\xBB\xBF关键字\r\n创业\r\n", false, Keywords{"创业"}},
        {"UTF-16LE with BOM", utf16(u"创业\r\n𠮷野家\r\n", false), false, Keywords{"创业", "𠮷野家"}},
        {"UTF-16BE with BOM", utf16(u"创业\r\n𠮷野家\r\n", true), false, Keywords{"创业", "𠮷野家"}},
        {"UTF-16 CSV", utf16(u"关键字,备注\r\n\"创业,加盟\",x\r\n", false), true, Keywords{"创业,加盟"}},
        {"GB18030 with four-byte sequences", gb_chuangye + "\r\n" + gb_jiyejia + "\r\n" + gb_kafei, false,
         Keywords{"创业", "𠮷野家", "咖啡☕"}},
        {"GB18030 with its own BOM", "\x84\x31\x95\x33" + gb_guanjianzi + "\r\n" + gb_chuangye, false,
         Keywords{"创业"}},
        {"mostly ASCII, one GBK word", "abc\r\n" + gb_chuangye + "\r\n", false, Keywords{"abc", "创业"}},
        {"CSV: first column of quoted cells",
         "关键字,备注\r\n\"创业,加盟\",x\r\n\"他说\"\"好\"\"\",y\r\n\"两\r\n行\",\"z\r\nw\"\r\n开店,\"a,\r\nb\"\r\n"
         "网店,\"\"\"\r\n\"\r\n",
         true, Keywords{"创业,加盟", "他说\"好\"", "两 行", "开店", "网店"}},
        {"CSV: text after a closing quote, an unclosed quote", "\"创\"业,x\n\"加盟", true, Keywords{"创业", "加盟"}},
        {"CSV: a comma only splits a CSV file", "创业,加盟\n", false, Keywords{"创业,加盟"}},
        {"CSV: empty first cells", ",x\r\n\"\",y\r\n创业,z", true, Keywords{"创业"}},
        {"blank lines, white space and repeats", "创业\n\n  \t\n 创业 \n加盟\t\n创业\n\u3000加盟\u3000\n", false,
         Keywords{"创业", "加盟"}},
        {"heading only as the first keyword", "\n 关键字 \n创业\n关键字\n加盟", false, Keywords{"创业", "加盟"}},
        {"quoted heading", "\"关键字\"\r\n创业", true, Keywords{"创业"}},
        {"a later 关键字 is a keyword", "创业\n关键字", false, Keywords{"创业", "关键字"}},
        {"empty file", "", false, Keywords{}},
        {"BOM alone", "\xEF\xBB\xBF", true, Keywords{}},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares the whole variant, so a failure never equals an empty list: an empty file and a
        // lone byte-order mark both give no keywords and no failure.
        EXPECT_EQ(web::keywords_from_file_bytes(c.bytes, c.is_csv), c.expected);
    }
}

TEST(KeywordsFromFileBytes, RefusesBinaryAndUndecodableFiles) {
    // A zero character means not_text; bytes that break their encoding mean undecodable. In UTF-16
    // the zero must be looked for among characters, since ordinary ASCII there has zero bytes: a
    // carriage return is 0D 00. A byte-order mark settles the encoding, so GBK bytes after a UTF-8
    // mark are refused and not tried as GBK.
    const FileCase cases[] = {
        {"NUL bytes", "创业\0\x01\x02"s, false, web::TextFileFailure::not_text},
        {"a PNG picture", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10"s, true, web::TextFileFailure::not_text},
        {"UTF-8 BOM then NUL", "\xEF\xBB\xBF创业\0"s, false, web::TextFileFailure::not_text},
        {"U+0000 in UTF-16", utf16(u"创业\0加盟"s, false), false, web::TextFileFailure::not_text},
        {"bytes no encoding has", "创业\n\xFF\xFE\xFF", false, web::TextFileFailure::undecodable},
        {"GBK lead byte at the end", gb_chuangye + "\xB4", false, web::TextFileFailure::undecodable},
        {"GBK lead byte before a space", "\x81 " + gb_chuangye, false, web::TextFileFailure::undecodable},
        {"GBK after a UTF-8 BOM", "\xEF\xBB\xBF" + gb_chuangye, false, web::TextFileFailure::undecodable},
        {"UTF-16 cut in half a unit", utf16(u"创业", false) + "\x41", false, web::TextFileFailure::undecodable},
        {"UTF-16 unpaired surrogate", utf16(u"创\xD800业", true), false, web::TextFileFailure::undecodable},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(web::keywords_from_file_bytes(c.bytes, c.is_csv), c.expected);
    }
}

// A spreadsheet column of a hundred thousand keywords reads whole, in order, in either encoding.
TEST(KeywordsFromFileBytes, ReadsALongColumn) {
    std::string utf8_text = "关键字\r\n";
    std::string gb_text = gb_guanjianzi + "\r\n";
    Keywords expected;
    for (int i = 0; i < 100000; ++i) {
        const std::string number = std::to_string(i);
        // The number makes each keyword different; otherwise the removal of repeats would leave
        // just one.
        expected.push_back("创业" + number);
        utf8_text += "创业" + number + "\r\n";
        gb_text += gb_chuangye + number + "\r\n";
    }
    // The column has no commas or quotes, so reading it as CSV or as plain lines must give the
    // same list.
    EXPECT_EQ(web::keywords_from_file_bytes(utf8_text, true), Outcome(expected));
    EXPECT_EQ(web::keywords_from_file_bytes(gb_text, false), Outcome(expected));
}

} // namespace
