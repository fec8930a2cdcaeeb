#pragma once

#include <QString>

namespace app {

// The save-file dialog for a CSV export, opening on `proposed_path`. Returns the chosen path, empty when the
// user cancelled.
QString choose_export_file(const QString& proposed_path);

} // namespace app
