/*
 * Starts the task on its own thread and polls a flag, processing Qt events between checks, before
 * joining.
 */
#include "worker_task.h"

#include <QCoreApplication>

#include <atomic>
#include <thread>

void run_on_worker_serving_events(const std::function<void()>& task) {
    std::atomic<bool> done = false;
    std::thread worker([&] {
        task();
        done = true;
    });
    while (!done)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
}
