#pragma once

#include <array>

class QGroupBox;
class QWidget;
namespace widgets {
class HyperlinkBox;
class PictureBox;
class PictureButton;
class ShapeBox;
} // namespace widgets

namespace publisher {

// The controls of the main window that the latest-software task fills and lays out.
struct HeaderControls {
    QWidget* window = nullptr;                     // MainWindow
    QGroupBox* header = nullptr;                   // 分组框_头部
    widgets::HyperlinkBox* site_link = nullptr;    // 超级链接框_网站
    widgets::PictureButton* qq_button_1 = nullptr; // 超级按钮_客服QQ1
    widgets::PictureButton* qq_button_2 = nullptr; // 超级按钮_客服QQ2
    widgets::ShapeBox* link_bar = nullptr;         // 外形框_广告底
    std::array<widgets::PictureBox*, 4> bullets{}; // 图片框1 to 图片框4
    std::array<widgets::HyperlinkBox*, 4> links{}; // 超级链接框_广告1 to 超级链接框_广告4 ("[更多]")
    widgets::ShapeBox* footer = nullptr;           // 外形框_分割线
};

} // namespace publisher
