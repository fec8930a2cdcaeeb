#pragma once

#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

// Resets a test server's connection after the client's system has acknowledged every byte sent: a reset throws
// away only what is not yet acknowledged, and the client still reads what it holds before it sees the reset.
// Waits on the condition, not for a fixed time, so a busy machine cannot make the reset overtake the bytes.
inline void reset_when_delivered(int client, const std::atomic<bool>& stopping) {
    int unacknowledged = 0;
    while (!stopping && ::ioctl(client, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged > 0) {
        pollfd entry{client, POLLERR, 0};
        ::poll(&entry, 1, 5);
    }
    const linger abort{1, 0};
    ::setsockopt(client, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    ::close(client);
}
