#pragma once

#include <QString>

// The save-file dialog for a CSV export, opening on `proposed_path`. Returns the chosen path, empty when the
// user cancelled.
QString choose_export_file(const QString& proposed_path);
