#pragma once

#include "store/team_server.h"

#include <QString>
#include <QStringList>

namespace history {

class ServerQueue;

// Records in the user's queue files that wait for other servers than the one chosen now.
struct QueuesElsewhere {
    int records = 0;
    QStringList servers; // as messages name them, or the queue file where the server is not known
};

// What a message says of them, in Chinese; empty when nothing waits elsewhere.
QString waiting_elsewhere_text(const QueuesElsewhere& elsewhere);

// Marks the opened `queue` of `server` as its own, then takes into it the records of the user's other queue files
// (beside it) that wait for the same server: marked with its identity, or named after this connection string's text
// as queues were named before. A queue file that cannot be read is left as it is. What waits for other servers is
// counted, and stays where it is until a program records to them.
QueuesElsewhere gather_stranded_queues(const Server& server, ServerQueue& queue);

} // namespace history
