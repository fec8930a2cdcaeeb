#pragma once

#include "app/main_window.h"

#include <QStringList>

// Hooks for a test's main window: every message lands in `messages` and none opens the real modal box, which
// would wait for a user that a test does not have. Tests add the other hooks they need.
inline app::MainWindow::Hooks recording_hooks(QStringList& messages) {
    app::MainWindow::Hooks hooks;
    hooks.show_message = [&messages](const QString& text) { messages.push_back(text); };
    return hooks;
}
