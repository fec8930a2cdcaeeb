#include "web/keyword_text.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <unordered_set>
#include <utility>

namespace web {

namespace {

bool at_line_end(std::string_view text, std::size_t pos) {
    return text[pos] == '\r' || text[pos] == '\n';
}

// Moves `pos` past one line end, "\r\n", "\r" or "\n", if one is there.
void skip_line_end(std::string_view text, std::size_t& pos) {
    if (pos < text.size() && text[pos] == '\r')
        ++pos;
    if (pos < text.size() && text[pos] == '\n')
        ++pos;
}

std::vector<std::string_view> lines(std::string_view text) {
    std::vector<std::string_view> found;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = pos;
        while (pos < text.size() && !at_line_end(text, pos))
            ++pos;
        found.push_back(text.substr(start, pos - start));
        skip_line_end(text, pos);
    }
    return found;
}

// Reads a quoted cell from its opening quote at `pos` to past its closing quote. A line break inside becomes a
// space: a keyword is one line.
std::string read_quoted(std::string_view text, std::size_t& pos) {
    std::string cell;
    ++pos;
    while (pos < text.size()) {
        if (at_line_end(text, pos)) {
            skip_line_end(text, pos);
            cell += ' ';
        } else if (text[pos] != '"') {
            cell += text[pos++];
        } else if (pos + 1 < text.size() && text[pos + 1] == '"') {
            cell += '"';
            pos += 2;
        } else {
            ++pos;
            break;
        }
    }
    return cell;
}

// Reads the cell that starts at `pos` and leaves `pos` on the comma or line end after it. Text after a closing
// quote is kept as it stands, as spreadsheets keep it.
std::string read_cell(std::string_view text, std::size_t& pos) {
    std::string cell = text[pos] == '"' ? read_quoted(text, pos) : std::string();
    while (pos < text.size() && text[pos] != ',' && !at_line_end(text, pos))
        cell += text[pos++];
    return cell;
}

std::vector<std::string> first_cells(std::string_view text) {
    std::vector<std::string> cells;
    std::size_t pos = 0;
    bool record_start = true;
    while (pos < text.size()) {
        std::string cell = read_cell(text, pos);
        if (record_start)
            cells.push_back(std::move(cell));
        record_start = pos >= text.size() || text[pos] != ',';
        if (record_start)
            skip_line_end(text, pos);
        else
            ++pos;
    }
    return cells;
}

// Trims white space as Unicode defines it, so the ideographic space U+3000 of Chinese input goes too.
std::string_view trimmed(std::string_view utf8) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    int32_t start = 0;
    int32_t end = static_cast<int32_t>(utf8.size());
    while (start < end) {
        int32_t next = start;
        UChar32 c = 0;
        U8_NEXT(bytes, next, end, c);
        if (!u_isUWhiteSpace(c))
            break;
        start = next;
    }
    while (end > start) {
        int32_t previous = end;
        UChar32 c = 0;
        U8_PREV(bytes, start, previous, c);
        if (!u_isUWhiteSpace(c))
            break;
        end = previous;
    }
    return utf8.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

template <typename Entries> std::vector<std::string> keywords_of(const Entries& entries) {
    std::vector<std::string> keywords;
    std::unordered_set<std::string_view> seen;
    bool first = true;
    for (const auto& entry : entries) {
        const std::string_view keyword = trimmed(entry);
        if (keyword.empty() || !seen.insert(keyword).second)
            continue;
        if (std::exchange(first, false) && keyword == keyword_heading)
            continue;
        keywords.emplace_back(keyword);
    }
    return keywords;
}

} // namespace

std::variant<std::vector<std::string>, TextFileFailure> keywords_from_file_bytes(std::string_view bytes, bool is_csv) {
    auto decoded = decode_text_file(bytes);
    if (const auto* failure = std::get_if<TextFileFailure>(&decoded))
        return *failure;
    const std::string& text = std::get<std::string>(decoded);
    return is_csv ? keywords_of(first_cells(text)) : keywords_of(lines(text));
}

} // namespace web
