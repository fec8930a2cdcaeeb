/*
 * Builds the modal box with the legal notice, the support contacts and the site link. The window
 * has a fixed size and no layout manager, so each child stands at its own pixel rectangle and a
 * longer text gets no more room by itself. Addresses and the QQ caption come from the settings
 * given to the constructor and are read once, while it runs.
 */
#include "about_window.h"

#include "chinese_face.h"
#include "hyperlink_box.h"
#include "place.h"
#include "shape_box.h"

#include <QLabel>

namespace publisher {

namespace {

// The client area that a 440 x 140 outer frame leaves.
constexpr QSize client_size(434, 112);

// The labels hold five ideographs in 56 pixels, so the window's face is one pixel smaller than the body's 12.
QFont about_font() {
    QFont font = chinese_face();
    font.setPixelSize(11);
    return font;
}

HyperlinkBox* link(QWidget* parent, const char* name, QRect geometry, const std::string& address,
                   AddressKind kind = AddressKind::web) {
    auto* box = place<HyperlinkBox>(parent, name, geometry, kind);
    box->set_address(QString::fromStdString(address));
    return box;
}

} // namespace

AboutWindow::AboutWindow(const PublisherSettings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(QStringLiteral("关于Varnholt软件工作室"));
    setModal(true);
    setFixedSize(client_size);
    setFont(about_font());
    move(50, 50);

    auto* notice_frame = place<ShapeBox>(this, "外形框1", QRect(0, 0, 434, 56));
    auto* notice =
        place<QLabel>(notice_frame, "标签1", QRect(45, 16, 344, 32),
                      QStringLiteral("法律声明：请在尊重版权和法律允许的范围内使用，对于用户因使用本软件造成的"
                                     "任何版权和法律纠纷，软件开发商概不负责。"));
    // On one line the notice would be far wider than its 344 pixels and be cut off.
    notice->setWordWrap(true);

    place<QLabel>(this, "标签2", QRect(8, 64, 56, 20), QStringLiteral("客服 QQ ："));
    // This link has a caption of its own besides its address; the other two are given only an
    // address.
    link(this, "超级链接框_qq", QRect(65, 64, 56, 20), settings.about_qq_address)
        ->set_caption(QString::fromStdString(settings.support_qq_caption));
    place<QLabel>(this, "标签3", QRect(122, 64, 56, 20), QStringLiteral("客服邮箱："));
    link(this, "超级链接框2", QRect(179, 64, 96, 20), settings.support_email, AddressKind::email);
    place<QLabel>(this, "标签4", QRect(276, 64, 56, 20), QStringLiteral("官方网站："));
    link(this, "超级链接框_网站", QRect(336, 64, 88, 20), settings.about_site_address);
}

} // namespace publisher
