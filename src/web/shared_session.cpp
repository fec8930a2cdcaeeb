/*
 * Keeps one libcurl share handle for the process, created on the first call and released at exit,
 * together with the mutexes that libcurl locks through callbacks when it touches the shared data.
 */
#include "web/internal/shared_session.h"

#include <array>
#include <mutex>

namespace web::curl {

namespace {

class SharedSession {
public:
    SharedSession() {
        if (!handle_)
            return;
        curl_share_setopt(handle_, CURLSHOPT_LOCKFUNC, lock);
        curl_share_setopt(handle_, CURLSHOPT_UNLOCKFUNC, unlock);
        // The callbacks are static, so this pointer leads them back to the mutexes; the object
        // must therefore stay at one address.
        curl_share_setopt(handle_, CURLSHOPT_USERDATA, this);
        curl_share_setopt(handle_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        curl_share_setopt(handle_, CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
    }
    ~SharedSession() { curl_share_cleanup(handle_); }
    SharedSession(const SharedSession&) = delete;
    SharedSession& operator=(const SharedSession&) = delete;

    CURLSH* handle() const { return handle_; }

private:
    static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
        // The access kind is ignored, so readers exclude each other too; one mutex per kind of
        // data keeps cookies and connections from blocking each other.
        static_cast<SharedSession*>(user)->mutexes_[data].lock();
    }
    static void unlock(CURL*, curl_lock_data data, void* user) {
        static_cast<SharedSession*>(user)->mutexes_[data].unlock();
    }

    CURLSH* handle_ = curl_share_init();
    std::array<std::mutex, CURL_LOCK_DATA_LAST> mutexes_;
};

} // namespace

CURLSH* shared_session() {
    static SharedSession session;
    return session.handle();
}

} // namespace web::curl
