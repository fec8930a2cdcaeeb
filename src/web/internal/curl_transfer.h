#pragma once

#include "web/internal/curl_handles.h"

#include <stop_token>
#include <string>

// What WebRequest and fetch_bytes have in common: one libcurl transfer with the process's limits, TLS trust and
// redirect rules, collecting the final reply's header block and body.
namespace web::curl {

inline constexpr const char* default_user_agent =
    "Mozilla/4.0 (compatible; MSIE 9.0; Windows NT 6.1; XT7QD; .NET CLR 2.0.50727; .NET CLR 3.0.04506.648; "
    ".NET CLR 3.5.21022)";

struct Reply {
    enum class Outcome {
        complete,
        body_interrupted, // the final reply's headers were in, then reading the body failed
        failed,           // no final reply: no connection, refused certificate or redirect, nothing sent
    };
    Outcome outcome = Outcome::failed;
    std::string header_block; // status line and header lines, each ended by CR LF, then an empty line
    std::string body;
    long status = 0;   // the final reply's HTTP status; 0 when none came
    std::string error; // why the transfer did not complete, in libcurl's words; empty when it did
};

// A new easy handle, with the library initialised first; null when libcurl cannot give one.
Easy new_easy_handle();

// This thread's easy handle, with every option back at its default; null when libcurl cannot give one. Keeping
// the handle keeps its transfer machinery, which costs more to build than a post over a reused connection.
CURL* thread_easy_handle();

// Runs a transfer that the caller has set up (address, method, headers). Redirects are followed over HTTP and
// HTTPS, but never from HTTPS back to HTTP. A stop requested through `stop` aborts the transfer at once, whatever
// it is waiting for.
Reply perform(CURL* easy, const std::stop_token& stop = {});

} // namespace web::curl
