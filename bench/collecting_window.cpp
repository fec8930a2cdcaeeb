/*
 * Shows a main window wired by default to a server in the same process, which later windows reuse,
 * and drives it with real clicks and menu events, dropping its messages so that none holds up a
 * run.
 */
#include "collecting_window.h"

#include "local_server.h"
#include "standin_routes.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTimer>

const std::string& standin_host() {
    static LocalServer* standin = [] {
        auto* server = new LocalServer;
        standin::add_routes(server->http, server->url(""), 1);
        server->http.set_keep_alive_max_count(1000000);
        server->start();
        return server;
    }();
    static const std::string host = standin->host();
    return host;
}

CollectingWindow::CollectingWindow(const std::string& service_host) {
    app::AppSettings settings;
    settings.keyword_service_host = service_host;
    app::MainWindow::Hooks hooks;
    hooks.show_message = [](const QString&) {};
    window_ = std::make_unique<app::MainWindow>(settings, qq_contact_, std::move(hooks));
    window_->show();
    QApplication::processEvents();
}

void CollectingWindow::choose_from_keyword_menu(const QString& action) {
    // Armed before the event goes out, because the menu keeps sendEvent below from returning until
    // it closes, and this timer fires in the menu's own event loop. Closing first leaves the
    // triggered action no open popup.
    QTimer::singleShot(0, [action] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        menu->close();
        for (QAction* entry : menu->actions())
            if (entry->text() == action)
                entry->trigger();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, {10, 10}, keyword_box()->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(keyword_box(), &event);
}

void CollectingWindow::clear() {
    control<QPushButton>("按钮2")->click();
    QApplication::processEvents();
}
