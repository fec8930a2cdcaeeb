#include "fuzz_check.h"
#include "web/text.h"
#include "web/url.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// Only single-byte characters are letters: a GBK trail byte that looks like one is not.
bool has_upper_case_letter(std::string_view gbk_text) {
    for (std::size_t at = 0; at < gbk_text.size(); ++at) {
        if (static_cast<unsigned char>(gbk_text[at]) >= 0x80)
            ++at;
        else if (gbk_text[at] >= 'A' && gbk_text[at] <= 'Z')
            return true;
    }
    return false;
}

void check_host(std::string_view url) {
    const std::string host = web::url_host(url);
    const std::string host_with_port = web::url_host(url, true);
    // A slash can only stand in it as the second byte of a two-byte character.
    fuzz_check(web::find_text(host_with_port, "/") == -1, "a host ends before the first slash");
    fuzz_check(!has_upper_case_letter(host_with_port), "a host is lower case");
    fuzz_check(host.find(':') == std::string::npos, "without keep_port the port is cut");
    fuzz_check(host_with_port.starts_with(host), "the port only follows the host");
}

void check_port(std::string_view url) {
    fuzz_check(web::url_port(url) >= 0, "a port is never negative");
}

void check_path(std::string_view url) {
    const std::string path = web::url_path(url);
    fuzz_check(path.starts_with('/'), "a path starts with a slash");
    fuzz_check(path == "/" || url.ends_with(path), "a path is the end of the address");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    check_host(url);
    check_port(url);
    check_path(url);
    return 0;
}
