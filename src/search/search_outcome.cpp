/*
 * Words a failure as one line, request before reason.
 */
#include "search/search_outcome.h"

namespace search {

QString SearchFailure::text() const {
    // One arg() call fills both places, so a "%2" within the request's name stays text.
    return QStringLiteral("%1请求失败：%2").arg(request, reason);
}

} // namespace search
