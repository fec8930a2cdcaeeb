#pragma once

#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

// Reading a window's controls by their design names.
template <typename Control> Control* find_control(const QWidget* window, const char* name) {
    auto* found = window->findChild<Control*>(QString::fromUtf8(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
}

// The entries of a list box, in order.
QStringList list_entries(const QWidget* window, const char* list_name);

// The texts of one row of the results view 超级列表框1, an empty text for a cell never set.
QStringList results_row(const QWidget* window, int index);

// The object names of the controls a keyboard reaches that a screen reader could not name: no accessible name, and
// not a button saying its text.
QStringList controls_without_a_name(const QWidget* dialog);
