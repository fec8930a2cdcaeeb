#pragma once

#include <functional>
#include <memory>

namespace threads {

// Whether a work has returned, which join() waits for.
struct WorkDone;

// A handle on a work running on a thread of a pool, used as std::thread is: when the function has returned, its
// thread goes back to the pool and waits for the next work instead of ending; a work starts a new thread only when
// none waits, and threads end only with the process. On Windows a thread that ends is dangerous: MinGW's runtime frees
// a thread's thread-local storage before it runs the destructors of the thread_local objects in it (ours, and Qt's
// behind every regular expression, which the PostgreSQL driver matches as it connects), and those destructors then
// crash the program.
class PooledThread {
public:
    PooledThread() = default;
    // Starts `work` at once. Everything it captured is destroyed on that thread before join() returns.
    explicit PooledThread(std::function<void()> work);
    // Waits for the work, unless it was waited for or let go.
    ~PooledThread();
    PooledThread(PooledThread&&) noexcept = default;
    // Waits for the work this one was running, then takes the other's.
    PooledThread& operator=(PooledThread&& other) noexcept;
    PooledThread(const PooledThread&) = delete;
    PooledThread& operator=(const PooledThread&) = delete;

    bool joinable() const { return finish_ != nullptr; }
    // Waits until the work has returned.
    void join();
    // Lets the work run on without anyone waiting for it.
    void detach() { finish_.reset(); }

private:
    std::shared_ptr<WorkDone> finish_;
};

} // namespace threads
