// The README's picture of 需求图谱: the real window against the stand-in in this process, 挖掘长尾词 opened from the
// keyword box's menu, a run of three levels mined, 需求图谱… opened, a root chosen in the 词根 panel to highlight its
// keywords, and the graph's dialog saved as PNG once laid out. Run it under Xvfb (QT_QPA_PLATFORM=xcb) for the
// desktop's look: graph_screenshot <file.png>
#include "collect/keyword_graph_dialog.h"
#include "collect/mining_dialog.h"
#include "collect/roots_panel.h"
#include "collecting_window.h"
#include "word_book/word_book.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: graph_screenshot <file.png>\n", stderr);
        return 2;
    }
    QApplication application(argc, argv);
    CollectingWindow window;
    auto* dialog = window.open_dialog<collect::MiningDialog>(QStringLiteral("挖掘长尾词…"));
    dialog->findChild<QPlainTextEdit*>(QStringLiteral("seeds"))->setPlainText(QStringLiteral("创业\n加盟"));
    dialog->findChild<QSpinBox*>(QStringLiteral("depth"))->setValue(3);
    dialog->findChild<QSpinBox*>(QStringLiteral("pause_seconds"))->setValue(0);
    dialog->findChild<QPushButton*>(QStringLiteral("start"))->click();
    bool saved = false;
    QObject::connect(&dialog->runner(), &collect::MiningRunner::finished, dialog, [&] {
        auto* panel = dialog->findChild<collect::RootsPanel*>();
        panel->word_book().wait_until_loaded();
        panel->catch_up();
        dialog->findChild<QPushButton*>(QStringLiteral("keyword_graph"))->click();
        auto* graph = dialog->findChild<collect::KeywordGraphDialog*>();
        QObject::connect(graph, &collect::KeywordGraphDialog::graph_shown, graph, [&, graph, panel] {
            panel->choose_roots(panel->top_roots(1));
            graph->resize(1100, 820);
            // Once the dialog has been laid out and drawn at its size.
            QTimer::singleShot(800, graph, [&, graph] {
                saved = graph->grab().save(QString::fromLocal8Bit(argv[1]));
                application.quit();
            });
        });
    });
    application.exec();
    return saved ? 0 : 1;
}
