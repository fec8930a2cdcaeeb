/*
 * Feeds the same arbitrary bytes to the GBK and UTF-8 converters and checks what must hold for any
 * input. The bytes are read once as GBK and once as UTF-8, though they may be neither. The checks
 * cover the form of the output, the agreement of the two encoders, unchanged ASCII and a round
 * trip.
 */
#include "fuzz_check.h"
#include "web/charset.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Well-formed UTF-8: shortest forms only, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Length 0 marks a byte that cannot start a character: 0x80 to 0xBF are trail bytes, 0xC0
        // and 0xC1 could only start overlong forms, and 0xF5 and above lie past U+10FFFF.
        const std::size_t length = lead < 0x80   ? 1
                                   : lead < 0xC2 ? 0
                                   : lead < 0xE0 ? 2
                                   : lead < 0xF0 ? 3
                                   : lead < 0xF5 ? 4
                                                 : 0;
        if (length == 0 || i + length > text.size())
            return false;
        // The shift keeps the payload bits of the lead byte: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four.
        char32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto trail = static_cast<unsigned char>(text[i + k]);
            if ((trail & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (trail & 0x3F);
        }
        // Indexed by length, the smallest code that needs that many bytes: E0 80 80 decodes to 0,
        // below 0x800, and is refused.
        const char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < shortest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

bool is_ascii(std::string_view text) {
    // The cast matters where char is signed: a byte such as 0x80 would be negative and pass as
    // ASCII.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    const std::string utf8 = web::gbk_to_utf8(input);
    fuzz_check(is_valid_utf8(utf8), "gbk_to_utf8 writes valid UTF-8");

    const std::string gbk = web::utf8_to_gbk(input);
    fuzz_check(gbk.find('\0') == std::string::npos, "utf8_to_gbk never writes a NUL");
    const std::string gbk_all = web::utf8_to_gbk_all(input);
    if (input.find('\0') == std::string_view::npos)
        fuzz_check(gbk == gbk_all, "without a NUL both conversions agree");

    if (is_ascii(input)) {
        fuzz_check(utf8 == input, "gbk_to_utf8 keeps ASCII");
        fuzz_check(gbk_all == input, "utf8_to_gbk_all keeps ASCII");
    }

    // What came out of the encoder is GBK that it wrote itself, so a round trip through UTF-8 keeps it.
    const std::string round_trip = web::gbk_to_utf8(gbk_all);
    fuzz_check(web::utf8_to_gbk_all(round_trip) == gbk_all, "GBK written by utf8_to_gbk_all survives a round trip");
    return 0;
}
