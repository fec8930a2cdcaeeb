#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Reading the publisher's latest-software page (GBK HTML) into links. Qt-free.
namespace publisher {

// The marker made fit to stand literally in a pattern: ? * + [ ] ( ) { } get a backslash, the quote
// placeholder becomes a double quote, CR LF becomes \n.
std::string escape_for_pattern(std::string_view marker);

// Every text between an occurrence of the left marker and the next right marker, in page order; letters of
// the markers match in either case.
std::vector<std::string> collect_between(std::string_view text, std::string_view left_marker,
                                         std::string_view right_marker);

struct SoftwareLink {
    std::string address; // GBK
    std::string title;   // GBK
    int width = 0;       // pixels: 6 per byte of the title
};

// The page's entries behind the start-of-list marker, or all of them when the marker is missing.
std::vector<std::string> latest_software_entries(std::string_view page);

// One entry trimmed of ASCII and full-width spaces and split at the separator; nothing when it does not give
// both a link and a title.
std::optional<SoftwareLink> software_link(std::string_view entry);

// The links to show: the first three entries, but only when the page holds more than three.
std::vector<std::optional<SoftwareLink>> links_to_show(std::string_view page);

} // namespace publisher
