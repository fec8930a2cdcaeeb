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
// as the role `scout` (password `scout-secret`), owner of the databases made for them.
class PostgresServer {
public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // False, with the reason in error(), when the server did not come up.
    bool start();
    // A fast shutdown: open connections are ended.
    void stop();
    bool running() const;
    const QString& error() const { return error_; }

    // A new empty database owned by `scout`; its name.
    QString new_database();
    // The connection string for `scout` over the socket (trusted), or over loopback (with a password).
    QString conninfo(const QString& database) const;
    QString loopback_conninfo(const QString& database) const;
    // Runs the SQL as the superuser through psql; the rows, one per line, columns separated by `|`. Failures are
    // GoogleTest failures.
    QStringList sql(const QString& database, const QString& statement) const;
    // What the server logged: for a test that failed.
    QString log() const;

    QString folder() const { return folder_.path(); }
    int port() const { return port_; }

private:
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
