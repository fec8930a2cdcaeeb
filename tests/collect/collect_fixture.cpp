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
        if (chosen)
            chosen->trigger();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, widget->mapToGlobal(position));
    QApplication::sendEvent(widget, &event);
    return texts;
}

QByteArray file_bytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray fixture_bytes(const char* name) {
    return file_bytes(QStringLiteral(FIXTURE_DIR "/") + QString::fromUtf8(name));
}

CollectTest::CollectTest() {
    service.reply_with_an_opportunity();
}

QByteArray CollectTest::clipboard_bytes() const {
    return QApplication::clipboard()->text().toUtf8();
}
