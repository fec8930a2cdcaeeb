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
                const auto for_body = body_replies_.find({path, request.body});
                const std::string& reply = for_body != body_replies_.end() ? for_body->second : replies_[path];
                response.set_content(reply, "application/json;charset=UTF-8");
            });
        }
        server.start();
    }

    // Replies in which the keyword holds an opportunity (100 searches, 50 with a demand) and every list has
    // entries: similar 创业项目, 大学生创业, 创业项目; exact 创业加盟, 网上创业; regions 北京, 广东, 上海.
    void reply_with_an_opportunity() {
        reply(statistics, statistics_reply("50", "100"));
        reply(similar, R"({"list":["创业项目","大学生创业","创业项目"]})");
        reply(exact, R"({"title":"精确","list":["创业加盟","网上创业"]})");
        reply(regions, R"({"title":"地区","code":0,"num":30,"data":[["北京",812],["广东",640],["上海",533]]})");
    }

    // A statistics record with these two counts, in the shape the service writes it.
    static std::string statistics_reply(const std::string& biznum, const std::string& totalnum) {
        return R"({"status":0,"data":{"word":"x","biznum":")" + biznum + R"(","totalnum":")" + totalnum + R"("}})";
    }

    void reply(const std::string& path, std::string body) {
        std::lock_guard lock(mutex_);
        replies_[path] = std::move(body);
    }

    // Answers a request with exactly this body on `path` with `body` instead of the path's reply.
    void reply_to(const std::string& path, const std::string& request_body, std::string body) {
        std::lock_guard lock(mutex_);
        body_replies_[{path, request_body}] = std::move(body);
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
    std::map<std::pair<std::string, std::string>, std::string> body_replies_;
    std::vector<std::pair<std::string, std::string>> requests_;
};
