/*
 * Runs a private PostgreSQL server for the tests, with its data, socket and log in one folder.
 * test_server() starts a shared one on first use, and GoogleTest's global tear-down ends it.
 * start() makes the data once, launches postgres through setpriv and polls until it answers; after
 * a stop() it goes on with the same data and port. Databases, roles and statements then go through
 * psql as the superuser or a named role. Signals can halt the postmaster alone or its children
 * too.
 */
#include "postgres_server.h"

#include "patience.h"

#include <QDir>
#include <QElapsedTimer>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QString binaries = QStringLiteral("/usr/lib/postgresql/15/bin/");

// A loopback port nobody listens on now; the server takes it a moment later.
int free_port() {
    // The port stays 0 in the zeroed address, so bind picks a free one and getsockname tells
    // which. The result is 0 when either call fails.
    const int handle = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(handle, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(handle);
    return port;
}

// Under root: nobody's ids, which initdb and postgres accept.
const passwd* server_user() {
    // Null means that no change of user is needed. The record belongs to the C library and a later
    // lookup may overwrite it, so callers read it at once.
    return geteuid() == 0 ? getpwnam("nobody") : nullptr;
}

// setpriv's arguments that run a program as the server's user and, when `tied`, end it with the test program.
QStringList as_server_user(bool tied) {
    // setpriv refuses a new group id without a word on the supplementary groups, hence
    // --clear-groups, which also drops root's.
    QStringList arguments;
    if (const passwd* user = server_user())
        arguments << QStringLiteral("--reuid=%1").arg(user->pw_uid) << QStringLiteral("--regid=%1").arg(user->pw_gid)
                  << QStringLiteral("--clear-groups");
    // A test program that dies before it reaches stop() thus still has its server told to shut
    // down.
    if (tied)
        arguments << QStringLiteral("--pdeathsig") << QStringLiteral("TERM");
    return arguments;
}

class ServerStopper : public testing::Environment {
public:
    void TearDown() override;
};

std::unique_ptr<PostgresServer>& the_server() {
    static std::unique_ptr<PostgresServer> server;
    return server;
}

// Stops the server while main is still running, not among the static objects at exit. When no test
// asked for a server the pointer is null and nothing happens.
void ServerStopper::TearDown() {
    the_server().reset();
}

// Global environments must be registered before RUN_ALL_TESTS, which initialising this variable
// does. GoogleTest owns the object and deletes it.
const testing::Environment* const stopper = testing::AddGlobalTestEnvironment(new ServerStopper);

} // namespace

// A server that failed to start is kept, so the failure is reported once. One that a test has
// stopped is not restarted here: that test must call start() again.
PostgresServer& test_server() {
    std::unique_ptr<PostgresServer>& server = the_server();
    if (!server) {
        server = std::make_unique<PostgresServer>();
        if (!server->start())
            ADD_FAILURE() << "the test server did not start: " << server->error().toStdString();
    }
    return *server;
}

// The data gets a subfolder because initdb wants an empty one, while the folder itself also holds
// the socket and the log.
PostgresServer::PostgresServer() : data_folder_(folder_.filePath(QStringLiteral("data"))) {}

PostgresServer::~PostgresServer() {
    stop();
}

// True only for a normal exit with code 0 within the patience. Merged channels put the program's
// error text into `output` as well. The working directory is one the server's user may enter.
bool PostgresServer::run_as_server_user(const QString& program, const QStringList& arguments, QString* output) const {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(folder_.path());
    process.start(QStringLiteral("setpriv"), as_server_user(false) << binaries + program << arguments);
    const bool finished = process.waitForFinished(patience_ms);
    if (output)
        *output = QString::fromLocal8Bit(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool PostgresServer::initialise() {
    // The comma operator yields false after the assignment, so each such return stores the message
    // and fails in one statement.
    if (!folder_.isValid())
        return error_ = QStringLiteral("no temporary folder"), false;
    // A temporary folder is open to its owner only, so it must change hands before initdb runs as
    // another user.
    if (const passwd* user = server_user())
        if (chown(QFile::encodeName(folder_.path()).constData(), user->pw_uid, user->pw_gid) != 0)
            return error_ = QStringLiteral("cannot hand the folder to nobody"), false;
    // Chosen once and kept, so connection strings stay valid over a restart.
    port_ = free_port();
    QString output;
    // -N: a test server's files need not survive a power cut.
    if (!run_as_server_user(QStringLiteral("initdb"),
                            {QStringLiteral("-D"), data_folder_, QStringLiteral("-U"), QStringLiteral("postgres"),
                             QStringLiteral("--auth-local=trust"), QStringLiteral("--auth-host=scram-sha-256"),
                             QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--locale=C.UTF-8"),
                             QStringLiteral("-N")},
                            &output))
        return error_ = QStringLiteral("initdb failed: ") + output, false;
    initialised_ = true;
    return true;
}

bool PostgresServer::start() {
    if (running())
        return true;
    // Read before initialise() sets the flag; it decides at the end whether the role is still to
    // be created.
    const bool first = !initialised_;
    if (first && !initialise())
        return false;
    postgres_ = std::make_unique<QProcess>();
    // Both channels append to one file, so neither overwrites the other and a restart keeps the
    // earlier text for log().
    postgres_->setStandardOutputFile(folder_.filePath(QStringLiteral("server.log")), QIODevice::Append);
    postgres_->setStandardErrorFile(folder_.filePath(QStringLiteral("server.log")), QIODevice::Append);
    postgres_->start(QStringLiteral("setpriv"), as_server_user(true)
                                                    << binaries + QStringLiteral("postgres") << QStringLiteral("-D")
                                                    << data_folder_ << QStringLiteral("-p") << QString::number(port_)
                                                    << QStringLiteral("-k") << folder_.path() << QStringLiteral("-c")
                                                    << QStringLiteral("listen_addresses=127.0.0.1")
                                                    << QStringLiteral("-c") << QStringLiteral("fsync=off"));
    if (!postgres_->waitForStarted(patience_ms))
        return error_ = QStringLiteral("postgres did not start"), false;
    // A started process does not yet accept connections, so pg_isready is asked every 20 ms. The
    // loop gives up early when postgres has ended, and the log then goes into the error.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QProcess ready;
        ready.start(
            binaries + QStringLiteral("pg_isready"),
            {QStringLiteral("-q"), QStringLiteral("-h"), folder_.path(), QStringLiteral("-p"), QString::number(port_)});
        if (ready.waitForFinished(patience_ms) && ready.exitStatus() == QProcess::NormalExit && ready.exitCode() == 0)
            break;
        if (postgres_->state() == QProcess::NotRunning || waited.elapsed() > patience_ms)
            return error_ = QStringLiteral("postgres is not ready: ") + log(), false;
        QThread::msleep(20);
    }
    // Roles are kept in the data folder and outlast a restart, where creating this one again would
    // fail.
    if (first)
        sql(QStringLiteral("postgres"), QStringLiteral("CREATE ROLE scout LOGIN PASSWORD 'scout-secret'"));
    return true;
}

// setpriv runs postgres in its own process: the child is the postmaster.
void PostgresServer::hold_new_connections() {
    // Only the postmaster halts. Open sessions go on in their own processes, while a new client
    // waits, since nobody forks a process for it.
    if (running())
        ::kill(pid_t(postgres_->processId()), SIGSTOP);
}

void PostgresServer::let_connections_in() {
    if (running())
        ::kill(pid_t(postgres_->processId()), SIGCONT);
}

void PostgresServer::stop() {
    if (!running())
        return;
    // A halted postmaster could not act on pg_ctl's request. This wakes the postmaster alone, so
    // after freeze() call thaw() before stop().
    let_connections_in();
    // A fast stop ends open sessions instead of waiting for their clients to leave.
    run_as_server_user(QStringLiteral("pg_ctl"), {QStringLiteral("stop"), QStringLiteral("-D"), data_folder_,
                                                  QStringLiteral("-m"), QStringLiteral("fast"), QStringLiteral("-w")});
    if (!postgres_->waitForFinished(patience_ms))
        postgres_->kill();
    // Collects the process after a kill; it returns at once when the process has already ended.
    postgres_->waitForFinished(patience_ms);
    postgres_.reset();
}

bool PostgresServer::running() const {
    return postgres_ && postgres_->state() == QProcess::Running;
}

void PostgresServer::freeze() {
    // Open sessions fall silent too, yet their connections stay open, so a client sees no answer
    // rather than a closed connection.
    signal_every_process(SIGSTOP);
}

void PostgresServer::thaw() {
    signal_every_process(SIGCONT);
}

// The postmaster (setpriv became it) and its children, found by their parent in /proc.
void PostgresServer::signal_every_process(int signal) const {
    if (!running())
        return;
    const pid_t postmaster = pid_t(postgres_->processId());
    QDir processes(QStringLiteral("/proc"));
    for (const QString& entry : processes.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool is_number = false;
        const pid_t process = pid_t(entry.toInt(&is_number));
        QFile stat(processes.filePath(entry + QStringLiteral("/stat")));
        // Skips entries that are not processes, and processes that ended since the listing.
        if (!is_number || !stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid …": the name may hold spaces, so the fields are read after its parenthesis.
        const QByteArray line = stat.readAll();
        // For "812 (postgres) S 640 …" the part kept is "S 640 …", so field 1 is the parent, 640.
        // An empty line gives a single field and is passed over.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && pid_t(fields[1].toInt()) == postmaster)
            kill(process, signal);
    }
    // The postmaster's own parent is the test program, so the loop has not signalled it.
    kill(postmaster, signal);
}

QString PostgresServer::new_database() {
    // The counter is shared with new_team(), so a number is used once: history_1, then team_2.
    const QString name = QStringLiteral("history_%1").arg(++databases_made_);
    sql(QStringLiteral("postgres"), QStringLiteral("CREATE DATABASE %1 OWNER scout").arg(name));
    return name;
}

PostgresServer::Team PostgresServer::new_team(TeamSetup setup) {
    const QString name = QStringLiteral("team_%1").arg(++databases_made_);
    // Roles belong to the whole server, not to one database, so each carries the team's name, as
    // in team_2_lead.
    const Team team{name, name + QStringLiteral("_owner"), name + QStringLiteral("_lead"),
                    name + QStringLiteral("_zhao"), name + QStringLiteral("_qian")};
    const QString members = name + QStringLiteral("_members");
    const QString postgres = QStringLiteral("postgres");
    sql(postgres, QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(team.owner));
    sql(postgres, QStringLiteral("CREATE DATABASE %1 OWNER %2").arg(team.database, team.owner));
    sql(postgres, QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE %2").arg(team.lead, team.owner));
    // Without a role of their own the two members join the owner's role and have the same rights
    // as the lead.
    const QString members_role = setup == TeamSetup::members_apart ? members : team.owner;
    if (setup == TeamSetup::members_apart) {
        sql(postgres, QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(members));
        // A new database lets everyone connect by default. After this only the owner's side and
        // the members role can, besides superusers.
        sql(postgres, QStringLiteral("REVOKE CONNECT, TEMPORARY ON DATABASE %1 FROM PUBLIC").arg(team.database));
        sql(postgres, QStringLiteral("GRANT CONNECT ON DATABASE %1 TO %2").arg(team.database, members));
    }
    for (const QString& member : {team.zhao, team.qian})
        sql(postgres, QStringLiteral("CREATE ROLE %1 LOGIN IN ROLE %2").arg(member, members_role));
    return team;
}

QString PostgresServer::conninfo(const QString& database) const {
    return conninfo(database, QStringLiteral("scout"));
}

QString PostgresServer::conninfo(const QString& database, const QString& role) const {
    // libpq takes a host that begins with a slash as the socket's folder; the port is part of the
    // socket's file name.
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4").arg(folder_.path()).arg(port_).arg(database, role);
}

QString PostgresServer::loopback_conninfo(const QString& database) const {
    // Goes over TCP, where a password is asked for; the string holds none, so the caller must
    // supply it.
    return QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=scout").arg(port_).arg(database);
}

PostgresServer::Answer PostgresServer::sql_as(const QString& role, const QString& database,
                                              const QString& statement) const {
    QProcess psql;
    // -X ignores the user's psqlrc, -A and -t leave bare rows, and -w fails instead of prompting,
    // which would hang the test.
    psql.start(binaries + QStringLiteral("psql"),
               {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-A"), QStringLiteral("-t"),
                QStringLiteral("-w"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"), QStringLiteral("-h"),
                folder_.path(), QStringLiteral("-p"), QString::number(port_), QStringLiteral("-U"), role,
                QStringLiteral("-d"), database, QStringLiteral("-c"), statement});
    const bool finished = psql.waitForFinished(patience_ms);
    Answer answer;
    answer.done = finished && psql.exitStatus() == QProcess::NormalExit && psql.exitCode() == 0;
    // One string for each line, columns joined by "|": "1|a" and "2|b" for two rows. A row that
    // prints as an empty line is dropped.
    answer.rows = QString::fromUtf8(psql.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    answer.said = QString::fromUtf8(psql.readAllStandardError());
    return answer;
}

QStringList PostgresServer::sql(const QString& database, const QString& statement) const {
    const Answer answer = sql_as(QStringLiteral("postgres"), database, statement);
    // A failed statement marks the test as failed but does not end it; the caller still gets the
    // rows that came.
    EXPECT_TRUE(answer.done) << statement.toStdString() << ": " << answer.said.toStdString();
    return answer.rows;
}

QString PostgresServer::log() const {
    QFile file(folder_.filePath(QStringLiteral("server.log")));
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()) : QString();
}
