/*
 * Turns a GBK page into links by looking for fixed markers instead of parsing the HTML.
 * links_to_show() takes the entries that latest_software_entries() cuts out with a regular
 * expression and gives them to software_link(), which trims an entry and splits it into address
 * and title. The loops here step by whole characters, because the second byte of a GBK character
 * can equal an ASCII bracket. The pieces are views into the entry until software_link() copies
 * them into strings.
 */
#include "software_page/latest_software_page.h"

#include "web/byte_rules.h"
#include "web/regex_matcher.h"
#include "web/text.h"

namespace publisher {

namespace {

using web::character_length;

constexpr std::string_view start_of_list = "<!--\xC1\xD0\xBF\xAA\xCA\xBC-->"; // <!--列开始-->
constexpr std::string_view entry_left_marker = "<h3><a target=\"_blank\" href=\"";
constexpr std::string_view entry_right_marker = "<";
constexpr std::string_view separator = "\"\">";
constexpr std::string_view full_width_space = "\xA1\xA1";
constexpr std::size_t shown_links = 3;

bool is_escaped_in_pattern(char c) {
    return std::string_view("?*+[](){}").find(c) != std::string_view::npos;
}

// `at` must lie inside the text. On a lone last byte substr() gives one byte, which cannot equal
// the two-byte space.
bool is_space_at(std::string_view text, std::size_t at) {
    return text[at] == ' ' || text.substr(at, 2) == full_width_space;
}

// A line break of CR LF becomes backslash n, so that in a pattern it matches a line feed.
std::string line_breaks_for_pattern(std::string_view text) {
    std::string resolved;
    for (std::size_t at = 0; at < text.size();) {
        if (text.substr(at, 2) == "\r\n") {
            resolved += "\\n";
            at += 2;
            continue;
        }
        const std::size_t length = character_length(text, at);
        resolved += text.substr(at, length);
        at += length;
    }
    return resolved;
}

// One forward pass notes the first and last characters that are not spaces, as GBK cannot be read
// reliably from its end. With nothing but spaces, `begin` stays at the size and `end` at 0, so the
// result is empty.
std::string_view trimmed(std::string_view entry) {
    std::size_t begin = entry.size();
    std::size_t end = 0;
    for (std::size_t at = 0; at < entry.size(); at += character_length(entry, at)) {
        if (is_space_at(entry, at))
            continue;
        begin = std::min(begin, at);
        end = at + character_length(entry, at);
    }
    return begin < end ? entry.substr(begin, end - begin) : std::string_view();
}

// A separator at the very start gives an empty first piece, but one at the very end adds no empty
// last piece.
std::vector<std::string_view> split_at_separator(std::string_view text) {
    std::vector<std::string_view> pieces;
    std::size_t piece_start = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (text.substr(at, separator.size()) == separator) {
            pieces.push_back(text.substr(piece_start, at - piece_start));
            at += separator.size();
            piece_start = at;
        } else {
            at += character_length(text, at);
        }
    }
    if (piece_start < text.size())
        pieces.push_back(text.substr(piece_start));
    return pieces;
}

} // namespace

std::string escape_for_pattern(std::string_view marker) {
    std::string escaped;
    for (std::size_t at = 0; at < marker.size();) {
        const std::size_t length = character_length(marker, at);
        // A two-byte character whose second byte looks like `[` or `{` is copied whole, as a
        // backslash would split it.
        if (length == 1 && is_escaped_in_pattern(marker[at]))
            escaped += '\\';
        escaped += marker.substr(at, length);
        at += length;
    }
    return line_breaks_for_pattern(web::resolve_quote_placeholders(escaped));
}

std::vector<std::string> collect_between(std::string_view text, std::string_view left_marker,
                                         std::string_view right_marker) {
    // The lazy group stops at the nearest right marker, and [\s\S] lets an entry run over line
    // breaks.
    const std::string pattern = escape_for_pattern(left_marker) + R"(([\s\S]*?))" + escape_for_pattern(right_marker);
    web::RegexMatcher matcher;
    matcher.execute(pattern, text);
    std::vector<std::string> between;
    const int count = matcher.match_count();
    for (int n = 1; n <= count; ++n)
        between.push_back(matcher.submatch_text(n, 1));
    return between;
}

std::vector<std::string> latest_software_entries(std::string_view page) {
    // What follows the first NUL byte is ignored; without one, find() gives npos and the whole
    // page stays.
    page = page.substr(0, page.find('\0'));
    const int marker_position = web::find_text(page, start_of_list);
    if (marker_position > 0)
        page.remove_prefix(static_cast<std::size_t>(marker_position));
    return collect_between(page, entry_left_marker, entry_right_marker);
}

std::optional<SoftwareLink> software_link(std::string_view entry) {
    const std::vector<std::string_view> pieces = split_at_separator(trimmed(entry));
    if (pieces.size() < 2)
        return std::nullopt;
    // Pieces past the second are dropped. A title of four Chinese characters is 8 bytes in GBK, so
    // its width is 48.
    return SoftwareLink{std::string(pieces[0]), std::string(pieces[1]), 6 * static_cast<int>(pieces[1].size())};
}

std::vector<std::optional<SoftwareLink>> links_to_show(std::string_view page) {
    const std::vector<std::string> entries = latest_software_entries(page);
    std::vector<std::optional<SoftwareLink>> links;
    if (entries.size() <= shown_links)
        return links;
    // Four entries give three elements, exactly three give none. An entry that cannot be split
    // keeps its place as an empty optional.
    for (std::size_t i = 0; i < shown_links; ++i)
        links.push_back(software_link(entries[i]));
    return links;
}

} // namespace publisher
