#include "patience.h"
#include "store_fixture.h"

#include "store/history_reader.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

namespace {

// A job that holds the reader's thread until it is let go, or until patience runs out.
struct HeldJob {
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> finished = false;
    std::promise<void> ended;

    std::function<history::ReadResult<int>(history::Store&)> job() {
        return [this](history::Store&) {
            started.set_value();
            released.wait_for(std::chrono::milliseconds(patience_ms));
            finished = true;
            ended.set_value();
            return history::ReadResult<int>(0);
        };
    }
};

// Leaving (the dialog closed during an export of a whole history) does not wait for the job under way, which ends on
// its own with its answer dropped; stopping (the history turned off, a corrupt file to put aside) waits for it.
TEST(HistoryReaderTest, LeavingWaitsForNoJobAndStoppingWaitsForAFilesJob) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("history.sqlite"));
    for (const bool leaving : {true, false}) {
        SCOPED_TRACE(leaving ? "leave" : "stop");
        HeldJob held;
        bool answered = false;
        {
            history::Reader reader{history::HistoryLocation(path)};
            reader.run<history::ReadResult<int>>(held.job(),
                                                 [&answered](history::ReadResult<int>) { answered = true; });
            held.started.get_future().wait();
            if (leaving) {
                reader.leave();
                EXPECT_FALSE(held.finished) << "left before the job's end";
                held.release.set_value();
            } else {
                std::thread releasing([&held] { held.release.set_value(); });
                reader.stop();
                EXPECT_TRUE(held.finished) << "stopped after the job's end";
                releasing.join();
            }
        }
        ASSERT_EQ(held.ended.get_future().wait_for(std::chrono::milliseconds(patience_ms)), std::future_status::ready);
        QCoreApplication::processEvents();
        EXPECT_FALSE(answered);
    }
}

} // namespace
