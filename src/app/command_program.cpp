#include "app/command_program.h"

#include "app/app_settings.h"
#include "app/command_line.h"
#include "app/console.h"
#include "store/data_folder.h"
#include "store/history_store.h"

#include <QCoreApplication>

#include <cstdio>

namespace app {

namespace {

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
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
    // Qt Core alone: no platform plugin is loaded, so no display is needed, whatever QT_QPA_PLATFORM says.
    QCoreApplication application(argc, argv);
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
