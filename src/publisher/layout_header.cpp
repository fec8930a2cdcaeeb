#include "publisher/layout_header.h"

#include "widgets/hyperlink_box.h"
#include "widgets/picture_box.h"
#include "widgets/picture_button.h"
#include "widgets/shape_box.h"

#include <QGroupBox>

namespace publisher {

namespace {

constexpr int minimum_outer_height = 300;

int right_end(const QWidget* control) {
    return control->x() + control->width();
}

void set_left(QWidget* control, int left) {
    control->move(left, control->y());
}

void set_width(QWidget* control, int width) {
    control->resize(width, control->height());
}

void chain_links(const HeaderControls& controls) {
    for (std::size_t i = 0; i < controls.links.size(); ++i) {
        if (i > 0)
            set_left(controls.bullets[i], right_end(controls.links[i - 1]) + 10);
        set_left(controls.links[i], right_end(controls.bullets[i]) + 5);
    }
}

// The window keeps a fixed size; its frame is whatever the outer size adds to the client area.
void set_outer_size(QWidget* window, int outer_width, int outer_height) {
    const QRect outer = window->frameGeometry();
    window->setFixedSize(outer_width - (outer.width() - window->width()),
                         outer_height - (outer.height() - window->height()));
}

} // namespace

// The offsets are the window design's: the header group leaves one pixel each side, each QQ button keeps 10 px
// to its right, the footer bar overhangs the right edge by one pixel, the link bar sits 3 px inside the header,
// and a bullet starts 10 px behind the link before it and its link 5 px behind it. A window too narrow for the
// site link and both buttons grows to fit them and 47 px of frame and margins.
void layout_header(const HeaderControls& controls) {
    QWidget* window = controls.window;
    const int client_width = window->width();
    const int client_height = window->height();

    set_width(controls.header, client_width - 2);
    set_left(controls.qq_button_1, client_width - 2 * (controls.qq_button_1->width() + 10));
    set_left(controls.qq_button_2, client_width - (controls.qq_button_2->width() + 10));
    controls.footer->setGeometry(0, client_height - controls.footer->height(), client_width + 1,
                                 controls.footer->height());
    set_width(controls.link_bar, controls.header->width() - 3);
    chain_links(controls);

    const int site_link_end = right_end(controls.site_link);
    if (controls.qq_button_1->x() < site_link_end) {
        const int outer_width = site_link_end + controls.qq_button_1->width() + controls.qq_button_2->width() + 47;
        set_outer_size(window, outer_width, window->frameGeometry().height());
    }
    if (window->frameGeometry().height() < minimum_outer_height)
        set_outer_size(window, window->frameGeometry().width(), minimum_outer_height);
}

} // namespace publisher
