/*
 * Writes a broken-down time as Chinese text, as precisely as its last non-zero part.
 */
#include "app/date_time_text.h"

namespace app {

QString format_date_time(const std::tm& t) {
    // `tm_year` counts from 1900 and `tm_mon` from 0, so 114 and 6 give 2014年7月.
    QString text = QStringLiteral("%1年%2月%3日").arg(t.tm_year + 1900).arg(t.tm_mon + 1).arg(t.tm_mday);
    // The smallest part is tested first, so zeros before it are kept: 10:00:05 becomes 10时0分5秒.
    if (t.tm_sec != 0)
        return text + QStringLiteral("%1时%2分%3秒").arg(t.tm_hour).arg(t.tm_min).arg(t.tm_sec);
    if (t.tm_min != 0)
        return text + QStringLiteral("%1时%2分").arg(t.tm_hour).arg(t.tm_min);
    if (t.tm_hour != 0)
        return text + QStringLiteral("%1时").arg(t.tm_hour);
    return text;
}

} // namespace app
