#include "app_icon.h"

QIcon app_icon() {
    return QIcon(QStringLiteral(":/icons/cn.varnholt.KeywordScout.svg"));
}
