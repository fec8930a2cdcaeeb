#include "web/web_request.h"

#include "web/form_reply.h"

#include <new>

namespace web {

// Memory exhaustion ends this call like any other failure, never the caller's thread.
std::string WebRequest(std::string_view url, std::string_view body_text) try {
    return gbk_text(post_form(url, body_text));
} catch (const std::bad_alloc&) {
    return {};
}

} // namespace web
