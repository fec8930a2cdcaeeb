#pragma once

#include <functional>

// Runs `task` on a worker thread while this thread (the window's) serves events, as the program runs the header
// task: the task's blocking updates of the window are served here. Returns once the task has ended.
void run_on_worker_serving_events(const std::function<void()>& task);
