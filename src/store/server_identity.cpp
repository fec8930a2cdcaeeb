/*
 * Works out which server, database and user a connection string stands for, without connecting.
 * server_identity collects the string's own keys, fills the empty ones from a service file
 * section, and then falls back to environment variables and defaults. ServerIdentity::key() turns
 * the result into the text that the names of local files are derived from.
 */
#include "store/server_identity.h"

#include "store/team_server.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>

#include <optional>

namespace history {

namespace {

using Options = QMap<QString, QString>;

const QString identity_keys[] = {QStringLiteral("host"), QStringLiteral("hostaddr"), QStringLiteral("port"),
                                 QStringLiteral("dbname"), QStringLiteral("user")};

// Debian's libpq looks for the system's service file in its own configuration folder.
QString system_config_folder() {
    const QString given = qEnvironmentVariable("PGSYSCONFDIR");
#ifdef Q_OS_WIN
    return given;
#else
    return given.isEmpty() ? QStringLiteral("/etc/postgresql-common") : given;
#endif
}

QString user_service_file() {
    const QString given = qEnvironmentVariable("PGSERVICEFILE");
    if (!given.isEmpty())
        return given;
#ifdef Q_OS_WIN
    const QString appdata = qEnvironmentVariable("APPDATA");
    return appdata.isEmpty() ? QString() : QDir(appdata).filePath(QStringLiteral("postgresql/.pg_service.conf"));
#else
    return QDir::home().filePath(QStringLiteral(".pg_service.conf"));
#endif
}

// The keys of the service's section in the file (`[name]`, then `key=value` lines, `#` comments); nothing when the
// file cannot be read or has no such section.
std::optional<Options> service_section(const QString& path, const QString& service) {
    // An empty path, as when APPDATA is unset on Windows, counts as a file that cannot be read.
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    std::optional<Options> section;
    bool inside = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            // The next header ends the section, so of two sections with the same name only the
            // first is read.
            if (inside)
                break;
            // For `[team]`, six characters long, mid(1, 4) gives `team`. The comparison is exact:
            // case counts, and so do spaces inside the brackets.
            inside = line.endsWith(u']') && line.mid(1, line.size() - 2) == service;
            if (inside)
                section.emplace();
            continue;
        }
        // Split at the first `=`, so a value may itself contain one; a line without a key before
        // it is skipped.
        const qsizetype equals = line.indexOf(u'=');
        if (inside && equals > 0)
            section->insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    return section;
}

QString default_host() {
#if defined(Q_OS_WIN)
    return QStringLiteral("localhost");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("/var/run/postgresql");
#else
    return QStringLiteral("/tmp");
#endif
}

} // namespace

QString ServerIdentity::key() const {
    // The four-argument arg() replaces all places in one pass, so a `%2` inside a host name stays
    // as it is. Queue file names are digests of this text: a changed label or order would make the
    // program look for another file and miss the records waiting in the old one.
    QString said = QStringLiteral("host=%1\nport=%2\ndbname=%3\nuser=%4").arg(host, port, dbname, user);
    if (!unknown_service.isEmpty())
        said += QStringLiteral("\nservice=") + unknown_service;
    return said;
}

// libpq takes a key given twice as the last, and an empty value as none.
ServerIdentity server_identity(const QString& conninfo) {
    Options options;
    // A string that conninfo_pairs cannot split counts as one without keys, and the identity then
    // comes from the environment and the defaults.
    for (const auto& [key, value] : conninfo_pairs(conninfo).value_or(std::vector<std::pair<QString, QString>>{}))
        options.insert(key, value);
    ServerIdentity identity;
    QString service = options.value(QStringLiteral("service"));
    if (service.isEmpty())
        service = qEnvironmentVariable("PGSERVICE");
    if (!service.isEmpty()) {
        // The two files are not merged: the system's is consulted only when the user's has no such
        // section.
        std::optional<Options> section = service_section(user_service_file(), service);
        if (!section)
            section =
                service_section(QDir(system_config_folder()).filePath(QStringLiteral("pg_service.conf")), service);
        if (!section)
            identity.unknown_service = service;
        // The string's own keys win over the section's. With `service=team port=6000` and a
        // section holding host=db1 and port=5433, the result is host db1 and port 6000.
        for (const QString& key : identity_keys)
            if (section && options.value(key).isEmpty())
                options.insert(key, section->value(key));
    }
    const auto resolved = [&options](const QString& key, const char* variable) {
        const QString given = options.value(key);
        return given.isEmpty() ? qEnvironmentVariable(variable) : given;
    };
    identity.host = resolved(QStringLiteral("host"), "PGHOST");
    if (identity.host.isEmpty())
        identity.host = resolved(QStringLiteral("hostaddr"), "PGHOSTADDR");
    if (identity.host.isEmpty())
        identity.host = default_host();
    identity.port = resolved(QStringLiteral("port"), "PGPORT");
    if (identity.port.isEmpty())
        identity.port = QStringLiteral("5432");
    identity.user = resolved(QStringLiteral("user"), "PGUSER");
    if (identity.user.isEmpty())
        identity.user = login_name();
    // Resolved after the user, whose name is the default: with neither given, a login called scout
    // gets the database scout.
    identity.dbname = resolved(QStringLiteral("dbname"), "PGDATABASE");
    if (identity.dbname.isEmpty())
        identity.dbname = identity.user;
    return identity;
}

} // namespace history
