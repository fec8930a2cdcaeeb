#pragma once

#include <QString>

namespace app {

// The open-file dialog for a keyword list (TXT or CSV), opening on the documents folder. Returns the chosen
// path, empty when the user cancelled.
QString choose_keyword_file();

} // namespace app
