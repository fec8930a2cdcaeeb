#pragma once

#include <functional>

class QAbstractItemView;

namespace collect {

// Ctrl+C (the platform's copy key) on the view calls `copy` instead of the view's own copy, which takes only
// the current cell.
void on_copy_key(QAbstractItemView* view, std::function<void()> copy);

} // namespace collect
