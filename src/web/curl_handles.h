#pragma once

#include <curl/curl.h>

#include <initializer_list>
#include <memory>

// Owning handles for the libcurl objects that a transfer creates.
namespace web::curl {

struct EasyCleanup {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct SlistFree {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

using Easy = std::unique_ptr<CURL, EasyCleanup>;
using HeaderList = std::unique_ptr<curl_slist, SlistFree>;

// A header list in the given order; null when memory runs out.
HeaderList make_header_list(std::initializer_list<const char*> lines);

} // namespace web::curl
