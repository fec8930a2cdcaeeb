/*
 * Checks the publisher's pages as text, with no server running. entries collects what follows each
 * link marker, and the tests hold that against the release table, with titles converted to GBK
 * because the list page is in that encoding.
 */
#include "publisher_pages.h"

#include "web/charset.h"

#include <gtest/gtest.h>

namespace {

// Used as the start of the links in the pages; nothing connects to it here.
const std::string site = "http://127.0.0.1:18080";
const std::string left_marker = "<h3><a target=\"_blank\" href=\"";

// The text after every left marker up to the next "<", as the client collects entries.
std::vector<std::string> entries(const std::string& page) {
    std::vector<std::string> found;
    for (auto at = page.find(left_marker); at != std::string::npos; at = page.find(left_marker, at + 1)) {
        const auto from = at + left_marker.size();
        // If no "<" follows, the count becomes huge and substr takes the rest of the page.
        found.push_back(page.substr(from, page.find('<', from) - from));
    }
    return found;
}

TEST(LatestSoftwarePage, ListsEveryReleaseAsLinkSeparatorTitleAfterTheGbkMarker) {
    const std::string page = standin::latest_software_page(site);
    const auto marker = page.find(web::utf8_to_gbk("<!--列开始-->"));
    // Stops here because substr would throw on npos.
    ASSERT_NE(marker, std::string::npos);
    // Four ASCII characters, three ideographs of two bytes and three more ASCII characters make
    // 13; in UTF-8 it would be 16.
    ASSERT_EQ(web::utf8_to_gbk("<!--列开始-->").size(), 13u);

    const auto listed = entries(page.substr(marker));
    ASSERT_EQ(listed.size(), std::size(standin::software_releases));
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const auto& release = standin::software_releases[i];
        EXPECT_EQ(listed[i], site + "/thread-" + std::to_string(release.thread_id) + "-1-1.html\"\">" +
                                 web::utf8_to_gbk(release.title));
    }
}

TEST(LatestSoftwarePage, HasAnEntryBeforeTheMarkerAndNoUtf8Declaration) {
    const std::string page = standin::latest_software_page(site);
    const auto marker = page.find(web::utf8_to_gbk("<!--列开始-->"));
    // One link of the same shape stands before the marker, so a reader that ignored the marker
    // would list one entry too many.
    EXPECT_EQ(entries(page.substr(0, marker)).size(), 1u);
    EXPECT_EQ(page.find("utf-8"), std::string::npos);
    EXPECT_EQ(page.find("<!--列开始-->"), std::string::npos) << "the marker must be in GBK, not UTF-8";
}

TEST(ThreadPage, NamesItsReleaseOrSaysItIsMissing) {
    EXPECT_NE(standin::thread_page(101).find("关键字商机采集器 2.0"), std::string::npos);
    EXPECT_NE(standin::thread_page(999).find("帖子不存在"), std::string::npos);
    EXPECT_NE(standin::forum_page(site).find(site + "/thread-105-1-1.html"), std::string::npos);
}

} // namespace
