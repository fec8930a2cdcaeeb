/*
 * Takes a URL apart by text search, without full parsing. url_host does the main work: url_port
 * reads the port from its result, and url_path looks for that result in the original text to know
 * where the path can begin.
 */
#include "web/url.h"

#include "web/byte_rules.h"
#include "web/text.h"

#include <climits>

namespace web {

namespace {

bool starts_with_https(std::string_view url) {
    return ascii_lower(url.substr(0, 5)) == "https";
}

// The leading decimal digits of a text as an integer, 0 when there are none, capped at INT_MAX.
int leading_integer(std::string_view text) {
    long long value = 0;
    for (const char byte : text) {
        if (byte < '0' || byte > '9')
            break;
        // value is at most INT_MAX before this step, so the product fits in long long;
        // "9999999999" returns INT_MAX at its tenth digit.
        value = value * 10 + (byte - '0');
        if (value > INT_MAX)
            return INT_MAX;
    }
    return static_cast<int>(value);
}

} // namespace

std::string url_host(std::string_view url, bool keep_port) {
    std::string text = ascii_lower(url);
    if (text.empty() || text.back() != '/')
        text.push_back('/');
    std::string_view prefix = "https://";
    if (!text.starts_with(prefix)) {
        prefix = "http://";
        if (text.find(prefix) == std::string::npos)
            text.insert(0, prefix);
    }
    std::string host = text_between(text, prefix, "/");
    const std::size_t colon = host.find(':');
    if (!keep_port && colon != std::string::npos)
        host.resize(colon);
    return host;
}

int url_port(std::string_view url) {
    const std::string host = url_host(url, true);
    const std::size_t colon = host.rfind(':');
    if (colon != std::string::npos)
        return leading_integer(std::string_view(host).substr(colon + 1));
    return starts_with_https(url) ? 443 : 80;
}

std::string url_path(std::string_view url) {
    const int host_at = find_text(url, url_host(url), 0, true);
    const int slash_at = find_text(url, "/", host_at);
    if (slash_at < 0)
        return "/";
    return std::string(url.substr(static_cast<std::size_t>(slash_at) - 1));
}

} // namespace web
