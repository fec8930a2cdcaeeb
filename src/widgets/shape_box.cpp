/*
 * A frame with a flat outline one pixel wide.
 */
#include "widgets/shape_box.h"

namespace widgets {

ShapeBox::ShapeBox(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    setFrameShadow(QFrame::Plain);
    setLineWidth(1);
}

} // namespace widgets
