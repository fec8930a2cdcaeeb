#pragma once

#include "local_server.h"

#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// The keyword service's four paths on a loopback server: each answers the reply set for it (UTF-8 JSON by
// default) and every request is recorded as (path, body) in the order it arrived.
class KeywordServiceStub {
public:
    static constexpr const char* statistics = "/trade/wordPv_statistics.htm";
    static constexpr const char* similar = "/trade/wordPv_view.htm";
    static constexpr const char* exact = "/recomword/recomWordCache_findRecomWord.htm";
    static constexpr const char* regions = "/recomword/recomWordCache_findProvPvCache.htm";

    KeywordServiceStub() {
        // One request per connection: a connection left open in the client's cache would hold up stop() for
        // the server's whole keep-alive time.
        server.http.set_keep_alive_max_count(1);
        for (const char* path : {statistics, similar, exact, regions}) {
            server.http.Post(path, [this, path](const httplib::Request& request, httplib::Response& response) {
                std::lock_guard lock(mutex_);
                requests_.emplace_back(path, request.body);
                response.set_content(replies_[path], "application/json;charset=UTF-8");
            });
        }
        server.start();
    }

    void reply(const std::string& path, std::string body) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(body);
    }

    std::vector<std::pair<std::string, std::string>> requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    void forget_requests() {
        std::lock_guard lock(mutex_);
        requests_.clear();
    }

    std::string host() const { return server.host(); }

    LocalServer server;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::string> replies_;
    std::vector<std::pair<std::string, std::string>> requests_;
};
