#pragma once

#include <functional>
#include <memory>

namespace threads {

// Whether a work has returned, which join() waits for.
struct WorkDone;

// Runs a function on a thread of its own, as std::thread does, but on a thread that outlives it: when the
// function has returned, the thread waits for the next one instead of ending, and threads end only with the
// process. On Windows a thread that ends is dangerous: MinGW's runtime frees a thread's thread-local storage
// before it runs the destructors of the thread_local objects in it (ours, and Qt's behind every regular
// expression, which the PostgreSQL driver matches as it connects), and those destructors then crash the program.
class WorkThread {
public:
    WorkThread() = default;
    // Starts `work` at once. Everything it captured is destroyed on that thread before join() returns.
    explicit WorkThread(std::function<void()> work);
    // Waits for the work, unless it was waited for or let go.
    ~WorkThread();
    WorkThread(WorkThread&&) noexcept = default;
    // Waits for the work this one was running, then takes the other's.
    WorkThread& operator=(WorkThread&& other) noexcept;
    WorkThread(const WorkThread&) = delete;
    WorkThread& operator=(const WorkThread&) = delete;

    bool joinable() const { return finish_ != nullptr; }
    // Waits until the work has returned.
    void join();
    // Lets the work run on without anyone waiting for it.
    void detach() { finish_.reset(); }

private:
    std::shared_ptr<WorkDone> finish_;
};

} // namespace threads
