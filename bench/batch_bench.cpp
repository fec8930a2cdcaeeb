#include "app/main_window.h"
#include "collect/batch_dialog.h"
#include "local_server.h"
#include "publisher/qq_contact.h"
#include "standin_routes.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>

#include <benchmark/benchmark.h>

// A batch of 100 keywords from the batch dialog, pause 0, beside the same 100 keywords searched one by one from
// 按钮1: both against the stand-in in this process, in the same window.
namespace {

constexpr int keyword_count = 100;

QStringList bench_keywords() {
    QStringList keywords;
    for (int i = 1; i <= keyword_count; ++i)
        keywords.append(QStringLiteral("关键字%1").arg(i));
    return keywords;
}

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

class CollectingWindow {
public:
    CollectingWindow() {
        app::AppSettings settings;
        settings.keyword_service_host = standin_host();
        app::MainWindow::Hooks hooks;
        hooks.show_message = [](const QString&) {};
        window_ = std::make_unique<app::MainWindow>(settings, qq_contact_, std::move(hooks));
        window_->show();
        QApplication::processEvents();
    }

    QLineEdit* keyword_box() const { return control<QLineEdit>(window_.get(), "编辑框1"); }
    QPushButton* search_button() const { return control<QPushButton>(window_.get(), "按钮1"); }
    int rows() const { return control<QTableWidget>(window_.get(), "超级列表框1")->rowCount(); }

    // Through 编辑框1's context menu, as a user opens it.
    collect::BatchDialog* open_batch_dialog() {
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            menu->close();
            menu->actions().constLast()->trigger();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, {10, 10}, keyword_box()->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(keyword_box(), &event);
        return window_->findChild<collect::BatchDialog*>();
    }

    void clear() {
        control<QPushButton>(window_.get(), "按钮2")->click();
        QApplication::processEvents();
    }

private:
    template <typename Control> Control* control(const QObject* parent, const char* name) const {
        return parent->findChild<Control*>(QString::fromUtf8(name));
    }

    publisher::QqContact qq_contact_{""};
    std::unique_ptr<app::MainWindow> window_;
};

void batch_of_100(benchmark::State& state) {
    CollectingWindow window;
    collect::BatchDialog* dialog = window.open_batch_dialog();
    dialog->findChild<QPlainTextEdit*>(QStringLiteral("keyword_lines"))->setPlainText(bench_keywords().join(u'\n'));
    dialog->findChild<QSpinBox*>(QStringLiteral("pause_seconds"))->setValue(0);
    auto* start = dialog->findChild<QPushButton*>(QStringLiteral("start"));
    for (auto _ : state) {
        start->click();
        while (dialog->batch().running())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.PauseTiming();
        if (window.rows() != keyword_count)
            state.SkipWithError("the batch did not add a row per keyword");
        window.clear();
        state.ResumeTiming();
    }
}

void single_searches_100(benchmark::State& state) {
    CollectingWindow window;
    QPushButton* search = window.search_button();
    const QStringList keywords = bench_keywords();
    for (auto _ : state) {
        for (const QString& keyword : keywords) {
            window.keyword_box()->setText(keyword);
            search->click();
            // Back in the event loop, as after a user's click: the window repaints its new row and lists, as it
            // does between the keywords of a batch.
            QCoreApplication::processEvents();
        }
        state.PauseTiming();
        if (window.rows() != keyword_count)
            state.SkipWithError("the searches did not add a row per keyword");
        window.clear();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(batch_of_100)->Unit(benchmark::kMillisecond);
BENCHMARK(single_searches_100)->Unit(benchmark::kMillisecond);
