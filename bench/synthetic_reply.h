#pragma once

#include <cstddef>
#include <random>
#include <string>

// A UTF-8 reply shaped like the keyword service's lists: JSON records whose words are runs of ideographs, with
// ASCII digits and punctuation between them, of about the given size.
inline std::string synthetic_reply(std::size_t size) {
    std::mt19937 random(42);
    std::uniform_int_distribution<int> ideograph(0x4E00, 0x9FA5);
    std::uniform_int_distribution<int> run_length(2, 6);
    std::uniform_int_distribution<int> number(0, 99999);
    std::string reply = "{\"charset\":\"utf-8\",\"list\":[";
    while (reply.size() < size) {
        reply += "{\"word\":\"";
        for (int i = run_length(random); i > 0; --i) {
            const int code = ideograph(random);
            reply += static_cast<char>(0xE0 | (code >> 12));
            reply += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            reply += static_cast<char>(0x80 | (code & 0x3F));
        }
        reply += "\",\"pv\":" + std::to_string(number(random)) + "},";
    }
    reply += "{}]}";
    return reply;
}
