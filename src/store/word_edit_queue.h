#pragma once

#include "store/store_failure.h"
#include "values/word_edits.h"

#include <QSqlError>
#include <QString>

#include <optional>
#include <vector>

namespace history {

// An edit of the word lists bound for a team's server, as it waits for it.
struct QueuedEdit {
    qint64 position = 0; // in the queue: later edits have larger ones
    roots::WordEdit edit;
};

// The edits of the word lists that a team's server has not taken yet, in the order they were made, in a SQLite file
// of their own beside the server's queue, so that neither a server away nor a program closed loses them. Programs
// of the user that use the same server share the file. One connection, used on the thread that opened it.
class WordEditQueue {
public:
    explicit WordEditQueue(QString path);
    ~WordEditQueue();
    WordEditQueue(const WordEditQueue&) = delete;
    WordEditQueue& operator=(const WordEditQueue&) = delete;

    WriteResult open();
    // In one transaction.
    WriteResult add_all(const std::vector<roots::WordEdit>& edits);
    // Every edit waiting, oldest first.
    ReadResult<std::vector<QueuedEdit>> waiting();
    // Takes the edits up to `last`, those of a call to waiting(): later ones have larger positions.
    WriteResult remove_through(qint64 last);

private:
    void close();
    Failure failure(const QString& action, const QSqlError& error);

    QString path_;
    QString connection_name_;
    bool is_open_ = false;
};

} // namespace history
