#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A PostgreSQL 15 server of the test program's own (Linux only): initdb in a temporary folder, serving on a Unix
// socket in that folder and on 127.0.0.1 only. initdb refuses root, so under root (as in CI) the server runs as
// `nobody` with the folder handed to that user. It is started at the first use and stopped after the last test;
// should the test program die first, the server is told to end with it.
//
// Connections over the socket are trusted; over loopback they need a password (scram-sha-256). The tests connect
// as the role `scout` (password `scout-secret`), owner of the databases made for them, or as the roles of a team.
class PostgresServer {
public:
    // A database of its own for a team of real roles, each of its own name: `owner` (no login) owns the database;
    // `lead` logs in as a member of it, the team's owner; `zhao` and `qian` log in as its members.
    struct Team {
        QString database;
        QString owner;
        QString lead;
        QString zhao;
        QString qian;
    };
    enum class TeamSetup {
        // As the README's administrator lines say: the members in a role of their own, the only one besides the
        // owner that may connect.
        members_apart,
        // As they said before: every login a member of the owner's role.
        members_in_owner_role,
    };
    // What psql said to a statement run as one of the team.
    struct Answer {
        bool done = false;
        QStringList rows;
        QString said; // the server's error, when not done
    };

    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // False, with the reason in error(), when the server did not come up.
    bool start();
    // A fast shutdown: open connections are ended.
    void stop();
    bool running() const;
    // Holds the server's postmaster still: connections made go on being served, a new one waits (up to its connect
    // timeout) until let_connections_in(), or stop().
    void hold_new_connections();
    void let_connections_in();
    // Stops every process of the server (SIGSTOP), as a machine that hangs does: connections stay open, new ones
    // wait in the listening queue, and nothing answers; thaw() lets them go on (SIGCONT).
    void freeze();
    void thaw();
    const QString& error() const { return error_; }

    // A new empty database owned by `scout`; its name.
    QString new_database();
    Team new_team(TeamSetup setup = TeamSetup::members_apart);
    // The connection string for `scout` over the socket (trusted), or over loopback (with a password).
    QString conninfo(const QString& database) const;
    QString loopback_conninfo(const QString& database) const;
    // The connection string for `role` over the socket (trusted).
    QString conninfo(const QString& database, const QString& role) const;
    // Runs the SQL as the superuser through psql; the rows, one per line, columns separated by `|`. Failures are
    // GoogleTest failures.
    QStringList sql(const QString& database, const QString& statement) const;
    // Runs the SQL as `role` through psql, as a person would by hand; a refusal is an answer, not a failure.
    Answer sql_as(const QString& role, const QString& database, const QString& statement) const;
    // What the server logged: for a test that failed.
    QString log() const;

    QString folder() const { return folder_.path(); }
    int port() const { return port_; }

private:
    void signal_every_process(int signal) const;
    bool run_as_server_user(const QString& program, const QStringList& arguments, QString* output = nullptr) const;
    bool initialise();

    QTemporaryDir folder_;
    QString data_folder_;
    QString error_;
    int port_ = 0;
    bool initialised_ = false;
    int databases_made_ = 0;
    std::unique_ptr<QProcess> postgres_;
};

// The test program's server, started at the first call; a GoogleTest failure when it cannot start.
PostgresServer& test_server();
