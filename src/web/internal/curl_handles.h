#pragma once

#include <curl/curl.h>

#include "web/internal/c_handle.h"

#include <initializer_list>

// Owning handles for the libcurl objects that a transfer creates.
namespace web::curl {

using Easy = CHandle<CURL, curl_easy_cleanup>;
using HeaderList = CHandle<curl_slist, curl_slist_free_all>;
using Multi = CHandle<CURLM, curl_multi_cleanup>;

// A header list in the given order; null when memory runs out.
HeaderList make_header_list(std::initializer_list<const char*> lines);

} // namespace web::curl
