#include "threads/pooled_thread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <latch>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace threads {
namespace {

// Sets its flag when destroyed: tells whether a work's captures are gone.
struct Destroyed {
    std::atomic<bool>& flag;
    ~Destroyed() { flag = true; }
};

TEST(PooledThreadTest, JoinReturnsOnceTheWorkAndWhatItCapturedAreGone) {
    std::atomic<bool> ran = false;
    std::atomic<bool> destroyed = false;
    PooledThread thread([&ran, capture = std::make_shared<Destroyed>(Destroyed{destroyed})] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ran = true;
    });
    thread.join();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(thread.joinable());
}

// A thread that ends is what crashes on Windows: works one after another run on the threads that ran the ones
// before. Thread ids cannot show it (a new thread may get an ended one's id), thread-local state can: this program
// never has more than a few works under way, so twenty in a row on new threads would each count one.
TEST(PooledThreadTest, WorksOneAfterAnotherRunOnThreadsThatRanWorkBefore) {
    thread_local int works_on_this_thread = 0;
    int most = 0;
    for (int i = 0; i < 20; ++i)
        PooledThread([&most] { most = std::max(most, ++works_on_this_thread); }).join();
    EXPECT_GT(most, 1);
}

// Works under way each have a thread: none waits behind another, so works that need each other all finish.
TEST(PooledThreadTest, WorksUnderWayRunSideBySide) {
    constexpr int works = 6;
    std::latch all_started(works);
    std::vector<PooledThread> running;
    for (int i = 0; i < works; ++i)
        running.emplace_back([&all_started] { all_started.arrive_and_wait(); });
    for (PooledThread& thread : running)
        thread.join();
}

TEST(PooledThreadTest, DetachedWorkRunsOnWithoutBeingWaitedFor) {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    bool finished = false;
    {
        PooledThread thread([&] {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return released; });
            finished = true;
            changed.notify_all();
        });
        thread.detach();
        EXPECT_FALSE(thread.joinable());
    } // would wait forever here, were it still joined on destruction
    std::unique_lock lock(mutex);
    released = true;
    changed.notify_all();
    changed.wait(lock, [&] { return finished; });
}

TEST(PooledThreadTest, AssigningWaitsForTheWorkReplaced) {
    std::atomic<bool> first_done = false;
    PooledThread thread([&first_done] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        first_done = true;
    });
    thread = PooledThread([] {});
    EXPECT_TRUE(first_done);
    EXPECT_TRUE(thread.joinable());
    thread.join();
}

} // namespace
} // namespace threads
