#pragma once

#include <QString>

namespace app {

// The save-file dialog for an export (CSV, a workbook or a report, as the suffix says), opening on `proposed_path`.
// Returns the chosen path, empty when the user cancelled.
QString choose_export_file(const QString& proposed_path);

} // namespace app
