/*
 * Builds the GBK pages the header tests serve and the outcomes the links should then show. A page
 * and its expected outcome draw on the same titles and addresses, so they stay in step. Pages are
 * joined from pieces already converted to GBK, while outcomes are kept as QString.
 */
#include "header_expectations.h"

#include "publisher_pages.h"
#include "web/charset.h"

namespace {

const char* const titles[] = {"甲软件", "乙软件", "丙软件", "丁软件", "戊软件"};

std::string entry(const std::string& link, const std::string& title) {
    return web::utf8_to_gbk(R"(<h3><a target="_blank" href=")" + link + R"("">)" + title + "</a></h3>\n");
}

std::string entry_address(int number) {
    return "http://site/" + std::to_string(number);
}

} // namespace

HeaderOutcome header_unchanged() {
    const QString loading = QStringLiteral("最新软件.加载中..");
    return {{loading, loading, loading}, {QString(), QString(), QString()}, true};
}

HeaderOutcome standin_header(const std::string& site_url) {
    HeaderOutcome outcome{{}, {}, false};
    for (int i = 0; i < 3; ++i) {
        const standin::SoftwareRelease& release = standin::software_releases[i];
        outcome.captions << QString::fromUtf8(release.title.data(), static_cast<qsizetype>(release.title.size()));
        // A thread_id of 7 would give the site address followed by /thread-7-1-1.html.
        outcome.addresses << QString::fromStdString(site_url + "/thread-" + std::to_string(release.thread_id) +
                                                    "-1-1.html");
    }
    return outcome;
}

std::string software_page_start() {
    // The announcement stands before the marker, and no expected outcome lists it.
    return "<html>" + entry("http://site/news", "公告") + web::utf8_to_gbk("<!--列开始-->\n");
}

std::string software_page(std::string_view entries) {
    // The entries go in as they are, so they must already be GBK and may hold zero or invalid
    // bytes.
    return software_page_start().append(entries).append("</html>");
}

std::string software_entries(int first, int last) {
    std::string entries;
    // Numbers count from 1 and titles from 0, so a number outside 1 to 5 would read past the
    // array. With first above last the result is empty.
    for (int number = first; number <= last; ++number)
        entries += entry(entry_address(number), titles[number - 1]);
    return entries;
}

HeaderOutcome software_entries_outcome() {
    HeaderOutcome outcome;
    for (int number = 1; number <= 3; ++number) {
        outcome.captions << QString::fromUtf8(titles[number - 1]);
        outcome.addresses << QString::fromStdString(entry_address(number));
    }
    return outcome;
}
