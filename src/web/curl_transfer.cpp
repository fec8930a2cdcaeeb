#include "web/internal/curl_transfer.h"

#include "web/byte_rules.h"
#include "web/tls_trust.h"
#include "web/transfer_limits.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace web::curl {

namespace {

struct Collector {
    CURL* easy = nullptr;
    std::size_t reply_limit = 0;
    Reply reply;
    bool headers_complete = false;
    bool previous_hop_https = false;
    bool downgrade_refused = false;
    bool reply_dropped = false; // past the size limit, or out of memory
};

// Appends a piece to the header block or the body unless that takes it past the reply limit or memory runs
// out. Nothing may be thrown back into libcurl's C code, so a failed append marks the reply dropped and ends
// the transfer.
bool append_piece(Collector& collector, std::string& part, std::string_view piece) {
    if (piece.size() > collector.reply_limit - std::min(part.size(), collector.reply_limit)) {
        collector.reply_dropped = true;
        return false;
    }
    try {
        part.append(piece);
        return true;
    } catch (...) {
        collector.reply_dropped = true;
        return false;
    }
}

// Called once per header line. Every status line starts a new reply (a redirect or an interim 1xx), so only the
// final reply's block remains; it is rebuilt with CR LF line ends whatever the server sent.
size_t on_header(char* data, size_t size, size_t count, void* user) {
    auto& collector = *static_cast<Collector*>(user);
    std::string_view line(data, size * count);
    if (line.starts_with("HTTP/")) {
        collector.reply.header_block.clear();
        collector.reply.body.clear();
        collector.headers_complete = false;
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.remove_suffix(1);
    if (!append_piece(collector, collector.reply.header_block, line) ||
        !append_piece(collector, collector.reply.header_block, "\r\n"))
        return 0;
    if (line.empty())
        collector.headers_complete = true;
    return size * count;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
    auto& collector = *static_cast<Collector*>(user);
    return append_piece(collector, collector.reply.body, std::string_view(data, size * count)) ? size * count : 0;
}

// Called before each request goes out, the first and every redirected one, with the address of that hop.
int on_request_ready(void* user, char*, char*, int, int) {
    auto& collector = *static_cast<Collector*>(user);
    char* address = nullptr;
    curl_easy_getinfo(collector.easy, CURLINFO_EFFECTIVE_URL, &address);
    const bool https = address && starts_with_ignoring_case(address, "https:");
    if (collector.previous_hop_https && !https) {
        collector.downgrade_refused = true;
        return CURL_PREREQFUNC_ABORT;
    }
    collector.previous_hop_https = https;
    return CURL_PREREQFUNC_OK;
}

void set_limits_and_trust(CURL* easy) {
    const TransferLimits limits = transfer_limits();
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits.connect.count()));
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.stall.count()));
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    const std::string authority = trusted_certificates();
    if (!authority.empty())
        curl_easy_setopt(easy, CURLOPT_CAINFO, authority.c_str()); // libcurl keeps its own copy
}

void set_routing(CURL* easy) {
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROXY, ""); // otherwise http_proxy and ALL_PROXY from the environment apply
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 30L);
}

void set_callbacks(CURL* easy, Collector& collector) {
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &collector);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &collector);
    curl_easy_setopt(easy, CURLOPT_PREREQFUNCTION, on_request_ready);
    curl_easy_setopt(easy, CURLOPT_PREREQDATA, &collector);
}

CURLM* thread_multi_handle() {
    thread_local Multi multi(curl_multi_init());
    return multi.get();
}

// The transfer driven step by step, so that a stop can wake the wait for the server and end it at once: the easy
// interface would notice it only at its next progress call, up to a second later.
CURLcode perform_stoppable(CURL* easy, const std::stop_token& stop) {
    CURLM* multi = thread_multi_handle();
    if (!multi || curl_multi_add_handle(multi, easy) != CURLM_OK)
        return CURLE_OUT_OF_MEMORY;
    CURLcode result = CURLE_ABORTED_BY_CALLBACK;
    {
        const std::stop_callback wake(stop, [multi] { curl_multi_wakeup(multi); });
        int running = 1;
        while (running && !stop.stop_requested()) {
            if (curl_multi_perform(multi, &running) != CURLM_OK ||
                (running && curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK)) {
                result = CURLE_FAILED_INIT;
                break;
            }
        }
        int left = 0;
        while (const CURLMsg* message = curl_multi_info_read(multi, &left))
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
                result = message->data.result;
    }
    curl_multi_remove_handle(multi, easy);
    return result;
}

std::string error_text(CURLcode result, const char* detail) {
    if (result == CURLE_ABORTED_BY_CALLBACK)
        return "stopped";
    return *detail ? std::string(detail) : std::string(curl_easy_strerror(result));
}

} // namespace

Easy new_easy_handle() {
    static const CURLcode initialised = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (initialised != CURLE_OK)
        return nullptr;
    return Easy(curl_easy_init());
}

CURL* thread_easy_handle() {
    thread_local Easy easy;
    if (!easy)
        return (easy = new_easy_handle()).get();
    // libcurl 7.88 loses its list of cookie files on reset without freeing it; emptying the list first frees it.
    curl_easy_setopt(easy.get(), CURLOPT_COOKIEFILE, static_cast<char*>(nullptr));
    curl_easy_reset(easy.get());
    return easy.get();
}

Reply perform(CURL* easy, const std::stop_token& stop) {
    Collector collector;
    collector.easy = easy;
    collector.reply_limit = transfer_limits().reply_bytes;
    std::array<char, CURL_ERROR_SIZE> detail{};
    set_routing(easy);
    set_limits_and_trust(easy);
    set_callbacks(easy, collector);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, detail.data());
    const CURLcode result = stop.stop_possible() ? perform_stoppable(easy, stop) : curl_easy_perform(easy);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, static_cast<char*>(nullptr));
    Reply failed;
    failed.error = collector.reply_dropped ? "reply too large" : error_text(result, detail.data());
    if (collector.reply_dropped)
        return failed;
    if (result == CURLE_OK)
        collector.reply.outcome = Reply::Outcome::complete;
    else if (collector.headers_complete && !collector.downgrade_refused) {
        collector.reply.outcome = Reply::Outcome::body_interrupted;
        collector.reply.error = std::move(failed.error);
    } else
        return failed;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &collector.reply.status);
    return std::move(collector.reply);
}

} // namespace web::curl
