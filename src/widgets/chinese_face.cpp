/*
 * Names font families in order of preference, so Qt takes the first one installed.
 */
#include "chinese_face.h"

#include <QStringList>

QFont chinese_face() {
    QFont font;
    font.setFamilies({QStringLiteral("Microsoft YaHei"), QStringLiteral("微软雅黑"),
                      QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC")});
    return font;
}
