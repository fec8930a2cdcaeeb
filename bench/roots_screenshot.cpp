// The README's picture of the 词根 panel: the real window against the stand-in in this process, 挖掘长尾词 opened
// from the keyword box's menu, a run of two levels mined, groups suggested and a root chosen, the dialog saved as
// PNG. Run it under Xvfb (QT_QPA_PLATFORM=xcb) for the desktop's look: roots_screenshot <file.png>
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
        std::fputs("usage: roots_screenshot <file.png>\n", stderr);
        return 2;
    }
    QApplication application(argc, argv);
    CollectingWindow window;
    auto* dialog = window.open_dialog<collect::MiningDialog>(QStringLiteral("挖掘长尾词…"));
    dialog->findChild<QPlainTextEdit*>(QStringLiteral("seeds"))->setPlainText(QStringLiteral("创业\n加盟"));
    dialog->findChild<QSpinBox*>(QStringLiteral("depth"))->setValue(2);
    dialog->findChild<QSpinBox*>(QStringLiteral("pause_seconds"))->setValue(0);
    dialog->findChild<QPushButton*>(QStringLiteral("start"))->click();
    bool saved = false;
    QObject::connect(&dialog->runner(), &collect::MiningRunner::finished, dialog, [&] {
        auto* panel = dialog->findChild<collect::RootsPanel*>();
        panel->word_book().wait_until_loaded();
        panel->catch_up();
        panel->findChild<QPushButton*>(QStringLiteral("suggest_groups"))->click();
        panel->choose_roots(panel->top_roots(1));
        // Once the marked rows have been laid out and drawn.
        QTimer::singleShot(800, dialog, [&] {
            saved = dialog->grab().save(QString::fromLocal8Bit(argv[1]));
            application.quit();
        });
    });
    application.exec();
    return saved ? 0 : 1;
}
