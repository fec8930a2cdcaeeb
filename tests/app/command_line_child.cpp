// The program's command line with a test's surroundings: the keyword service that the parent test runs on
// loopback (TEST_SERVICE_HOST) and, when TEST_NOW names a moment, a clock that stands still there. The history
// file is found as the program finds it, in the data folder of the environment (XDG_DATA_HOME).
#include "app/command_program.h"

#include <QDateTime>

int main(int argc, char** argv) {
    return app::run_command_line(argc, argv, [] {
        app::CommandEnvironment environment = app::built_in_environment();
        environment.service_host = qEnvironmentVariable("TEST_SERVICE_HOST").toStdString();
        if (qEnvironmentVariableIsSet("TEST_NOW")) {
            const QDateTime now = QDateTime::fromString(qEnvironmentVariable("TEST_NOW"), Qt::ISODate);
            environment.now = [now] { return now; };
        }
        return environment;
    });
}
