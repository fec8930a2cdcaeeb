#pragma once

#include "app/main_window.h"

#include <QStringList>

// Hooks for a test's main window: every message lands in `messages` and none opens the real modal box, which
// would wait for a user that a test does not have; the history is in the file, whatever the user running the tests
// chose, and a choice made is kept nowhere. Tests add the other hooks they need.
inline app::MainWindow::Hooks recording_hooks(QStringList& messages) {
    app::MainWindow::Hooks hooks;
    hooks.show_message = [&messages](const QString& text) { messages.push_back(text); };
    hooks.saved_history_choice = [] { return app::HistoryChoice{}; };
    hooks.keep_history_choice = [](const app::HistoryChoice&) {};
    return hooks;
}
