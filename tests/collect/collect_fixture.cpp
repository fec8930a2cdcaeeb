#include "collect_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QMenu>
#include <QTimer>

bool wait_for(const std::function<bool()>& condition) {
    constexpr int time_limit_milliseconds = 60000;
    return QTest::qWaitFor(condition, time_limit_milliseconds);
}

std::string statistics_reply(const std::string& biznum, const std::string& totalnum) {
    return R"({"status":0,"data":{"word":"x","biznum":")" + biznum + R"(","totalnum":")" + totalnum + R"("}})";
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
    service.reply(KeywordServiceStub::statistics, statistics_reply("50", "100"));
    service.reply(KeywordServiceStub::similar, R"({"list":["创业项目","大学生创业","创业项目"]})");
    service.reply(KeywordServiceStub::exact, R"({"title":"精确","list":["创业加盟","网上创业"]})");
    service.reply(KeywordServiceStub::regions,
                  R"({"title":"地区","code":0,"num":30,"data":[["北京",812],["广东",640],["上海",533]]})");
}

QByteArray CollectTest::clipboard_bytes() const {
    return QApplication::clipboard()->text().toUtf8();
}
