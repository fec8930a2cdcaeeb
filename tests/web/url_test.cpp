/*
 * Checks how a URL is taken apart into host, port and path, with one table that drives all the
 * functions. A missing scheme counts as http, the host comes back in lower case, and the path
 * keeps its case and its query.
 */
#include "web/url.h"

#include <gtest/gtest.h>

namespace {

struct UrlCase {
    std::string url;
    std::string host;
    // Carries a port only where the URL writes one; the default 80 or 443 is not added.
    std::string host_with_port;
    // A port that is not a number, as in host1:x, gives 0 and not the default.
    int port;
    std::string path;
};

TEST(UrlParts, SplitsHostPortAndPath) {
    const UrlCase cases[] = {
        {"HTTP://HOST1/Path", "host1", "host1", 80, "/Path"},
        {"host1/a", "host1", "host1", 80, "/a"},
        {"https://host1", "host1", "host1", 443, "/"},
        {"HTTPS://Host1/X", "host1", "host1", 443, "/X"},
        {"http://host1:8080/a?b=1", "host1", "host1:8080", 8080, "/a?b=1"},
        {"https://host1:8443", "host1", "host1:8443", 8443, "/"},
        {"host1:81/Q?r=S/T", "host1", "host1:81", 81, "/Q?r=S/T"},
        {"http://Host1/A/b/", "host1", "host1", 80, "/A/b/"},
        {"http://host1:x/", "host1", "host1:x", 0, "/"},
        // The host follows the first "http://" anywhere in the text when the text does not begin with https://.
        {"go.example/?to=http://host2/b", "host2", "host2", 80, "/b"},
        {"", "", "", 80, "/"},
    };
    for (const UrlCase& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(web::url_host(c.url), c.host);
        EXPECT_EQ(web::url_host(c.url, true), c.host_with_port);
        EXPECT_EQ(web::url_port(c.url), c.port);
        EXPECT_EQ(web::url_path(c.url), c.path);
    }
}

} // namespace
