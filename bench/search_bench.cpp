#include "app/main_window.h"
#include "history/search_history.h"
#include "local_server.h"
#include "publisher/qq_contact.h"
#include "standin_routes.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <atomic>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// A whole search from a click on 按钮1 against the stand-in in this process, beside the same posts made raw.
namespace {

struct Post {
    std::string path;
    std::string body;
};

// The stand-in on a loopback port, recording the posts it receives while asked to.
class RecordingStandin {
public:
    RecordingStandin() {
        standin::add_routes(server.http, server.url(""), 1);
        server.http.set_keep_alive_max_count(1000000);
        server.http.set_logger([this](const httplib::Request& request, const httplib::Response&) {
            ++received_;
            if (!recording_)
                return;
            std::lock_guard lock(mutex_);
            posts_.push_back({request.path, request.body});
        });
        server.start();
    }

    void start_recording() {
        std::lock_guard lock(mutex_);
        posts_.clear();
        recording_ = true;
    }
    void stop_recording() { recording_ = false; }
    long received() const { return received_; }
    std::vector<Post> posts() const {
        std::lock_guard lock(mutex_);
        return posts_;
    }

    LocalServer server;

private:
    std::atomic<bool> recording_ = false;
    std::atomic<long> received_ = 0;
    mutable std::mutex mutex_;
    std::vector<Post> posts_;
};

// The program's window on the offscreen platform, searching the stand-in for its default keyword 创业.
class SearchingWindow {
public:
    // Without `history_database`, the history lives in the data folder of the run.
    explicit SearchingWindow(const std::string& service_host, const QString& history_database = {}) {
        app::AppSettings settings;
        settings.keyword_service_host = service_host;
        app::MainWindow::Hooks hooks;
        hooks.show_message = [this](const QString&) { ++messages_; };
        if (!history_database.isEmpty())
            hooks.history_database = [history_database] { return history_database; };
        window_ = std::make_unique<app::MainWindow>(settings, qq_contact_, std::move(hooks));
        window_->show();
        QApplication::processEvents();
    }

    void search() { control<QPushButton>("按钮1")->click(); }

    bool history_is_off() const {
        window_->search_history().finish_recording();
        return window_->search_history().is_off();
    }
    void forget_messages() { messages_ = 0; }

    // Leaves the window as it was before the search, its repaints done.
    void clear() {
        control<QPushButton>("按钮2")->click();
        control<QLineEdit>("编辑框1")->setText(QStringLiteral("创业"));
        QApplication::processEvents();
    }

    // A search that found an opportunity fills a row and the keyword lists, and shows no message.
    bool found_opportunity() const {
        return messages_ == 0 && control<QTableWidget>("超级列表框1")->rowCount() == 1 &&
               control<QListWidget>("列表框1")->count() > 0 && control<QListWidget>("列表框3")->count() > 0;
    }

private:
    template <typename Control> Control* control(const char* name) const {
        return window_->findChild<Control*>(QString::fromUtf8(name));
    }

    publisher::QqContact qq_contact_{""};
    std::unique_ptr<app::MainWindow> window_;
    int messages_ = 0;
};

RecordingStandin& shared_standin() {
    static RecordingStandin* standin = new RecordingStandin;
    return *standin;
}

void measure_searches(benchmark::State& state, SearchingWindow& window) {
    window.search();
    if (!window.found_opportunity()) {
        state.SkipWithError("the search did not find an opportunity");
        return;
    }
    window.clear();
    const long received_before = shared_standin().received();
    for (auto _ : state) {
        window.search();
        state.PauseTiming();
        window.clear();
        state.ResumeTiming();
    }
    state.counters["posts"] =
        static_cast<double>(shared_standin().received() - received_before) / static_cast<double>(state.iterations());
}

// Each search appends its record to the history, a file in a temporary folder.
void search_from_click(benchmark::State& state) {
    const QTemporaryDir folder;
    SearchingWindow window(shared_standin().server.host(), folder.filePath(QStringLiteral("history.sqlite")));
    measure_searches(state, window);
}

// The same with the history off: its file's folder cannot be made, as under a regular file.
void search_from_click_history_off(benchmark::State& state) {
    const QTemporaryDir folder;
    if (!QFile(folder.filePath(QStringLiteral("file"))).open(QIODevice::WriteOnly)) {
        state.SkipWithError("no file to stand in the folder's way");
        return;
    }
    SearchingWindow window(shared_standin().server.host(), folder.filePath(QStringLiteral("file/history.sqlite")));
    window.search();
    if (!window.history_is_off()) {
        state.SkipWithError("the history is not off");
        return;
    }
    window.clear();
    window.forget_messages();
    measure_searches(state, window);
}

// The posts of one search as the stand-in received them.
std::vector<Post> posts_of_one_search() {
    SearchingWindow window(shared_standin().server.host());
    shared_standin().start_recording();
    window.search();
    shared_standin().stop_recording();
    return shared_standin().posts();
}

size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

// The same posts with the same bodies on one kept easy handle, so over one reused connection: the floor.
void raw_libcurl_posts(benchmark::State& state) {
    const std::vector<Post> posts = posts_of_one_search();
    std::vector<std::string> urls;
    for (const Post& post : posts)
        urls.push_back(shared_standin().server.url(post.path));
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
    for (auto _ : state) {
        for (std::size_t i = 0; i < posts.size(); ++i) {
            curl_easy_setopt(easy, CURLOPT_URL, urls[i].c_str());
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, posts[i].body.c_str());
            benchmark::DoNotOptimize(curl_easy_perform(easy));
        }
    }
    curl_easy_cleanup(easy);
    state.counters["posts"] = static_cast<double>(posts.size());
}

} // namespace

BENCHMARK(search_from_click)->Unit(benchmark::kMicrosecond);
BENCHMARK(search_from_click_history_off)->Unit(benchmark::kMicrosecond);
BENCHMARK(raw_libcurl_posts)->Unit(benchmark::kMicrosecond);
