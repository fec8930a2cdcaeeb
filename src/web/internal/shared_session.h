#pragma once

#include <curl/curl.h>

namespace web::curl {

// The cookie store and connection cache that every WebRequest in the process shares; null when libcurl cannot
// create it, and then each request keeps its own.
CURLSH* shared_session();

} // namespace web::curl
