// The README's picture of 批量采集: the real window against the stand-in in this process, the batch dialog opened
// from the keyword box's menu, a batch of a few keywords run, the dialog saved as PNG. Run it under Xvfb
// (QT_QPA_PLATFORM=xcb) for the desktop's look: batch_screenshot <file.png>
#include "collect/batch_dialog.h"
#include "collecting_window.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: batch_screenshot <file.png>\n", stderr);
        return 2;
    }
    QApplication application(argc, argv);
    CollectingWindow window;
    auto* dialog = window.open_dialog<collect::BatchDialog>(QStringLiteral("批量采集…"));
    dialog->findChild<QPlainTextEdit*>(QStringLiteral("keyword_lines"))
        ->setPlainText(QStringLiteral("创业\n加盟\n网店\n开店\n奶茶店加盟\n小本创业\n开店内幕"));
    dialog->findChild<QSpinBox*>(QStringLiteral("pause_seconds"))->setValue(0);
    dialog->findChild<QPushButton*>(QStringLiteral("start"))->click();
    bool saved = false;
    QObject::connect(&dialog->batch(), &collect::KeywordBatch::finished, dialog, [&] {
        // Once the last rows and counts have been laid out and drawn.
        QTimer::singleShot(500, dialog, [&] {
            saved = dialog->grab().save(QString::fromLocal8Bit(argv[1]));
            application.quit();
        });
    });
    application.exec();
    return saved ? 0 : 1;
}
