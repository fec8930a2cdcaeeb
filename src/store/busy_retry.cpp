/*
 * Calls `open_once` at least once and returns when it gives false or time is up, without telling
 * the caller which.
 */
#include "store/busy_retry.h"

#include <QElapsedTimer>

#include <chrono>
#include <thread>

namespace history {

void retry_while_busy(int timeout_ms, const std::function<bool()>& open_once) {
    constexpr auto pause = std::chrono::milliseconds(50);
    QElapsedTimer waited;
    waited.start();
    while (open_once() && waited.elapsed() < timeout_ms)
        std::this_thread::sleep_for(pause);
}

} // namespace history
