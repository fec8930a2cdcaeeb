#include "app/command_program.h"

#include "app/app_settings.h"
#include "app/command_line.h"
#include "app/console.h"
#include "store/data_folder.h"
#include "store/history_store.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <memory>

namespace app {

namespace {

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// Whether the arguments ask --compare for a PNG, whose texts need fonts and so a QGuiApplication. Read from the raw
// arguments, before there is an application to decode them: the options and the suffix are ASCII in any encoding.
bool draws_png(int argc, char** argv) {
    bool compare = false, png = false;
    for (int i = 1; i < argc; ++i) {
        compare = compare || std::strcmp(argv[i], "--compare") == 0;
        if (std::strcmp(argv[i], "--out") == 0 && i + 1 < argc)
            png = QByteArray(argv[i + 1]).toLower().endsWith(".png");
    }
    return compare && png;
}

std::unique_ptr<QCoreApplication> command_application(int& argc, char** argv) {
    if (!draws_png(argc, argv))
        return std::make_unique<QCoreApplication>(argc, argv);
#ifndef Q_OS_WIN
    // Fonts without a display, whatever QT_QPA_PLATFORM says; Windows draws them with no one logged in as it is.
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

CommandEnvironment built_in_environment() {
    return {built_in_settings().keyword_service_host,
            history::default_database_path,
            saved_history_choice,
            [] { return QDateTime::currentDateTimeUtc(); },
            stdout,
            stderr,
            set_interrupt_handler};
}

int run_command_line(int argc, char** argv, const std::function<CommandEnvironment()>& environment) {
    attach_to_console();
    watch_interrupts(exit_interrupted);
    // Qt Core alone: no platform plugin is loaded, so no display is needed, whatever QT_QPA_PLATFORM says; a PNG of
    // --compare alone loads the offscreen one.
    const std::unique_ptr<QCoreApplication> application = command_application(argc, argv);
    // The window's name, whatever the file is called: the history lives in a folder named after it.
    QCoreApplication::setApplicationName(QStringLiteral("keyword_scout"));
    history::data_folder();
    const ParsedCommandLine parsed = parse_command_line(QCoreApplication::arguments().mid(1));
    if (!parsed.command) {
        print(stderr,
              QStringLiteral("keyword_scout：%1。\n请运行 keyword_scout --help 查看用法。\n").arg(parsed.error));
        return exit_bad_arguments;
    }
    switch (parsed.command->mode) {
    case CommandLine::Mode::help:
        print(stdout, usage_text());
        return exit_done;
    case CommandLine::Mode::version:
        print(stdout, QStringLiteral("keyword_scout " KEYWORD_SCOUT_VERSION "\n"));
        return exit_done;
    default:
        return run_command(*parsed.command, environment());
    }
}

} // namespace app
