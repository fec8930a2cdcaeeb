#include "show_message.h"

#include <QMessageBox>
#include <QPushButton>

void show_message(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("信息："), text);
    // A button of our own reads "确定" even where Qt's translations are missing, and carries no style icon.
    QPushButton* ok = box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    ok->setIcon(QIcon());
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
