/*
 * Writes three certificates and their keys with openssl into a temporary folder and hands out the
 * paths. The first call of test_certificates() does the work through an environment registered
 * with GoogleTest; later calls get the stored result, a failure included. The same environment
 * deletes the folder once the tests are over.
 */
#include "test_certificates.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

std::optional<TestCertificates> create_certificates() {
    namespace fs = std::filesystem;
    // The process id keeps test programs that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("web_tests_tls_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto at = [&](const char* name) { return (dir / name).string(); };
    // The unnamed stream closes at the end of this statement, so the file is complete before
    // openssl reads it.
    std::ofstream(at("server.ext")) << "subjectAltName=IP:127.0.0.1\n"
                                       "basicConstraints=CA:FALSE\n"
                                       "extendedKeyUsage=serverAuth\n";
    // -nodes leaves the keys unencrypted; otherwise openssl would ask for a passphrase.
    const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    // The order matters: the third command signs the request written by the second with the
    // authority made by the first.
    const std::string commands[] = {
        "openssl req -x509" + key + " -keyout " + at("ca.key") + " -out " + at("ca.pem") +
            " -days 2 -subj /CN=web-tests-authority -addext basicConstraints=critical,CA:TRUE"
            " -addext keyUsage=critical,keyCertSign,cRLSign",
        "openssl req" + key + " -keyout " + at("signed.key") + " -out " + at("signed.csr") + " -subj /CN=127.0.0.1",
        "openssl x509 -req -in " + at("signed.csr") + " -CA " + at("ca.pem") + " -CAkey " + at("ca.key") +
            " -CAcreateserial -days 2 -extfile " + at("server.ext") + " -out " + at("signed.pem"),
        "openssl req -x509" + key + " -keyout " + at("self.key") + " -out " + at("self.pem") +
            " -days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1",
    };
    for (const std::string& command : commands) {
        if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
            return std::nullopt;
    }
    return TestCertificates{dir.string(),     at("ca.pem"),   at("signed.pem"),
                            at("signed.key"), at("self.pem"), at("self.key")};
}

// Owns the certificates of this program's run and removes them after the last test.
class CertificatesEnvironment : public testing::Environment {
public:
    const TestCertificates* certificates() {
        if (!made_) {
            certificates_ = create_certificates();
            // Set after a failure too, so that the commands are not run again for each test that
            // asks.
            made_ = true;
        }
        return certificates_ ? &*certificates_ : nullptr;
    }

    void TearDown() override {
        if (certificates_)
            std::filesystem::remove_all(certificates_->directory);
    }

private:
    bool made_ = false;
    std::optional<TestCertificates> certificates_;
};

// GoogleTest takes ownership and deletes the object; registering during static initialisation puts
// it in place before the tests run.
CertificatesEnvironment* const environment =
    static_cast<CertificatesEnvironment*>(testing::AddGlobalTestEnvironment(new CertificatesEnvironment));

} // namespace

const TestCertificates* test_certificates() {
    return environment->certificates();
}
