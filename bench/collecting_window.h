#pragma once

#include "app/main_window.h"
#include "publisher/qq_contact.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <memory>
#include <string>

// The stand-in in this process, started on first use and kept for the whole run: host:port.
const std::string& standin_host();

// The real MainWindow, shown, searching the in-process stand-in (or the service at `service_host`), with its
// history in the run's data folder.
class CollectingWindow {
public:
    explicit CollectingWindow(const std::string& service_host = standin_host());

    QLineEdit* keyword_box() const { return control<QLineEdit>("编辑框1"); }
    QPushButton* search_button() const { return control<QPushButton>("按钮1"); }
    int rows() const { return control<QTableWidget>("超级列表框1")->rowCount(); }

    // Chooses `action` from 编辑框1's context menu, as a user does, and returns the dialog it opened.
    template <typename Dialog> Dialog* open_dialog(const QString& action) {
        choose_from_keyword_menu(action);
        return window_->findChild<Dialog*>();
    }

    // 按钮2, then the event loop once.
    void clear();

private:
    void choose_from_keyword_menu(const QString& action);
    template <typename Control> Control* control(const char* name) const {
        return window_->findChild<Control*>(QString::fromUtf8(name));
    }

    publisher::QqContact qq_contact_{""};
    std::unique_ptr<app::MainWindow> window_;
};
