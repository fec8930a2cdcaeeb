/*
 * Asks a yes-or-no question in a modal box over the active window and reports whether it was
 * accepted.
 */
#include "app/confirm.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace app {

bool confirm(const QString& question) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("确认："), question, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton* yes = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    QPushButton* no = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
    // Cancel is both the default and the escape button, so pressing Escape or closing the box
    // gives false.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

} // namespace app
