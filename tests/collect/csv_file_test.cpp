/*
 * Pins down the text formats of the collecting code with tables of input and expected output: CSV
 * cells and whole CSV files, tab-separated text for the clipboard, and the reading of a keyword
 * list. The functions are called directly, with no window or service.
 */
#include "collect/batch_keywords.h"
#include "collect/csv_file.h"
#include "collect/tab_text.h"

#include <gtest/gtest.h>

namespace {

struct CellCase {
    const char* text;
    const char* cell;
};

TEST(CsvCell, GuardsFormulasAndQuotesWhatRfc4180Requires) {
    // The guard comes before the quoting, so the apostrophe lands inside the quotes: a carriage
    // return before x gets its apostrophe first and is then wrapped for the line break. A leading
    // sign is guarded unless the whole cell is a number: -5 stays, -5- does not.
    const CellCase cases[] = {
        {"创业", "创业"},
        {"", ""},
        {"=1+1", "'=1+1"},
        {"+86 10", "'+86 10"},
        {"-A1", "'-A1"},
        {"@SUM(A1)", "'@SUM(A1)"},
        {"\tx", "'\tx"},
        {"\rx", "\"'\rx\""},
        {"-5", "-5"}, // plain numbers stay numbers
        {"+12.5", "+12.5"},
        {"-", "'-"},
        {"-5-", "'-5-"},
        {"1=1", "1=1"}, // only the first character counts
        {" =1", " =1"},
        {"a,b", "\"a,b\""},
        {"说\"好\"", "\"说\"\"好\"\"\""},
        {"a\nb", "\"a\nb\""},
        {"=HYPERLINK(\"x\",\"y\")", "\"'=HYPERLINK(\"\"x\"\",\"\"y\"\")\""},
    };
    for (const CellCase& c : cases)
        EXPECT_EQ(collect::csv_cell(QString::fromUtf8(c.text)), QString::fromUtf8(c.cell)) << c.text;
}

TEST(CsvFileBytes, StartsWithTheByteOrderMarkAndEndsEveryRecordWithCrlf) {
    EXPECT_EQ(collect::csv_file_bytes({}), QByteArray("\xEF\xBB\xBF"));
    // An empty last cell still leaves its comma, and a record with no cells still ends in CRLF.
    EXPECT_EQ(collect::csv_file_bytes({{"关键字", "数量"}, {"创业", ""}, {}}),
              QByteArray("\xEF\xBB\xBF"
                         "关键字,数量\r\n创业,\r\n\r\n"));
}

TEST(TabSeparated, JoinsCellsWithTabsAndRowsWithCrlfAndFlattensCellBreaks) {
    EXPECT_EQ(collect::tab_separated({{"创业", "100"}, {"网店", "9"}}), QStringLiteral("创业\t100\r\n网店\t9"));
    // Each break character becomes one space, so CRLF inside a cell gives two.
    EXPECT_EQ(collect::tab_separated({{"a\tb", "c\r\nd"}}), QStringLiteral("a b\tc  d"));
    EXPECT_EQ(collect::tab_separated({{"创业"}}), QStringLiteral("创业"));
}

struct KeywordsCase {
    const char* text;
    QStringList keywords;
};

TEST(BatchKeywords, OnePerLineTrimmedWithoutBlanksAndRepeats) {
    // Repeats are found after trimming, and the first occurrence keeps its place: b, a, b, c gives
    // b, a, c.
    const KeywordsCase cases[] = {
        {"", {}},
        {" \n\t\n", {}},
        {"创业\n网店", {"创业", "网店"}},
        {"创业\r\n网店\r\n", {"创业", "网店"}}, // a column pasted from a spreadsheet
        {"创业\r网店", {"创业", "网店"}},
        {"  创业 \n\n\u3000网店\u3000\n创业\n网店 ", {"创业", "网店"}},
        {"网 店\n网店", {"网 店", "网店"}}, // white space inside a keyword is part of it
        {"b\na\nb\nc", {"b", "a", "c"}},
    };
    for (const KeywordsCase& c : cases)
        EXPECT_EQ(collect::batch_keywords(QString::fromUtf8(c.text)), c.keywords) << c.text;
}

} // namespace
