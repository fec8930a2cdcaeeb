#pragma once

#include "publisher/header_controls.h"

#include <string>

namespace publisher {

// The main window's header as designed, built into `window`: the site link with the support QQ number, the link
// bar with its four bullets and links (three "loading" captions and "[更多]"), and the two QQ buttons with their
// design pictures. The footer bar is not part of it.
HeaderControls build_header(QWidget* window, const std::string& support_qq_caption);

// The footer bar along the window's bottom edge, which the header task lays out with the header.
widgets::ShapeBox* build_footer_bar(QWidget* window);

} // namespace publisher
