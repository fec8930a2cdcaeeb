/*
 * Fetches one address on an easy handle made for this call, with curl::perform running the
 * transfer.
 */
#include "fetch_bytes.h"

#include "curl_transfer.h"

#include <new>

namespace web {

// Memory exhaustion ends this call like any other failure, never the caller's thread.
std::string fetch_bytes(std::string_view address) try {
    const curl::Easy easy = curl::new_easy_handle();
    const curl::HeaderList headers =
        curl::make_header_list({"Accept: */*", "Pragma: no-cache", "Cache-Control: no-cache"});
    if (!easy || !headers)
        return {};
    const std::string url(address);
    CURL* handle = easy.get();
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(handle, CURLOPT_USERAGENT, curl::default_user_agent);
    // libcurl stores only this pointer, so `headers` must outlive the transfer.
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    // A body interrupted midway is returned as far as it came; one past the size limit comes back
    // empty.
    return curl::perform(handle).body;
} catch (const std::bad_alloc&) {
    return {};
}

} // namespace web
