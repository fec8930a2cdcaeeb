#pragma once

#include "local_server.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

// The keyword service's four paths on a loopback server: each answers the reply set for it (UTF-8 JSON by
// default), after a delay when one is set, or an HTTP error status set for a request; every request is recorded as
// (path, body) in the order it arrived.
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
                std::unique_lock lock(mutex_);
                requests_.emplace_back(path, request.body);
                // A delayed reply waits on what the destructor releases: stop() does not interrupt a handler.
                released_.wait_for(lock, delay_, [this] { return closing_; });
                if (const auto failure = failures_.find({path, request.body});
                    failure != failures_.end() && failure->second.times > 0) {
                    --failure->second.times;
                    response.status = failure->second.status;
                    return;
                }
                const auto for_body = body_replies_.find({path, request.body});
                const std::string& reply = for_body != body_replies_.end() ? for_body->second : replies_[path];
                if (cut_offs_.count({path, request.body}) > 0)
                    return cut_off_reply(reply, response);
                response.set_content(reply, "application/json;charset=UTF-8");
            });
        }
        server.start();
    }

    ~KeywordServiceStub() {
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        released_.notify_all();
        server.stop(); // before the members its handlers use go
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

    // Answers the next `times` requests with exactly this body on `path` with the HTTP status `status` and no body.
    void fail(const std::string& path, const std::string& request_body, int status, int times = 1000000) {
        std::lock_guard lock(mutex_);
        failures_[{path, request_body}] = {status, times};
    }

    // Answers every request with exactly this body on `path` with its reply cut off: the whole reply, then the
    // connection closed where the announced length wants more.
    void cut_off(const std::string& path, const std::string& request_body) {
        std::lock_guard lock(mutex_);
        cut_offs_.insert({path, request_body});
    }

    // Every reply from now on comes this much later. Requests wait one after the other: a single search posts one
    // at a time anyway.
    void delay_replies(std::chrono::milliseconds delay) {
        std::lock_guard lock(mutex_);
        delay_ = delay;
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
    static void cut_off_reply(const std::string& reply, httplib::Response& response) {
        response.set_content_provider(reply.size() + 1000, "application/json;charset=UTF-8",
                                      [reply](size_t offset, size_t, httplib::DataSink& sink) {
                                          return offset == 0 && sink.write(reply.data(), reply.size());
                                      });
    }

    struct Failure {
        int status = 0;
        int times = 0;
    };

    mutable std::mutex mutex_;
    std::condition_variable released_;
    bool closing_ = false;
    std::chrono::milliseconds delay_{0};
    std::map<std::pair<std::string, std::string>, Failure> failures_;
    std::set<std::pair<std::string, std::string>> cut_offs_;
    std::map<std::string, std::string> replies_;
    std::map<std::pair<std::string, std::string>, std::string> body_replies_;
    std::vector<std::pair<std::string, std::string>> requests_;
};
