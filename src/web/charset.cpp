#include "web/charset.h"

#include "web/internal/c_handle.h"

#include <unicode/ucnv.h>
#include <unicode/utf8.h>

#include <iterator>
#include <memory>
#include <unordered_map>

namespace web {

namespace {

using Converter = CHandle<UConverter, ucnv_close>;

Converter open_converter(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    if (U_FAILURE(status))
        return nullptr;
    return converter;
}

Converter open_gbk() {
    Converter converter = open_converter("windows-936-2000");
    if (!converter)
        return nullptr;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setSubstChars(converter.get(), "?", 1, &status);
    ucnv_setFallback(converter.get(), false);
    return U_SUCCESS(status) ? std::move(converter) : nullptr;
}

// Opening a converter costs far more than a conversion of a short text, so each thread keeps its own pair.
struct Converters {
    Converter utf8 = open_converter("UTF-8");
    Converter gbk = open_gbk();
};

Converters& thread_converters() {
    thread_local Converters converters;
    return converters;
}

// Every character takes at least as many bytes in UTF-8 as in GBK (a "?" for one that GBK lacks), and a GBK
// character at most 3 bytes in UTF-8 (U+FFFD for a stray byte), so these bounds hold on the first try; the
// loop is only a guard.
std::string convert(UConverter* to, UConverter* from, std::string_view input, std::size_t capacity) {
    std::string output;
    if (!to || !from || input.empty())
        return output;
    output.resize(capacity);
    UChar pivot[1024];
    UChar* pivot_source = pivot;
    UChar* pivot_target = pivot;
    const char* source = input.data();
    char* target = output.data();
    UBool reset = true;
    for (;;) {
        UErrorCode status = U_ZERO_ERROR;
        ucnv_convertEx(to, from, &target, output.data() + output.size(), &source, input.data() + input.size(), pivot,
                       &pivot_source, &pivot_target, pivot + std::size(pivot), reset, true, &status);
        reset = false;
        if (status != U_BUFFER_OVERFLOW_ERROR) {
            output.resize(U_SUCCESS(status) ? static_cast<std::size_t>(target - output.data()) : 0);
            return output;
        }
        const std::size_t written = static_cast<std::size_t>(target - output.data());
        output.resize(output.size() * 2);
        target = output.data() + written;
    }
}

} // namespace

std::string utf8_to_gbk(std::string_view utf8) {
    return utf8_to_gbk_all(utf8.substr(0, utf8.find('\0')));
}

std::string utf8_to_gbk_all(std::string_view utf8) {
    Converters& converters = thread_converters();
    return convert(converters.gbk.get(), converters.utf8.get(), utf8, utf8.size());
}

// Asked of ICU itself, whose list of such characters changes between versions. A reply holds few distinct
// characters; one made of many only makes the answers start over now and then.
bool gbk_leaves_out(char32_t code_point) {
    constexpr std::size_t answers_kept = 4096;
    thread_local std::unordered_map<char32_t, bool> answers;
    if (const auto known = answers.find(code_point); known != answers.end())
        return known->second;
    if (answers.size() == answers_kept)
        answers.clear();
    char utf8[U8_MAX_LENGTH];
    int32_t length = 0;
    UBool error = false;
    U8_APPEND(utf8, length, U8_MAX_LENGTH, code_point, error);
    const bool left_out = !error && utf8_to_gbk_all(std::string_view(utf8, static_cast<std::size_t>(length))).empty();
    answers.emplace(code_point, left_out);
    return left_out;
}

std::string gbk_to_utf8(std::string_view gbk) {
    Converters& converters = thread_converters();
    return convert(converters.utf8.get(), converters.gbk.get(), gbk, gbk.size() * 3);
}

} // namespace web
