#pragma once

#include <string>
#include <string_view>

namespace standin {

struct SoftwareRelease {
    int thread_id;
    std::string_view title;
};

// The releases the latest-software page lists, newest first; more than three, so the header shows three.
inline constexpr SoftwareRelease software_releases[] = {
    {101, "关键字商机采集器 2.0"}, {102, "网店宝贝助手 1.3"}, {103, "论坛顶帖机 2.2"},
    {104, "淘宝排名查询 1.0"},     {105, "邮件群发精灵 3.1"},
};

// The publisher's latest-software page in GBK bytes. After the start-of-list marker <!--列开始--> each release
// is written <h3><a target="_blank" href="LINK"">TITLE</a></h3>; before the marker stands one announcement in the
// same form that the client must not show. Links point into `site_url` (scheme and host, no trailing slash).
std::string latest_software_page(std::string_view site_url);

// Small UTF-8 pages that the header links open in a browser: the forum and one release thread.
std::string forum_page(std::string_view site_url);
std::string thread_page(int thread_id);

} // namespace standin
