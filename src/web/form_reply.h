#pragma once

#include <stop_token>
#include <string>
#include <string_view>

namespace web {

// A posted form's final reply body as it came, cut at its first zero byte, and whether the reply announced
// UTF-8, which is when WebRequest converts it to GBK. Empty and not UTF-8 on every failure.
struct FormReply {
    std::string body;
    bool utf8 = false;
    int status = 0;    // the final reply's HTTP status; 0 when none came
    std::string error; // why the transfer did not complete (the body may hold what came before); empty when it did

    bool completed() const { return error.empty(); }
};

// Posts exactly as WebRequest does, the same bytes on the wire, and leaves the reply unconverted. A stop
// requested through `stop` aborts the post at once; its reply is then a failure.
FormReply post_form(std::string_view url, std::string_view body_text, const std::stop_token& stop = {});

// Judges a reply by its header block (status line and header lines) and the first bytes of its body.
FormReply form_reply(std::string_view header_block, std::string body);

// The text WebRequest returns for a reply: the body as GBK.
std::string gbk_text(FormReply reply);

} // namespace web
