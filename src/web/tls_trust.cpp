/*
 * Holds the process-wide PEM setting behind one mutex; a reader gets a copy made under the lock,
 * so a later set cannot change the string it is using.
 */
#include "web/tls_trust.h"

#include <mutex>

namespace web {

namespace {

struct TrustedCertificates {
    std::mutex mutex;
    std::string pem_file;
};

TrustedCertificates& trusted() {
    static TrustedCertificates certificates;
    return certificates;
}

} // namespace

void set_trusted_certificates(std::string pem_file) {
    const std::lock_guard lock(trusted().mutex);
    trusted().pem_file = std::move(pem_file);
}

std::string trusted_certificates() {
    const std::lock_guard lock(trusted().mutex);
    return trusted().pem_file;
}

} // namespace web
