#pragma once

#include <QString>

#include <optional>
#include <utility>
#include <variant>

namespace history {

// Why the history file cannot be used; the history is off for the rest of the run after any of them.
struct Failure {
    enum class Kind {
        cannot_open,   // no data folder, the folder cannot be made, SQLite cannot open or write the file; a server
                       // that refuses (password, TLS, database, permission)
        busy,          // held by another program past the busy timeout
        corrupt,       // not a database, or a damaged one
        newer_version, // written by a newer version of this program: left untouched
        server_away,   // a team's server that does not answer now
        unfit_record,  // a team's server that cannot take what was sent: a keyword too long for its index, a
                       // character its encoding lacks
    };

    Kind kind;
    QString path;   // the file, or the server's name
    QString reason; // what went wrong, to follow the file's or the server's name
    bool on_server = false;

    // The file or the server, as messages name it.
    QString where() const;
    // The message to show: it names the file and the reason, and says that the searches go on.
    QString message() const;
};

// The rows a read gives, or why there are none: an empty result always means an empty history.
template <typename Rows> class ReadResult {
public:
    ReadResult(Rows rows) : rows_or_failure_(std::move(rows)) {}
    ReadResult(Failure failure) : rows_or_failure_(std::move(failure)) {}

    bool ok() const { return std::holds_alternative<Rows>(rows_or_failure_); }
    const Rows& rows() const& { return std::get<Rows>(rows_or_failure_); }
    Rows&& rows() && { return std::get<Rows>(std::move(rows_or_failure_)); }
    const Failure& failure() const { return std::get<Failure>(rows_or_failure_); }

private:
    std::variant<Rows, Failure> rows_or_failure_;
};

// What a write gives: true when it was written whole; else the failure that undid it, or that the mining run it
// belonged to was replaced by another instance's.
class WriteResult {
public:
    WriteResult() = default;
    WriteResult(Failure failure) : failure_(std::move(failure)) {}
    // Not a failure of the file: the store stays open and the history on.
    static WriteResult run_replaced() {
        WriteResult replaced;
        replaced.run_replaced_ = true;
        return replaced;
    }

    explicit operator bool() const { return !failure_ && !run_replaced_; }
    const Failure& failure() const { return *failure_; }
    bool was_run_replaced() const { return run_replaced_; }

private:
    std::optional<Failure> failure_;
    bool run_replaced_ = false;
};

} // namespace history
