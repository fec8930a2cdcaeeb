#include "web/form_reply.h"

#include "web/charset.h"
#include "web/internal/curl_transfer.h"
#include "web/internal/shared_session.h"
#include "web/text.h"
#include "web/url.h"

#include <new>

namespace web {

namespace {

constexpr std::string_view utf8_label = "utf-8";
// A "utf-8" in the body counts when it begins within this many bytes.
constexpr std::size_t body_sniff_window = 499;
// A header block of this size or more does not fit the reply header buffer and is treated as unavailable.
constexpr std::size_t header_block_limit = 5000;

// The body is compared byte for byte, not character by character: the label must be seen even right behind an
// odd run of bytes of 0x80 and above, which a GBK character walk would pair with its first byte.
bool announces_utf8(std::string_view header_block, std::string_view body) {
    const std::string_view head = body.substr(0, body_sniff_window + utf8_label.size() - 1);
    if (head.find(utf8_label) != std::string_view::npos)
        return true;
    return header_block.size() < header_block_limit && find_text(header_block, utf8_label, 0, true) > 0;
}

std::string request_address(std::string_view url) {
    const bool https = find_text(url.substr(0, 5), "https", 0, true) == 1;
    return (https ? "https://" : "http://") + url_host(url) + ':' + std::to_string(url_port(url)) + url_path(url);
}

std::string header_line(std::string_view name, std::string_view value) {
    std::string line(name);
    line.append(": ").append(value);
    return line;
}

curl::Reply post(std::string_view url, std::string_view body_text, const std::stop_token& stop) {
    CURL* handle = curl::thread_easy_handle();
    const std::string referer = header_line("Referer", url);
    // The last line stops libcurl from waiting for "100 Continue" before sending a large body.
    const curl::HeaderList headers =
        curl::make_header_list({referer.c_str(), "Accept: */*", "Accept-Language: zh-cn",
                                "Content-Type: application/x-www-form-urlencoded", "Expect:"});
    if (!handle || !headers)
        return {curl::Reply::Outcome::failed, {}, {}, 0, "out of memory"};
    const std::string address = request_address(url);
    curl_easy_setopt(handle, CURLOPT_URL, address.c_str());
    curl_easy_setopt(handle, CURLOPT_PATH_AS_IS, 1L);
    curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    curl_easy_setopt(handle, CURLOPT_USERAGENT, curl::default_user_agent);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, body_text.empty() ? "" : body_text.data());
    curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body_text.size()));
    curl_easy_setopt(handle, CURLOPT_COOKIEFILE, ""); // switches the cookie engine on; the store is shared
    curl_easy_setopt(handle, CURLOPT_SHARE, curl::shared_session());
    return curl::perform(handle, stop);
}

} // namespace

// Memory exhaustion ends this call like any other failure, never the caller's thread.
FormReply post_form(std::string_view url, std::string_view body_text, const std::stop_token& stop) try {
    curl::Reply reply = post(url, body_text, stop);
    FormReply form = form_reply(reply.header_block, std::move(reply.body));
    form.status = static_cast<int>(reply.status);
    form.error = std::move(reply.error);
    return form;
} catch (const std::bad_alloc&) {
    return {{}, false, 0, "out of memory"};
}

// The label is looked for before the cut, as the reply came.
FormReply form_reply(std::string_view header_block, std::string body) {
    FormReply reply;
    reply.utf8 = announces_utf8(header_block, body);
    if (const std::size_t zero = body.find('\0'); zero != std::string::npos)
        body.resize(zero);
    reply.body = std::move(body);
    return reply;
}

std::string gbk_text(FormReply reply) {
    return reply.utf8 ? utf8_to_gbk_all(reply.body) : std::move(reply.body);
}

} // namespace web
