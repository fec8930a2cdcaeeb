/*
 * Cuts the fuzz input into a text, a marker, a start position, a case flag and an end marker, then
 * checks searching, cutting and URL encoding on that text. The marker serves twice: as what is
 * searched for and as the start marker of the cut.
 */
#include "fuzz_check.h"
#include "web/text.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

char ascii_lower(char byte) {
    return (byte >= 'A' && byte <= 'Z') ? static_cast<char>(byte - 'A' + 'a') : byte;
}

// Folds only A to Z: with ignore_case "Ab" equals "aB", while bytes from 0x80 up must match
// exactly.
bool same_text(std::string_view a, std::string_view b, bool ignore_case) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && !(ignore_case && ascii_lower(a[i]) == ascii_lower(b[i])))
            return false;
    }
    return true;
}

std::string without_placeholder(std::string marker) {
    // The search goes on one byte behind the quote just written, so the new quote is not scanned
    // again and the loop moves forward.
    for (std::size_t at = marker.find(web::quote_placeholder); at != std::string::npos;
         at = marker.find(web::quote_placeholder, at + 1))
        marker.replace(at, web::quote_placeholder.size(), "\"");
    return marker;
}

void check_find_text(const std::string& text, const std::string& marker, int start, bool ignore_case) {
    const int found = web::find_text(text, marker, start, ignore_case);
    if (found == -1)
        return;
    // An empty marker counts as found at the very first byte, wherever the search starts.
    if (marker.empty()) {
        fuzz_check(found == 1, "an empty marker is found at position 1");
        return;
    }
    fuzz_check(found >= 1 && found >= start, "find_text gives -1 or a position at or behind the start");
    // Positions count from 1: found 3 is offset 2 in the text.
    const auto at = static_cast<std::size_t>(found) - 1;
    fuzz_check(at + marker.size() <= text.size(), "the found marker lies inside the text");
    fuzz_check(same_text(std::string_view(text).substr(at, marker.size()), marker, ignore_case),
               "the marker stands at the found position");
}

// The first end marker behind the start marker ends the field, so the field holds none at a character boundary.
void check_text_between(const std::string& text, const std::string& start, const std::string& end) {
    const std::string field = web::text_between(text, start, end);
    // An empty field would be found in the text at offset 0 whatever the text is, so checking it
    // would prove nothing.
    if (field.empty())
        return;
    fuzz_check(text.find(field) != std::string::npos, "text_between cuts from the text");
    fuzz_check(web::find_text(field, without_placeholder(end)) == -1, "the field holds no end marker");
}

bool is_upper_hex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

void check_url_encode(const std::string& text) {
    const std::string encoded = web::url_encode(text);
    // The length comes first because the loop reads three characters at a time: with a length of
    // 4, encoded[i + 2] would lie behind the end.
    fuzz_check(encoded.size() % 3 == 0, "url_encode writes three characters per byte");
    for (std::size_t i = 0; i < encoded.size(); i += 3) {
        fuzz_check(encoded[i] == '%' && is_upper_hex(encoded[i + 1]) && is_upper_hex(encoded[i + 2]),
                   "url_encode writes %XX with upper-case hex digits");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    // The order of these calls decides which input bytes become which argument; changing it gives
    // saved inputs another meaning.
    const std::string text = input.ConsumeRandomLengthString();
    const std::string marker = input.ConsumeRandomLengthString();
    const int start = input.ConsumeIntegral<int>();
    const bool ignore_case = input.ConsumeBool();
    const std::string end = input.ConsumeRemainingBytesAsString();

    check_find_text(text, marker, start, ignore_case);
    check_text_between(text, marker, end);
    check_url_encode(text);
    return 0;
}
