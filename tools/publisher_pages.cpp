/*
 * Builds the HTML of a small software publisher's site from the fixed release table. The
 * latest-software page and the forum page both link each release to its thread address, and the
 * thread page looks the number from such an address up in the same table. Text is put together as
 * UTF-8; only the latest-software page is converted, as its last step.
 */
#include "publisher_pages.h"

#include "web/charset.h"

namespace standin {
namespace {

// Release 101 becomes /thread-101-1-1.html under the site. The shape has to keep matching the
// thread route's pattern in standin_routes.cpp, or the links lead nowhere.
std::string thread_link(std::string_view site_url, int thread_id) {
    return std::string(site_url) + "/thread-" + std::to_string(thread_id) + "-1-1.html";
}

std::string release_entry(std::string_view link, std::string_view title) {
    // The doubled quote before ">" is the separator the client splits link and title at.
    return "<li><h3><a target=\"_blank\" href=\"" + std::string(link) + "\"\">" + std::string(title) +
           "</a></h3></li>\n";
}

std::string utf8_page(std::string_view title, std::string_view body) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + std::string(title) +
           "</title></head>\n<body>\n" + std::string(body) + "</body></html>\n";
}

} // namespace

std::string latest_software_page(std::string_view site_url) {
    const std::string site(site_url);
    std::string page = "<!DOCTYPE html>\n<html><head>\n"
                       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">\n"
                       "<title>最新软件 - Varnholt软件工作室</title></head>\n<body>\n"
                       "<div id=\"hd\"><a href=\"" +
                       site + "/forum.php\">论坛首页</a> | <a href=\"" + site +
                       "/plugin.php?id=productrelease\">最新软件</a></div>\n"
                       "<ul class=\"notice\">\n" +
                       release_entry(site + "/forum.php", "本站公告：软件发布规则") +
                       "</ul>\n<h2>最新发布</h2>\n<ul>\n<!--列开始-->\n";
    // These entries must follow the start-of-list marker, since the announcement above it is
    // written by the same function and differs only in position.
    for (const auto& release : software_releases)
        page += release_entry(thread_link(site, release.thread_id), release.title);
    page += "</ul>\n</body></html>\n";
    // Converting the finished page in one go keeps its bytes in step with the gbk charset named in
    // its meta tag and in the route's content type.
    return web::utf8_to_gbk(page);
}

std::string forum_page(std::string_view site_url) {
    std::string list;
    for (const auto& release : software_releases)
        list += "<li><a href=\"" + thread_link(site_url, release.thread_id) + "\">" + std::string(release.title) +
                "</a></li>\n";
    return utf8_page("Varnholt软件工作室 论坛",
                     "<h1>Varnholt软件工作室 论坛</h1>\n<p>本地演示站点。</p>\n<ul>\n" + list + "</ul>\n");
}

std::string thread_page(int thread_id) {
    for (const auto& release : software_releases) {
        if (release.thread_id == thread_id)
            return utf8_page(release.title,
                             "<h1>" + std::string(release.title) + "</h1>\n<p>本地演示站点上的软件发布帖。</p>\n");
    }
    // An unknown number still gets a readable page instead of an empty string.
    return utf8_page("帖子不存在", "<h1>帖子不存在</h1>\n");
}

} // namespace standin
