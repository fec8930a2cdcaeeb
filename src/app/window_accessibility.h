#pragma once

class QWidget;

namespace app {

// Gives the main window's controls what assistive technology and keyboard users need: an accessible name in
// Chinese on every control without a caption of its own (a captioned one is named by its caption), and a tab
// chain in reading order: keyword, 搜索采集, 清空数据, results, the four lists, the header links, the footer.
void make_window_accessible(QWidget* window);

} // namespace app
