/*
 * Builds libcurl header lists under one owning handle.
 */
#include "web/internal/curl_handles.h"

namespace web::curl {

HeaderList make_header_list(std::initializer_list<const char*> lines) {
    HeaderList list;
    for (const char* line : lines) {
        curl_slist* longer = curl_slist_append(list.get(), line);
        if (!longer)
            return nullptr;
        // `longer` heads the same list, so reset alone would free it.
        list.release();
        list.reset(longer);
    }
    return list;
}

} // namespace web::curl
