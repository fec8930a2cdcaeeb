/*
 * Drives a search window from tests: waits on the event loop, works context menus and records what
 * the window reports through its hooks. The hooks capture the fixture and read its fields when
 * called, so a test may change an answer such as chosen_export_path, or set also_completed, long
 * after the window was built.
 */
#include "collect_fixture.h"

#include "patience.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QTimer>

bool wait_for(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, patience_ms);
}

// Works because the menu's loop blocks sendEvent() until the timer has run: `texts` is captured by
// reference and has to be alive then. With no popup open the result is empty.
QStringList use_context_menu(QWidget* widget, QPoint position, const QString& action_text) {
    QStringList texts;
    // The menu runs its own event loop; the timer fires inside it.
    QTimer::singleShot(0, widget, [&texts, action_text] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            texts.append(action->text());
            if (action->text() == action_text)
                chosen = action;
        }
        menu->close();
        // Triggered before the menu's loop can return to sendEvent(), so whatever the action does
        // directly is done when the caller gets the texts.
        if (chosen)
            chosen->trigger();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, widget->mapToGlobal(position));
    QApplication::sendEvent(widget, &event);
    return texts;
}

QByteArray fixture_bytes(const char* name) {
    return file_bytes(QStringLiteral(FIXTURE_DIR "/") + QString::fromUtf8(name));
}

SearchWindowTest::SearchWindowTest() {
    SearchWindow::Hooks hooks;
    hooks.show_message = [this](const QString& text) { messages.push_back(text); };
    hooks.choose_export_file = [this](const QString& proposed_path) {
        proposed_export_paths.push_back(proposed_path);
        return chosen_export_path;
    };
    hooks.choose_keyword_file = [this] { return chosen_keyword_file; };
    hooks.search_completed = [this](const search::Findings& found) {
        completed.push_back(found);
        if (also_completed)
            also_completed(found);
    };
    hooks.closing = [this] {
        if (closing)
            closing();
    };
    window = std::make_unique<SearchWindow>(service.host(), std::move(hooks));
}

CollectTest::CollectTest() {
    service.reply_with_an_opportunity();
}

QByteArray CollectTest::clipboard_bytes() const {
    return QApplication::clipboard()->text().toUtf8();
}
