#include "threads/serial_worker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <latch>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace threads {
namespace {

using namespace std::chrono_literals;

// A job that holds the worker until the test opens it.
struct Gate {
    std::promise<void> opening;
    std::shared_future<void> opened = opening.get_future().share();
    std::promise<void> reaching;
    std::future<void> reached = reaching.get_future();

    // The job: says it has begun, then waits.
    std::function<void()> hold() {
        return [this] {
            reaching.set_value();
            opened.wait();
        };
    }
    void open() { opening.set_value(); }
};

// What the jobs did, in the order they did it, from whichever thread.
struct Log {
    std::mutex mutex;
    std::vector<int> entries;

    void add(int entry) {
        const std::lock_guard lock(mutex);
        entries.push_back(entry);
    }
    std::vector<int> all() {
        const std::lock_guard lock(mutex);
        return entries;
    }
};

// Opens the gate once the worker is stopping, which it tells by refusing jobs: the jobs it holds then are the ones
// the stop rule is about. Timed jobs far off, which a stop drops, so that the probing changes nothing.
std::jthread open_once_stopping(SerialWorker& worker, Gate& gate) {
    return std::jthread([&worker, &gate] {
        while (worker.post_at(SerialWorker::Clock::now() + 1h, [](const std::stop_token&) {}))
            std::this_thread::sleep_for(1ms);
        gate.open();
    });
}

std::vector<int> numbers(int from, int to) {
    std::vector<int> all;
    for (int n = from; n < to; ++n)
        all.push_back(n);
    return all;
}

TEST(SerialWorkerTest, DrainingRunsEveryJobQueuedBeforeTheStopInOrder) {
    Log log;
    Gate gate;
    SerialWorker worker(StopRule::drain);
    worker.post(gate.hold());
    gate.reached.wait();
    for (int n = 0; n < 100; ++n)
        worker.post([&log, n] { log.add(n); });
    const std::jthread opener = open_once_stopping(worker, gate);
    worker.stop();
    EXPECT_EQ(log.all(), numbers(0, 100));
    EXPECT_FALSE(worker.post([&log] { log.add(-1); })) << "a stopped worker takes no more jobs";
    EXPECT_EQ(log.all(), numbers(0, 100));
}

TEST(SerialWorkerTest, DroppingNeverRunsTheQueuedJobsButFinishesTheOneUnderWay) {
    Log log;
    Gate gate;
    SerialWorker worker(StopRule::drop);
    worker.post([&gate, &log](const std::stop_token& stop) {
        gate.hold()();
        log.add(stop.stop_requested() ? -1 : 0);
    });
    gate.reached.wait();
    for (int n = 1; n < 10; ++n)
        worker.post([&log, n] { log.add(n); });
    const std::jthread opener = open_once_stopping(worker, gate);
    worker.stop();
    EXPECT_EQ(log.all(), std::vector<int>{0}) << "the job under way ends, unasked, before stop() returns";
}

TEST(SerialWorkerTest, AbortingStopsTheJobUnderWayAndNeverRunsTheQueuedOnes) {
    Log log;
    std::latch started(1);
    SerialWorker worker(StopRule::abort);
    worker.post([&log, &started](const std::stop_token& stop) {
        started.count_down();
        while (!stop.stop_requested())
            std::this_thread::sleep_for(1ms);
        log.add(0);
    });
    started.wait();
    for (int n = 1; n < 10; ++n)
        worker.post([&log, n] { log.add(n); });
    worker.stop();
    EXPECT_EQ(log.all(), std::vector<int>{0});
}

// Whatever the rule, the worker's destruction waits for the job under way: nothing it reaches is gone while it runs.
TEST(SerialWorkerTest, DestructionUnderDrainRunsEveryJobQueued) {
    Log log;
    {
        SerialWorker worker(StopRule::drain);
        worker.post([&log] {
            std::this_thread::sleep_for(20ms);
            log.add(0);
        });
        worker.post([&log] { log.add(1); });
    }
    EXPECT_EQ(log.all(), (std::vector<int>{0, 1}));
}

TEST(SerialWorkerTest, DestructionUnderDropWaitsForTheJobUnderWayAlone) {
    Log log;
    Gate gate;
    std::optional<std::jthread> opener; // destroyed after the worker
    {
        SerialWorker worker(StopRule::drop);
        worker.post([&gate, &log] {
            gate.hold()();
            log.add(0);
        });
        worker.post([&log] { log.add(1); });
        gate.reached.wait();
        opener.emplace([&gate] {
            std::this_thread::sleep_for(50ms); // long after the worker is stopping
            gate.open();
        });
    }
    EXPECT_EQ(log.all(), std::vector<int>{0});
}

TEST(SerialWorkerTest, DestructionUnderAbortStopsTheJobUnderWayAndWaitsForIt) {
    Log log;
    {
        std::latch started(1);
        SerialWorker worker(StopRule::abort);
        worker.post([&log, &started](const std::stop_token& stop) {
            started.count_down();
            while (!stop.stop_requested()) // ends at the worker's destruction only
                std::this_thread::sleep_for(1ms);
            log.add(0);
        });
        worker.post([&log] { log.add(1); });
        started.wait();
    }
    EXPECT_EQ(log.all(), std::vector<int>{0});
}

TEST(SerialWorkerTest, StoppingWithoutWaitingLetsTheJobUnderWayAndTheClosingRunOn) {
    Log log;
    Gate gate;
    std::promise<std::thread::id> closed;
    std::future<std::thread::id> closed_on = closed.get_future();
    std::thread::id job_on;
    {
        SerialWorker worker(StopRule::drop, {}, [&closed] { closed.set_value(std::this_thread::get_id()); });
        worker.post([&gate, &log, &job_on] {
            job_on = std::this_thread::get_id();
            gate.hold()();
            log.add(0);
        });
        worker.post([&log] { log.add(1); });
        gate.reached.wait();
        worker.stop_without_waiting();
    } // would wait for the gate forever here, were the job under way still waited for
    EXPECT_EQ(closed_on.wait_for(20ms), std::future_status::timeout) << "closed before its job ended";
    gate.open();
    EXPECT_EQ(closed_on.get(), job_on);
    EXPECT_EQ(log.all(), std::vector<int>{0});
}

TEST(SerialWorkerTest, TheClosingRunsOnTheWorkersThreadAfterItsLastJob) {
    Log log;
    std::thread::id job_on;
    std::thread::id closed_on;
    {
        SerialWorker worker(StopRule::drain, {}, [&] {
            closed_on = std::this_thread::get_id();
            log.add(2);
        });
        worker.post([&] {
            job_on = std::this_thread::get_id();
            log.add(0);
        });
        worker.post([&log] { log.add(1); });
    }
    EXPECT_EQ(log.all(), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(closed_on, job_on);
    EXPECT_NE(closed_on, std::this_thread::get_id());
}

// Jobs from several threads: each thread's in its order, one job at a time, none lost.
TEST(SerialWorkerTest, JobsPostedFromSeveralThreadsRunOneAtATimeEachThreadsInOrder) {
    constexpr int posters = 4;
    constexpr int each = 500;
    std::vector<std::vector<int>> ran(posters);
    std::atomic<int> under_way = 0;
    std::atomic<bool> overlapped = false;
    {
        SerialWorker worker(StopRule::drain);
        std::latch ready(posters);
        std::vector<std::jthread> threads;
        for (int poster = 0; poster < posters; ++poster)
            threads.emplace_back([&, poster] {
                ready.arrive_and_wait();
                for (int n = 0; n < each; ++n)
                    worker.post([&, poster, n] {
                        if (++under_way > 1)
                            overlapped = true;
                        ran[size_t(poster)].push_back(n); // only ever touched by the worker's one thread
                        --under_way;
                    });
            });
    } // the posters end first, then the worker drains what they gave
    EXPECT_FALSE(overlapped);
    for (const std::vector<int>& one : ran)
        EXPECT_EQ(one, numbers(0, each));
}

// A thread that ends is what crashes on Windows (see PooledThread): a worker's jobs all run on one thread, which
// outlives the worker and runs the jobs of workers after it. A thread_local object's destructor tells whether its
// thread ended.
TEST(SerialWorkerTest, TheWorkersThreadIsAKeptOneThatNeverEnds) {
    static std::atomic<int> threads_ended = 0;
    struct Mark {
        int jobs = 0;
        ~Mark() { ++threads_ended; }
    };
    thread_local Mark mark;
    int most = 0;
    for (int round = 0; round < 20; ++round) {
        std::vector<std::thread::id> ran_on;
        SerialWorker worker(StopRule::drain);
        for (int n = 0; n < 3; ++n)
            worker.post([&] {
                ran_on.push_back(std::this_thread::get_id());
                most = std::max(most, ++mark.jobs);
            });
        worker.stop();
        EXPECT_EQ(std::count(ran_on.begin(), ran_on.end(), ran_on.front()), 3);
    }
    std::this_thread::sleep_for(50ms); // time for a thread that ends to run its thread_local destructors
    EXPECT_EQ(threads_ended, 0);
    EXPECT_GT(most, 3) << "every worker had a thread of its own";
}

TEST(SerialWorkerTest, CancellingDropsTheWaitingJobsStopsTheOneUnderWayAndTakesLaterOnes) {
    Log log;
    std::latch started(1);
    std::promise<void> later_ran;
    SerialWorker worker(StopRule::drain);
    worker.post([&log, &started](const std::stop_token& stop) {
        started.count_down();
        while (!stop.stop_requested())
            std::this_thread::sleep_for(1ms);
        log.add(0);
    });
    worker.post([&log] { log.add(1); });
    worker.post_at(SerialWorker::Clock::now(), [&log](const std::stop_token&) { log.add(2); });
    started.wait();
    worker.cancel();
    worker.post([&log, &later_ran](const std::stop_token& stop) {
        log.add(stop.stop_requested() ? -3 : 3);
        later_ran.set_value();
    });
    later_ran.get_future().wait();
    EXPECT_EQ(log.all(), (std::vector<int>{0, 3}));
}

TEST(SerialWorkerTest, AnAnswerComesBackThroughThePostBackToTheAskingThread) {
    // The asking thread's mailbox: what the worker posts back, run when the test says.
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<std::function<void()>> mailbox;
    const auto post_back = [&](std::function<void()> answer) {
        const std::lock_guard lock(mutex);
        mailbox.push_back(std::move(answer));
        posted.notify_all();
    };
    SerialWorker worker(StopRule::drain, post_back);
    std::thread::id worked_on;
    std::vector<std::pair<int, std::thread::id>> answers;
    for (int n = 0; n < 3; ++n)
        worker.ask(
            [&worked_on, n] {
                worked_on = std::this_thread::get_id();
                return n * 10;
            },
            [&answers](int answer) { answers.emplace_back(answer, std::this_thread::get_id()); });
    for (int n = 0; n < 3; ++n) {
        std::function<void()> answer;
        {
            std::unique_lock lock(mutex);
            posted.wait(lock, [&] { return !mailbox.empty(); });
            answer = std::move(mailbox.front());
            mailbox.pop_front();
        }
        answer();
    }
    const std::thread::id here = std::this_thread::get_id();
    EXPECT_NE(worked_on, here);
    EXPECT_EQ(answers, (std::vector<std::pair<int, std::thread::id>>{{0, here}, {10, here}, {20, here}}));
}

TEST(SerialWorkerTest, TimedJobsRunWhenDueWithoutHoldingUpTheJobsAfterThem) {
    Log log;
    std::promise<void> all_ran;
    SerialWorker worker(StopRule::drain);
    const SerialWorker::Clock::time_point posted = SerialWorker::Clock::now();
    SerialWorker::Clock::time_point late_ran;
    worker.post_at(posted + 60ms, [&](const std::stop_token&) {
        late_ran = SerialWorker::Clock::now();
        log.add(2);
        all_ran.set_value();
    });
    worker.post_at(posted + 20ms, [&log](const std::stop_token&) { log.add(1); });
    worker.post([&log] { log.add(0); });
    all_ran.get_future().wait();
    EXPECT_EQ(log.all(), (std::vector<int>{0, 1, 2}));
    EXPECT_GE(late_ran - posted, 60ms);
}

TEST(SerialWorkerTest, TimedJobsNotDueWhenTheWorkerStopsAreDropped) {
    Log log;
    {
        SerialWorker worker(StopRule::drain);
        worker.post_at(SerialWorker::Clock::now() + 1h, [&log](const std::stop_token&) { log.add(1); });
        worker.post([&log] { log.add(0); });
    }
    EXPECT_EQ(log.all(), std::vector<int>{0});
}

} // namespace
} // namespace threads
