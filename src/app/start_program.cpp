/*
 * Brings the program up: Qt application, translations, data folder, settings, the global contact
 * object and the main window, in that order, and then runs the event loop. Destroying the main
 * window ends the process through a hook, so the code after exec() and the exit hook are reached
 * only if the loop returns by itself.
 */
#include "app/start_program.h"

#include "app/app_settings.h"
#include "app/chinese_translations.h"
#include "app/console.h"
#include "app/main_window.h"
#include "app/terminate_process.h"
#include "publisher/latest_software.h"
#include "publisher/qq_contact.h"
#include "store/data_folder.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

namespace app {

namespace {

publisher::QqContact* global_qq_contact = nullptr;

} // namespace

// Valid only between its creation in start_program() and release_globals(); outside that span the
// pointer is null.
const publisher::QqContact& qq_contact() {
    return *global_qq_contact;
}

void release_globals() {
    delete global_qq_contact;
    global_qq_contact = nullptr;
}

int start_program() {
    // The program takes nothing from its command line.
    int argc = 1;
    // A writable array, since argv takes char*. It and argc have to outlive the QApplication,
    // which keeps referring to them.
    char program_name[] = "keyword_scout";
    char* argv[] = {program_name, nullptr};
    QApplication application(argc, argv);
    install_chinese_translations(application);
    // Before any part of the program opens what it keeps there.
    history::data_folder();

    const AppSettings settings = built_in_settings();
    global_qq_contact = new publisher::QqContact(settings.publisher.qq_service_url);
    std::atexit(release_globals);

    MainWindow* window = nullptr;
    MainWindow::Hooks hooks;
    // Captures the pointer by reference because the window does not exist yet: the hooks are an
    // argument of its constructor.
    hooks.first_activation = [&window, &settings] {
        publisher::start_latest_software_task(window->header_controls(), settings.publisher, qq_contact());
    };
    hooks.about_to_be_destroyed = [] { terminate_process(current_process_id(), true); };
    window = new MainWindow(settings, qq_contact(), std::move(hooks));
    window->show();
    window->activateWindow();
    application.exec();
    return 0;
}

#ifdef _WIN32
int start_window_program() {
    if (start_window_program_beside())
        return 0;
    std::fputs(QStringLiteral("无法启动程序的窗口：本程序所在的文件夹里没有 keyword_scout.exe，或它无法运行。\n")
                   .toLocal8Bit()
                   .constData(),
               stderr);
    return 1;
}
#endif

} // namespace app
