/*
 * Runs a keyword batch behind a gate and compares what the gate was asked, what was searched and
 * which numbers were announced. The gate, the search function and the signals each write to their
 * own record while an event loop runs, and the records are compared once the batch has finished.
 */
#include "patience.h"
#include "runners/keyword_batch.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <mutex>
#include <optional>

namespace {

// A batch whose gate lets through only the keywords it is told: the others are neither searched nor outcomes,
// and the numbers of the keywords searched are their places in the list.
TEST(KeywordBatchTest, KeywordsTheGateTurnsAwayAreNeitherSearchedNorCounted) {
    const struct {
        const char* name;
        QStringList keywords;
        QStringList let_through;
        QStringList searched;
        QList<int> numbers;
    } cases[] = {
        {"one turned away", {"甲", "乙", "丙"}, {"甲", "丙"}, {"甲", "丙"}, {1, 3}},
        {"the last turned away", {"甲", "乙", "丙"}, {"甲", "乙"}, {"甲", "乙"}, {1, 2}},
        {"all turned away", {"甲", "乙"}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Guards the list of searched keywords, which the search function may write from another
        // thread. Both are declared before the batch, so they outlive it.
        std::mutex mutex;
        QStringList searched;
        collect::KeywordBatch batch([&](const QString& keyword, const std::stop_token&) {
            const std::lock_guard lock(mutex);
            searched.append(keyword);
            search::SearchOutcome outcome;
            outcome.findings.keyword = keyword;
            return outcome;
        });
        QStringList asked;
        batch.set_gate([&](const QString& keyword) {
            asked.append(keyword);
            return c.let_through.contains(keyword);
        });
        QList<int> numbers;
        QObject::connect(&batch, &collect::KeywordBatch::keyword_starting,
                         [&numbers](int number, const QString&) { numbers.append(number); });
        // Stays empty if the batch never finishes, which a plain bool could not tell from a batch
        // that finished incomplete.
        std::optional<bool> completed;
        QEventLoop loop;
        QObject::connect(&batch, &collect::KeywordBatch::finished, [&](bool done) {
            completed = done;
            loop.quit();
        });
        // Ends the wait if finished never comes, so the test fails at the assertion below instead
        // of hanging. With the loop as receiver, a late shot is dropped once the loop is gone.
        QTimer::singleShot(patience_ms, &loop, &QEventLoop::quit);
        batch.start(c.keywords, 0);
        loop.exec();
        ASSERT_TRUE(completed.has_value());
        EXPECT_TRUE(*completed);
        // The gate is asked about every keyword in list order, also about those after one it
        // turned away.
        EXPECT_EQ(asked, c.keywords);
        const std::lock_guard lock(mutex);
        EXPECT_EQ(searched, c.searched);
        EXPECT_EQ(numbers, c.numbers);
        EXPECT_EQ(batch.outcomes().size(), size_t(c.searched.size()));
    }
}

} // namespace
