#pragma once

#include "search/keyword_service_paths.h"
#include "search/search_context.h"
#include "web/form_reply.h"

#include <string>
#include <string_view>

namespace search {

// Posts `form_fields` followed by the keyword, as it stands in the keyword box now, percent-escaped UTF-8,
// to a path of the keyword service. Returns the reply as GBK text, empty on failure.
std::string post_keyword_form(const SearchContext& context, std::string_view path, std::string_view form_fields);
// The same post, its reply left as it came.
web::FormReply post_keyword_form_unconverted(const SearchContext& context, std::string_view path,
                                             std::string_view form_fields);

} // namespace search
