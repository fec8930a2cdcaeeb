/*
 * Turns a seed into a session cookie value by way of the keyword dice.
 */
#include "session_cookie.h"

#include "keyword_dice.h"

#include <cstdio>

namespace standin {

std::string session_cookie(std::uint64_t seed) {
    KeywordDice dice(std::to_string(seed), "cookie");
    // Two zero-padded 16-digit numbers and the terminating null fill the 33 bytes exactly.
    char id[33];
    std::snprintf(id, sizeof id, "%016llX%016llX", static_cast<unsigned long long>(dice.next()),
                  static_cast<unsigned long long>(dice.next()));
    return std::string("BAIDUID=") + id + ":FG=1; path=/";
}

} // namespace standin
