#include "web/text_file_decoding.h"

#include "web/internal/c_handle.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <map>
#include <optional>
#include <vector>

namespace web {

namespace {

using Converter = CHandle<UConverter, ucnv_close>;

constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";
constexpr std::string_view utf16le_bom = "\xFF\xFE";
constexpr std::string_view utf16be_bom = "\xFE\xFF";

// A converter that stops at the first byte sequence its encoding does not define, instead of substituting.
Converter open_strict(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    if (U_FAILURE(status))
        return nullptr;
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    return U_SUCCESS(status) ? std::move(converter) : nullptr;
}

// Opening a converter costs more than converting a short file, so each thread keeps the ones it used.
UConverter* strict_converter(const char* name) {
    thread_local std::map<std::string, Converter, std::less<>> converters;
    auto found = converters.find(name);
    if (found == converters.end())
        found = converters.emplace(name, open_strict(name)).first;
    return found->second.get();
}

bool valid_utf8(std::string_view bytes) {
    const auto* text = reinterpret_cast<const uint8_t*>(bytes.data());
    const auto length = static_cast<int32_t>(bytes.size());
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(text, i, length, c);
        if (c < 0)
            return false;
    }
    return true;
}

std::optional<std::string> utf8_from_utf16(const std::vector<UChar>& utf16, int32_t length) {
    std::string utf8(static_cast<std::size_t>(length) * 3, '\0');
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &written, utf16.data(), length, &status);
    if (U_FAILURE(status))
        return std::nullopt; // an unpaired surrogate
    utf8.resize(static_cast<std::size_t>(written));
    return utf8;
}

// Every byte sequence of these encodings gives at most one UTF-16 unit per byte, so one pass suffices.
std::optional<std::string> decode_strictly(const char* encoding, std::string_view bytes) {
    UConverter* converter = strict_converter(encoding);
    if (!converter || bytes.size() >= static_cast<std::size_t>(INT32_MAX / 3))
        return std::nullopt;
    std::vector<UChar> utf16(bytes.size() + 1);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_toUChars(converter, utf16.data(), static_cast<int32_t>(utf16.size()), bytes.data(),
                                         static_cast<int32_t>(bytes.size()), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    return utf8_from_utf16(utf16, length);
}

std::variant<std::string, TextFileFailure> decoded_or_failure(std::optional<std::string> text) {
    if (!text)
        return TextFileFailure::undecodable;
    if (text->find('\0') != std::string::npos)
        return TextFileFailure::not_text;
    // GB18030 has a byte-order mark of its own, which decodes to U+FEFF.
    if (text->compare(0, utf8_bom.size(), utf8_bom) == 0)
        text->erase(0, utf8_bom.size());
    return std::move(*text);
}

bool starts_with(std::string_view bytes, std::string_view prefix) {
    return bytes.substr(0, prefix.size()) == prefix;
}

} // namespace

std::variant<std::string, TextFileFailure> decode_text_file(std::string_view bytes) {
    if (starts_with(bytes, utf16le_bom))
        return decoded_or_failure(decode_strictly("UTF-16LE", bytes.substr(utf16le_bom.size())));
    if (starts_with(bytes, utf16be_bom))
        return decoded_or_failure(decode_strictly("UTF-16BE", bytes.substr(utf16be_bom.size())));
    // NUL bytes are the mark of a binary file; tested before decoding, whose failure would hide that.
    if (bytes.find('\0') != std::string_view::npos)
        return TextFileFailure::not_text;
    const bool utf8_marked = starts_with(bytes, utf8_bom);
    if (utf8_marked)
        bytes.remove_prefix(utf8_bom.size());
    if (valid_utf8(bytes))
        return std::string(bytes);
    if (utf8_marked)
        return TextFileFailure::undecodable;
    return decoded_or_failure(decode_strictly("gb18030", bytes));
}

} // namespace web
