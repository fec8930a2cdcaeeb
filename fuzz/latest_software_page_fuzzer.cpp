/*
 * Feeds each fuzzer input to the latest-software page code in four ways: as a whole page, as one
 * entry, as a marker to escape, and as two markers followed by a page. The first three check
 * properties of the result through fuzz_check, which aborts when one is broken. The last drops its
 * result, so it can only reveal a crash or a hang.
 */
#include "fuzz_check.h"
#include "software_page/latest_software_page.h"
#include "web/regex_matcher.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void check_link(const publisher::SoftwareLink& link) {
    // size() counts bytes, not characters: a title of 4 bytes must be 24 wide.
    fuzz_check(link.width == 6 * static_cast<int>(link.title.size()), "a link is 6 pixels per byte of its title");
    fuzz_check(link.address.find('<') == std::string::npos && link.title.find('<') == std::string::npos,
               "an entry ends at the first <");
}

void check_page(std::string_view page) {
    const auto links = publisher::links_to_show(page);
    fuzz_check(links.empty() || links.size() == 3, "three links or none");
    for (const auto& link : links) {
        if (link)
            check_link(*link);
    }
}

// The entry is the raw input, not a piece cut from a page, so it may hold a < and only the width
// is checked.
void check_entry(std::string_view entry) {
    const auto link = publisher::software_link(entry);
    if (link)
        fuzz_check(link->width == 6 * static_cast<int>(link->title.size()), "a link is 6 pixels per byte of its title");
}

// Printable ASCII without the characters that keep their pattern meaning: escaped, it matches itself.
bool is_plain_marker(std::string_view marker) {
    return !marker.empty() && std::all_of(marker.begin(), marker.end(), [](char c) {
        return c >= ' ' && c <= '~' && std::string_view(".^$|\\").find(c) == std::string_view::npos;
    });
}

void check_escape(std::string_view marker) {
    const std::string pattern = publisher::escape_for_pattern(marker);
    // Escaping runs for any marker, but one such as "a.b" keeps a pattern character, so no match
    // is demanded of it.
    if (!is_plain_marker(marker))
        return;
    web::RegexMatcher matcher;
    fuzz_check(matcher.execute(pattern, marker), "an escaped plain marker is a valid pattern");
    fuzz_check(matcher.match_count() >= 1 && matcher.match_text(1) == marker, "an escaped plain marker matches itself");
}

// Arbitrary markers, which may make an invalid pattern: the input as left marker, right marker and page, cut at
// its first two line feeds.
void check_collect(std::string_view input) {
    const std::size_t first = input.find('\n');
    // A missing first line feed passes npos on, so the one test below covers both. With "a", "b"
    // and "page" on three lines they stand at 1 and 3.
    const std::size_t second = first == std::string_view::npos ? first : input.find('\n', first + 1);
    if (second == std::string_view::npos)
        return;
    const std::string_view left = input.substr(0, first);
    const std::string_view right = input.substr(first + 1, second - first - 1);
    publisher::collect_between(input.substr(second + 1), left, right);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    check_page(input);
    check_entry(input);
    check_escape(input);
    check_collect(input);
    return 0;
}
