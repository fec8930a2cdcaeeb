// The realistic floor for launch time and memory: the minimal window plus what every real window of the program
// needs, one label of Chinese text in the window's face and libcurl linked.
#include "widgets/chinese_face.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <curl/curl.h>

int main() {
    int argc = 1;
    char program_name[] = "realistic_floor";
    char* argv[] = {program_name, nullptr};
    QApplication application(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window.setObjectName(QStringLiteral("MainWindow"));
    window.setFixedSize(959, 593);
    window.setWindowTitle(QStringLiteral("realistic"));
    // A reference keeps the linker from dropping the library, as the program's own calls do.
    QLabel label(QString::fromUtf8(curl_version()).isEmpty() ? QString() : QStringLiteral("关键字商机挖掘"), &window);
    label.setFont(widgets::chinese_face());
    label.move(20, 20);
    window.show();
    window.activateWindow();
    return application.exec();
}
