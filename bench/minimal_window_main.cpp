// The floor for launch time and memory: one plain QWidget with the main window's flags, size and object name,
// started the way the program starts.
#include <QApplication>
#include <QWidget>

int main() {
    int argc = 1;
    char program_name[] = "minimal_window";
    char* argv[] = {program_name, nullptr};
    QApplication application(argc, argv);
    QWidget window(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window.setObjectName(QStringLiteral("MainWindow"));
    window.setFixedSize(959, 593);
    window.setWindowTitle(QStringLiteral("minimal"));
    window.show();
    window.activateWindow();
    return application.exec();
}
