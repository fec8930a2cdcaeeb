#include "app/main_window.h"
#include "history/search_history.h"
#include "keyword_statistics.h"
#include "local_server.h"
#include "process_usage.h"
#include "publisher/qq_contact.h"
#include "recording_hooks.h"
#include "standin_routes.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <memory>

namespace {

constexpr int searches = 1000;
constexpr int warm_up_searches = 100;
constexpr std::size_t allowed_growth_kilobytes = 1024;
// The heap in use is a finer measure than resident memory: a leak of a hundred bytes per search shows here long
// before it costs a megabyte of pages.
constexpr std::size_t allowed_heap_growth_kilobytes = 128;

// Keywords whose stand-in replies differ in length and verdict, searched in turn.
const char* const keywords[] = {"创业", "测试", "网店", "加盟", "培训", "手机", "旅游", "装修", "外卖", "养殖", "茶叶"};

bool holds_opportunity(const char* keyword) {
    const auto statistics = standin::keyword_statistics(keyword);
    return statistics->total > 0.9 * statistics->biz;
}

// A main window searching against the whole stand-in on a loopback server in this process.
class SoakTest : public testing::Test {
protected:
    SoakTest() {
        standin::add_routes(standin.http, standin.url(""), 1);
        // The client keeps its connection open to the end of the process; a short wait lets stop() return soon.
        standin.http.set_keep_alive_timeout(1);
        standin.start();
        app::AppSettings settings;
        settings.keyword_service_host = standin.host();
        window = std::make_unique<app::MainWindow>(settings, qq_contact, recording_hooks(messages));
        results = window->findChild<QTableWidget*>(QStringLiteral("超级列表框1"));
    }

    // Searches `keyword` from 按钮1; true when it added one row, and showed a message only for no opportunity.
    // Then clears the window with 按钮2: the rows a session gathers are kept on purpose (about a kilobyte each),
    // and would hide a leak of the same size.
    bool search_and_clear(const char* keyword) {
        messages.clear();
        window->findChild<QLineEdit*>(QStringLiteral("编辑框1"))->setText(QString::fromUtf8(keyword));
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("按钮1")), Qt::LeftButton);
        const int expected_messages = holds_opportunity(keyword) ? 0 : 1;
        const bool succeeded = results->rowCount() == 1 && messages.size() == expected_messages;
        QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("按钮2")), Qt::LeftButton);
        return succeeded;
    }

    // What may come and go is put in one state before each measurement: the history's writer has written
    // everything and holds its file open, the news it posted has been handled, and freed pages are given back.
    void settle() {
        window->search_history().finish_recording();
        QCoreApplication::processEvents();
        return_free_memory();
    }

    LocalServer standin;
    publisher::QqContact qq_contact{""};
    QStringList messages;
    std::unique_ptr<app::MainWindow> window;
    QTableWidget* results = nullptr;
};

TEST_F(SoakTest, ThousandSearchesAllSucceedWithSteadyMemoryAndDescriptors) {
    const auto start = std::chrono::steady_clock::now();
    std::size_t warm_kilobytes = 0;
    std::size_t warm_descriptors = 0;
    std::size_t warm_heap = 0;
    for (int i = 1; i <= searches; ++i) {
        const char* keyword = keywords[i % std::size(keywords)];
        ASSERT_TRUE(search_and_clear(keyword)) << "search " << i << " for " << keyword;
        if (i == warm_up_searches) {
            settle();
            warm_kilobytes = resident_kilobytes();
            warm_descriptors = open_descriptors();
            warm_heap = heap_in_use_kilobytes();
        }
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    settle();
    const std::size_t end_kilobytes = resident_kilobytes();
    const std::size_t end_descriptors = open_descriptors();
    const std::size_t end_heap = heap_in_use_kilobytes();
    std::cout << searches << " searches in " << elapsed.count() << " s; resident " << warm_kilobytes << " kB after "
              << warm_up_searches << ", " << end_kilobytes << " kB after " << searches << "; descriptors "
              << warm_descriptors << " and " << end_descriptors << "; heap in use " << warm_heap << " and " << end_heap
              << " kB\n";

    if (!memory_is_instrumented) {
        EXPECT_LT(end_kilobytes, warm_kilobytes + allowed_growth_kilobytes);
    }
    EXPECT_LT(end_heap, warm_heap + allowed_heap_growth_kilobytes);
    // No growth. A descriptor may be one fewer at the end (the service's connection closed between two searches
    // and not yet opened again): a leak is one more per search, and shows as hundreds here.
    EXPECT_LE(end_descriptors, warm_descriptors);
}

} // namespace
