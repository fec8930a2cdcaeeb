/*
 * Creates the header's widgets at fixed pixel positions and hands back plain pointers to them in a
 * HeaderControls, the struct that the latest-software task later fills and layout_header
 * rearranges. Each rectangle is relative to the widget's parent, so a parent has to be built
 * before its children. build_header leaves `footer` null. The result of build_footer_bar has to be
 * stored there before layout_header runs, because that function uses the pointer unchecked.
 */
#include "publisher/header_design.h"

#include "widgets/chinese_face.h"
#include "widgets/design_pictures.h"
#include "widgets/hyperlink_box.h"
#include "widgets/picture_box.h"
#include "widgets/picture_button.h"
#include "widgets/place.h"
#include "widgets/shape_box.h"

#include <QGroupBox>

namespace publisher {

namespace {

using widgets::place;

widgets::HyperlinkBox* site_link(QGroupBox* header, const std::string& support_qq_caption) {
    auto* link = widgets::place<widgets::HyperlinkBox>(header, "超级链接框_网站", QRect(10, 12, 233, 25));
    link->set_caption(QStringLiteral("《Varnholt软件论坛》 QQ：") + QString::fromStdString(support_qq_caption));
    QFont font = widgets::chinese_face();
    font.setUnderline(true);
    font.setBold(true);
    font.setPixelSize(14);
    link->setFont(font);
    return link;
}

// The bar comes first because the bullets and links are its children and take their coordinates
// from its corner.
void build_link_bar(HeaderControls& controls) {
    controls.link_bar = widgets::place<widgets::ShapeBox>(controls.header, "外形框_广告底", QRect(1, 40, 955, 32));
    const char* bullet_names[] = {"图片框1", "图片框2", "图片框3", "图片框4"};
    const char* link_names[] = {"超级链接框_广告1", "超级链接框_广告2", "超级链接框_广告3", "超级链接框_广告4"};
    const int bullet_lefts[] = {10, 151, 285, 420};
    const int link_lefts[] = {32, 173, 307, 440};
    for (int i = 0; i < 4; ++i) {
        controls.bullets[i] = widgets::place<widgets::PictureBox>(
            controls.link_bar, bullet_names[i], QRect(bullet_lefts[i], 10, 11, 11), widgets::bullet_picture());
        // The first three links have room for a title, while the fourth holds only its short
        // caption. The first link ends at 32 + 108 = 140, just before the second bullet at 151.
        const int width = i < 3 ? 108 : 38;
        controls.links[i] =
            widgets::place<widgets::HyperlinkBox>(controls.link_bar, link_names[i], QRect(link_lefts[i], 4, width, 24));
        // The fourth caption is final: the task gives that link an address but no new title.
        controls.links[i]->set_caption(i < 3 ? QStringLiteral("最新软件.加载中..") : QStringLiteral("[更多]"));
    }
}

widgets::PictureButton* qq_button(QGroupBox* header, const char* name, int left) {
    auto* button = widgets::place<widgets::PictureButton>(header, name, QRect(left, 12, 79, 25));
    button->set_picture(widgets::qq_button_picture());
    return button;
}

} // namespace

HeaderControls build_header(QWidget* window, const std::string& support_qq_caption) {
    HeaderControls controls;
    controls.window = window;
    controls.header = widgets::place<QGroupBox>(window, "分组框_头部", QRect(1, 0, 959, 80));
    controls.site_link = site_link(controls.header, support_qq_caption);
    build_link_bar(controls);
    controls.qq_button_1 = qq_button(controls.header, "超级按钮_客服QQ1", 782);
    controls.qq_button_2 = qq_button(controls.header, "超级按钮_客服QQ2", 872);
    return controls;
}

// A child of the window rather than of the header group, so its top of 563 counts from the
// window's client area.
widgets::ShapeBox* build_footer_bar(QWidget* window) {
    return widgets::place<widgets::ShapeBox>(window, "外形框_分割线", QRect(0, 563, 957, 30));
}

} // namespace publisher
