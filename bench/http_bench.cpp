/*
 * Times five form posts made through web::WebRequest beside the same five made with plain libcurl
 * calls. Both benchmarks post to one server in this process, which answers with 2,048 bytes.
 * Whichever benchmark runs first starts it through keyword_service(), before its timed loop, and
 * the other reuses it.
 */
#include "local_server.h"
#include "web/web_request.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

// The five posts of one search against a loopback server.
namespace {

constexpr int posts_per_search = 5;
constexpr const char* form = "word=%E5%88%9B%E4%B8%9A";

LocalServer& keyword_service() {
    static LocalServer* server = [] {
        auto* started = new LocalServer;
        // httplib closes a connection after a set number of requests; a low limit would put
        // reconnects into the time of the kept handle.
        started->http.set_keep_alive_max_count(1000000);
        started->http.Post("/trade/wordPv_statistics.htm", [](const httplib::Request&, httplib::Response& reply) {
            reply.set_content(std::string(2048, 'x'), "text/html");
        });
        started->start();
        return started;
    }();
    return *server;
}

size_t discard(char*, size_t size, size_t count, void*) {
    // libcurl takes any other number than the bytes offered as a write error and ends the
    // transfer.
    return size * count;
}

void web_request(benchmark::State& state) {
    const std::string url = keyword_service().url("/trade/wordPv_statistics.htm");
    for (auto _ : state) {
        for (int i = 0; i < posts_per_search; ++i)
            benchmark::DoNotOptimize(web::WebRequest(url, form));
    }
}

// One easy handle kept for all posts, so that they share its connection: the floor.
void raw_libcurl(benchmark::State& state) {
    const std::string url = keyword_service().url("/trade/wordPv_statistics.htm");
    CURL* easy = curl_easy_init();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // libcurl keeps this pointer without copying the text, so the form must outlive the transfers.
    curl_easy_setopt(easy, CURLOPT_POSTFIELDS, form);
    curl_easy_setopt(easy, CURLOPT_PROXY, "");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
    for (auto _ : state) {
        for (int i = 0; i < posts_per_search; ++i)
            benchmark::DoNotOptimize(curl_easy_perform(easy));
    }
    curl_easy_cleanup(easy);
}

} // namespace

BENCHMARK(web_request)->Unit(benchmark::kMicrosecond);
BENCHMARK(raw_libcurl)->Unit(benchmark::kMicrosecond);
