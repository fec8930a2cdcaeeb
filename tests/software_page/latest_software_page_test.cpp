/*
 * Checks how the entries of a web page become links with a title and a width in pixels. The tests
 * go from small steps to the whole: making a marker fit for a pattern, collecting the texts
 * between two markers, splitting one text into address and title, and choosing what a page shows.
 * Pages are written in UTF-8 and converted to GBK, because the functions under test work on GBK
 * bytes. That matters throughout: a byte that looks like a bracket, quote or space may be the
 * second half of a character.
 */
#include "software_page/latest_software_page.h"
#include "web/charset.h"

#include <gtest/gtest.h>

namespace {

using publisher::collect_between;
using publisher::escape_for_pattern;
using publisher::links_to_show;
using publisher::software_link;
using publisher::SoftwareLink;

std::string gbk(const std::string& utf8) {
    return web::utf8_to_gbk(utf8);
}

// The quote before the > is doubled, so what stands between the opening markup and </a></h3> is
// link"">title, the form that software_link splits.
std::string entry(const std::string& link, const std::string& title) {
    return R"(<h3><a target="_blank" href=")" + link + R"("">)" + title + "</a></h3>\r\n";
}

// Takes before_marker in UTF-8: the page is converted as a whole at the end, and text already in
// GBK would be converted twice.
std::string page_with(int entries, const std::string& before_marker = "") {
    std::string page = "<html><body>" + before_marker + "<!--列开始-->\r\n";
    for (int i = 1; i <= entries; ++i)
        page += entry("http://site/t" + std::to_string(i) + ".html", "软件" + std::to_string(i));
    return gbk(page + "</body></html>");
}

TEST(EscapeForPattern, EscapesQuantifiersBracketsAndGroupsResolvesQuotesAndLineBreaks) {
    const struct {
        std::string marker;
        std::string expected;
    } cases[] = {
        {"a?b*c+d", R"(a\?b\*c\+d)"},
        {"[x](y){z}", R"(\[x\]\(y\)\{z\})"},
        {gbk("href=#引号"), "href=\""},
        {"a\r\nb", R"(a\nb)"},
        {"a\nb", "a\nb"},
        {".^$|/\\", ".^$|/\\"},
        {R"(<h3><a target="_blank" href=")", R"(<h3><a target="_blank" href=")"},
        // The second byte of a two-byte character is never taken for a bracket.
        {"\x81[", "\x81["},
        {"\x81[[", "\x81[\\["},
    };
    for (const auto& c : cases)
        EXPECT_EQ(escape_for_pattern(c.marker), c.expected) << c.marker;
}

TEST(CollectBetween, TakesEveryTextBetweenTheMarkersInOrderIgnoringLetterCase) {
    EXPECT_EQ(collect_between("<b>1</b><B>2</B>x<b>\n3\n</b>", "<b>", "</b>"),
              std::vector<std::string>({"1", "2", "\n3\n"}));
    // Parentheses would form a group in a pattern, so this shows that markers are matched
    // literally.
    EXPECT_EQ(collect_between(gbk("(甲)(乙)"), "(", ")"), std::vector<std::string>({gbk("甲"), gbk("乙")}));
    EXPECT_TRUE(collect_between("", "<b>", "</b>").empty());
    EXPECT_TRUE(collect_between("no markers", "<b>", "</b>").empty());
}

// The width is 6 per GBK byte: 中文标题 is 4 characters of 2 bytes, 8 * 6 = 48. ASCII and ideographic
// spaces are trimmed, but tabs and line feeds stay and count. An empty address still makes a link;
// nothing after the only separator makes none, yet an empty title between two separators does,
// with width 0.
TEST(SoftwareLink, TrimsSpacesAndSplitsAtTheSeparator) {
    const struct {
        std::string entry;
        std::optional<SoftwareLink> expected;
    } cases[] = {
        {R"(http://a/1"">Title)", SoftwareLink{"http://a/1", "Title", 30}},
        {gbk(R"(  　http://a/1"">中文标题　 )"), SoftwareLink{"http://a/1", gbk("中文标题"), 48}},
        {"\thttp://a\"\">t\n", SoftwareLink{"\thttp://a", "t\n", 12}},
        {R"("">Only title)", SoftwareLink{"", "Only title", 60}},
        {R"(http://a"">one"">two)", SoftwareLink{"http://a", "one", 18}},
        {R"(http://a"">"">two)", SoftwareLink{"http://a", "", 0}},
        {"http://a/no-separator", std::nullopt},
        {R"(http://a/1"">)", std::nullopt},
        {gbk("　 "), std::nullopt},
        {"", std::nullopt},
        // A lead byte takes the byte after it along, even a space; at the very end it is a character alone.
        {"http://a\"\">t\xB4 ", SoftwareLink{"http://a", "t\xB4 ", 18}},
        {"http://a\"\">t \xA1", SoftwareLink{"http://a", "t \xA1", 18}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        const std::optional<SoftwareLink> link = software_link(c.entry);
        // Past this line both hold a value or neither does, so reading c.expected below is
        // defined.
        ASSERT_EQ(link.has_value(), c.expected.has_value());
        if (!link)
            continue;
        EXPECT_EQ(link->address, c.expected->address);
        EXPECT_EQ(link->title, c.expected->title);
        EXPECT_EQ(link->width, c.expected->width);
    }
}

TEST(SoftwareLink, SeparatorIsOnlyFoundAtCharacterBoundaries) {
    // 0x81 0x22 is one two-byte character; the quote inside it does not start a separator.
    const std::string entry = "a\x81\"\">b\"\">c";
    // A search byte by byte would match right after 0x81 and cut the address there. Going by
    // characters, the separator is first met after b.
    const std::optional<SoftwareLink> link = software_link(entry);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->address, "a\x81\"\">b");
    EXPECT_EQ(link->title, "c");
}

TEST(LinksToShow, FirstThreeEntriesOnlyWhenThePageHoldsMoreThanThree) {
    const auto five = links_to_show(page_with(5));
    ASSERT_EQ(five.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(five[i]);
        EXPECT_EQ(five[i]->address, "http://site/t" + std::to_string(i + 1) + ".html");
        EXPECT_EQ(five[i]->title, gbk("软件" + std::to_string(i + 1)));
    }
    // The bound is strict: four entries give three links, three entries give none.
    EXPECT_EQ(links_to_show(page_with(4)).size(), 3u);
    EXPECT_TRUE(links_to_show(page_with(3)).empty());
    EXPECT_TRUE(links_to_show("").empty());
}

TEST(LinksToShow, EntriesBeforeTheStartOfListAreNotShown) {
    const auto links = links_to_show(page_with(4, entry("http://site/news.html", "公告")));
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0]->address, "http://site/t1.html");
}

TEST(LinksToShow, WithoutTheStartOfListTheWholePageIsRead) {
    std::string page;
    for (int i = 1; i <= 4; ++i)
        page += entry("http://x/" + std::to_string(i), "T" + std::to_string(i));
    const auto links = links_to_show(page);
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0]->address, "http://x/1");
}

TEST(LinksToShow, EntryMarkersInCapitalLettersAreFound) {
    std::string page = gbk("<!--列开始-->");
    for (int i = 1; i <= 4; ++i)
        page += R"(<H3><A TARGET="_BLANK" HREF="http://x/)" + std::to_string(i) + R"("">T</A></H3>)";
    const auto links = links_to_show(page);
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[2]->address, "http://x/3");
}

TEST(LinksToShow, PageEndsAtItsFirstZeroByte) {
    std::string page = page_with(3);
    // The zero byte is made as a string of length 1, since a literal would end at it. If the entry
    // behind it were read, the page would hold four entries and three links would be shown.
    page += std::string(1, '\0') + entry("http://hidden", "H");
    EXPECT_TRUE(links_to_show(page).empty());
}

TEST(LinksToShow, TenAsciiAndFiveChineseCharactersAreBoth60PixelsWide) {
    // Ten letters of one byte and five characters of two bytes are both 10 * 6 = 60. The fourth
    // entry is needed because a page of three shows nothing.
    std::string page = "<!--x-->";
    page += entry("http://a", "ABCDEFGHIJ") + entry("http://b", gbk("五个中文字")) + entry("http://c", "c") +
            entry("http://d", "d");
    const auto links = links_to_show(page);
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0]->width, 60);
    EXPECT_EQ(links[1]->width, 60);
    EXPECT_EQ(links[2]->width, 6);
}

} // namespace
