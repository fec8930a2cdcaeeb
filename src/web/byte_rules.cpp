/*
 * Lower-cases whole texts byte by byte and builds the prefix test on that.
 */
#include "web/byte_rules.h"

namespace web {

std::string ascii_lower(std::string_view text) {
    std::string lower(text);
    for (char& byte : lower)
        byte = ascii_lower(byte);
    return lower;
}

bool starts_with_ignoring_case(std::string_view text, std::string_view lower_case_prefix) {
    // A prefix holding a capital never matches, since only `text` is lowered.
    return text.size() >= lower_case_prefix.size() &&
           ascii_lower(text.substr(0, lower_case_prefix.size())) == lower_case_prefix;
}

} // namespace web
