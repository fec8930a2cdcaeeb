/*
 * Fills a fixed chat page with the number from the request, which is escaped before it is placed
 * in the markup.
 */
#include "qq_pages.h"

namespace standin {
namespace {

// The number comes from the address; keep it from turning into markup.
std::string html_text(std::string_view text) {
    std::string out;
    // Going byte by byte leaves UTF-8 text whole, because every byte of a multi-byte character is
    // above the ASCII range of the four replaced ones.
    for (char c : text) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

std::string chat_page(std::string_view uin) {
    // Escaped once here because the title, heading and paragraph all use it.
    const std::string number = html_text(uin);
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>QQ chat with " + number +
           "</title></head>\n<body>\n<h1>QQ chat with " + number + "</h1>\n<p>正在与 QQ " + number +
           " 交谈（本地演示）。</p>\n</body></html>\n";
}

} // namespace standin
