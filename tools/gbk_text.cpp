/*
 * Converts UTF-8 to GBK through ICU, with one converter for each encoding, closed automatically by
 * its owning pointer.
 */
#include "gbk_text.h"

#include <unicode/ucnv.h>

#include <memory>

namespace standin {
namespace {

struct ConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter open_converter(const char* name) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    return U_FAILURE(status) ? nullptr : std::move(converter);
}

} // namespace

std::string utf8_to_gbk(std::string_view utf8) {
    const auto from = open_converter("UTF-8");
    const auto to = open_converter("windows-936-2000");
    if (!from || !to || utf8.empty())
        return {};
    UErrorCode status = U_ZERO_ERROR;
    // Must precede the conversion, which uses this in place of the converter's own substitute.
    ucnv_setSubstChars(to.get(), "?", 1, &status);
    // A GBK character takes at most two bytes and a UTF-8 one at least one, so twice the input is
    // enough.
    std::string out(utf8.size() * 2 + 16, '\0');
    char* target = out.data();
    const char* source = utf8.data();
    // An earlier failure in status makes this call do nothing, so one check below covers both.
    ucnv_convertEx(to.get(), from.get(), &target, out.data() + out.size(), &source, utf8.data() + utf8.size(), nullptr,
                   nullptr, nullptr, nullptr, true, true, &status);
    if (U_FAILURE(status))
        return {};
    out.resize(static_cast<std::size_t>(target - out.data()));
    return out;
}

} // namespace standin
