#pragma once

#include "publisher/header_controls.h"

namespace publisher {

// Fits the header and the footer bar to the window's client area, chains the latest-software links from left
// to right, widens a window too narrow for the site link and both QQ buttons, and makes the window at least
// 300 pixels high. Runs on the window's thread.
void layout_header(const HeaderControls& controls);

} // namespace publisher
