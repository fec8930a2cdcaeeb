/*
 * Keeps the choice of the history's place in the user's settings and turns that choice into a
 * location the history can open. The password is never stored; it comes in as an argument of
 * location_of().
 */
#include "app/history_choice.h"

#include <QSettings>

namespace app {

namespace {

QSettings settings() {
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("keyword_scout"),
                     QStringLiteral("keyword_scout"));
}

} // namespace

HistoryChoice saved_history_choice() {
    // Without a saved value, or with one other than "server", on_server is false, so a first run
    // uses the file.
    const QSettings kept = settings();
    return {kept.value(QStringLiteral("history/where")).toString() == QStringLiteral("server"),
            kept.value(QStringLiteral("history/server")).toString(),
            kept.value(QStringLiteral("history/user_name")).toString(),
            kept.value(QStringLiteral("history/machine_name")).toString()};
}

void keep_history_choice(const HistoryChoice& choice) {
    QSettings kept = settings();
    kept.setValue(QStringLiteral("history/where"),
                  choice.on_server ? QStringLiteral("server") : QStringLiteral("file"));
    // Written for the file too, so the server's details survive a switch to the file and back.
    kept.setValue(QStringLiteral("history/server"), choice.conninfo);
    kept.setValue(QStringLiteral("history/user_name"), choice.user_name);
    kept.setValue(QStringLiteral("history/machine_name"), choice.machine_name);
}

history::HistoryLocation location_of(const HistoryChoice& choice, const QString& file, const QString& password) {
    if (!choice.on_server)
        return file;
    // The defaults come first; a name replaces its default only if something is left after
    // trimming, so "  " keeps it.
    history::Server server = history::server_for_this_person(choice.conninfo);
    if (!choice.user_name.trimmed().isEmpty())
        server.user_name = choice.user_name.trimmed();
    if (!choice.machine_name.trimmed().isEmpty())
        server.machine_name = choice.machine_name.trimmed();
    server.password = password;
    return server;
}

} // namespace app
