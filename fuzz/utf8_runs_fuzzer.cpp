#include "fuzz_check.h"
#include "replies/reply_runs.h"
#include "web/charset.h"
#include "web/form_reply.h"
#include "web/regex_matcher.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The keyword lists' two paths over one reply: the runs found straight on the UTF-8 bytes against the GBK path
// (the reply converted as WebRequest converts it, RegexMatcher, each match back to UTF-8). A list shows
// QString::fromUtf8 of either, so equal bytes are equal entries.
namespace {

std::vector<std::string> gbk_path_entries(const web::FormReply& reply, search::RunKind kind) {
    web::RegexMatcher matcher;
    fuzz_check(matcher.execute(search::run_pattern(kind), web::gbk_text(reply)), "the run pattern runs");
    std::vector<std::string> entries;
    for (int n = 1; n <= matcher.match_count(); ++n)
        entries.push_back(web::gbk_to_utf8(matcher.match_text(n)));
    return entries;
}

// What the list takes from the reply: its runs found on the UTF-8 bytes when they are known.
std::vector<std::string> utf8_path_entries(const web::FormReply& reply, search::RunKind kind) {
    const auto runs = reply.utf8 ? search::utf8_runs(reply.body, kind) : std::nullopt;
    if (!runs)
        return gbk_path_entries(reply, kind);
    return {runs->begin(), runs->end()};
}

void check_both_paths(const web::FormReply& reply) {
    for (const search::RunKind kind : {search::RunKind::ideographs, search::RunKind::digits})
        fuzz_check(utf8_path_entries(reply, kind) == gbk_path_entries(reply, kind), "both paths find the same runs");
}

} // namespace

// The input up to and with its first empty line is the reply's header block, the rest its body. Most inputs
// announce no UTF-8, so each body is also taken as a reply that did.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t blank_line = input.find("\r\n\r\n");
    const std::size_t body_start = blank_line == std::string_view::npos ? 0 : blank_line + 4;
    const web::FormReply reply = web::form_reply(input.substr(0, body_start), std::string(input.substr(body_start)));
    check_both_paths(reply);
    if (!reply.utf8) {
        web::FormReply as_utf8 = reply;
        as_utf8.utf8 = true;
        check_both_paths(as_utf8);
    }
    return 0;
}
