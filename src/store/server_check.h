#pragma once

#include "store/store_failure.h"
#include "store/team_server.h"

#include <optional>

namespace history {

// What 测试连接 found on a team's server: whether it could connect, the server's version, and which version of the
// history's schema is there. Only read: making the schema is the team's owner's program's.
struct ServerCheck {
    std::optional<Failure> failure; // could not connect, or read what is there
    QString server_version;
    int schema_version = 0; // 0: no history's tables there yet

    // In Chinese, as the settings show it.
    QString message() const;
};

// Connects as a recording program would, reads the server's version and the schema's, and writes nothing. On a
// thread where waiting holds up nobody: it may wait for the connect timeout.
ServerCheck check_server(const Server& server);

} // namespace history
