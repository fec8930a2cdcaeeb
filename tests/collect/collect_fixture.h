#pragma once

#include "window_fixture.h"

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

// Runs the event loop until `condition` holds; false if it did not within the time limit. Qt's QTRY macros
// report to QTest, not to GoogleTest: a time-out there would end the test silently, as a pass.
bool wait_for(const std::function<bool()>& condition);

// Opens the context menu of `widget` as a right click at `position` would (for an item view, `widget` is its
// viewport), triggers the action with the text `action_text`, and returns the texts of the menu's actions,
// separators as empty texts.
QStringList use_context_menu(QWidget* widget, QPoint position, const QString& action_text);

QByteArray file_bytes(const QString& path);
QByteArray fixture_bytes(const char* name);

// The window after a search for 创业 that holds an opportunity: one row and all four lists filled.
class CollectTest : public WindowTest {
protected:
    CollectTest();

    QByteArray clipboard_bytes() const;
};
