#pragma once

#include <QStringList>

class QWidget;

// Every text that `window` and its controls show, measured in the font each control really gets: one line per
// text that does not fit its control, naming the control, the text and the pixels it needs and has.
QStringList texts_that_do_not_fit(const QWidget* window);
