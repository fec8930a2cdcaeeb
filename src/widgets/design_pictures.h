#pragma once

#include <QPixmap>

namespace widgets {

// The window's built-in pictures, drawn in code at the highest device pixel ratio of the screens; the sizes
// are in logical pixels.
QPixmap bullet_picture();    // 11 x 11, before each latest-software link
QPixmap qq_button_picture(); // 79 x 25, a QQ button until the service's status picture arrives
QPixmap contact_picture();   // 20 x 20, on the contact button

} // namespace widgets
