#pragma once

#include <QString>

namespace app {

// A modal box, owned by no window and blocking every window of the program, with the caption "信息：",
// the text, one OK button and no icon. Returns when the user dismisses it.
void show_message(const QString& text);

} // namespace app
