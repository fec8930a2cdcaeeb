#include "widgets/app_icon.h"

#include <QDirIterator>

namespace widgets {

QIcon app_icon() {
    QIcon drawing(QStringLiteral(":/icons/cn.varnholt.KeywordScout.svg"));
    // Without the SVG icon engine (Qt SVG is not in every build) the icon is there but draws nothing.
    if (!drawing.pixmap(QSize(16, 16)).isNull())
        return drawing;
    return rendered_app_icon();
}

QIcon rendered_app_icon() {
    QIcon icon;
    QDirIterator pngs(QStringLiteral(":/icons"), {QStringLiteral("*.png")}, QDir::Files, QDirIterator::Subdirectories);
    while (pngs.hasNext())
        icon.addFile(pngs.next());
    return icon;
}

} // namespace widgets
