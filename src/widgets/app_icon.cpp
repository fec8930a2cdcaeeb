#include "widgets/app_icon.h"

namespace widgets {

QIcon app_icon() {
    return QIcon(QStringLiteral(":/icons/cn.varnholt.KeywordScout.svg"));
}

} // namespace widgets
