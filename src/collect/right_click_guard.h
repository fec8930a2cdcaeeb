#pragma once

class QAbstractItemView;

namespace collect {

// A right click on the view opens its context menu without selecting the entry under it. Selecting an entry of
// the keyword lists searches it, which would refill the list before the menu could act on the entry.
void keep_selection_on_right_click(QAbstractItemView* view);

} // namespace collect
