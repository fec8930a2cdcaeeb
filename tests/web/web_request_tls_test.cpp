/*
 * Checks which certificates WebRequest accepts and which redirects between HTTP and HTTPS it
 * follows. The fixture starts three local servers whose handlers redirect to one another, and
 * makes the test authority trusted for the whole process. A refused certificate or redirect shows
 * up as the empty text, the same as any failed connection, so the tests pair refusals with calls
 * that succeed on the same routes.
 */
#include "local_server.h"
#include "test_certificates.h"
#include "tls_local_server.h"
#include "web/tls_trust.h"
#include "web/web_request.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>

namespace {

using web::WebRequest;

// Two HTTPS servers, one with a certificate from the test authority and one self-signed, beside a plain HTTP
// server; the test authority is trusted unless a test says otherwise.
class WebRequestTlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        certificates = test_certificates();
        if (!certificates)
            GTEST_SKIP() << "the openssl command could not make test certificates";
        const TestCertificates& files = *certificates;
        trusted_server = std::make_unique<TlsLocalServer>(files.signed_certificate, files.signed_key);
        self_signed_server = std::make_unique<TlsLocalServer>(files.self_signed_certificate, files.self_signed_key);
        // Both servers get the same routes, so a differing answer comes from the certificate and
        // not from the handlers.
        for (TlsLocalServer* server : {trusted_server.get(), self_signed_server.get()}) {
            server->https.set_keep_alive_max_count(1);
            server->https.Post("/secure", [](const httplib::Request&, httplib::Response& reply) {
                reply.set_content("secure", "text/plain");
            });
            server->https.Post("/to-plain", [this](const httplib::Request&, httplib::Response& reply) {
                // 307 keeps the method, so the redirected call is still a POST and matches the
                // target, which is registered for POST alone. The URL is built when the request
                // comes in, by which time all three servers have their ports.
                reply.set_redirect(plain_server.url("/plain"), 307);
            });
        }
        plain_server.http.set_keep_alive_max_count(1);
        plain_server.http.Post("/plain", [this](const httplib::Request&, httplib::Response& reply) {
            ++plain_requests;
            reply.set_content("plain", "text/plain");
        });
        plain_server.http.Post("/to-secure", [this](const httplib::Request&, httplib::Response& reply) {
            reply.set_redirect(trusted_server->url("/secure"), 307);
        });
        plain_server.http.Post("/to-secure-then-plain", [this](const httplib::Request&, httplib::Response& reply) {
            reply.set_redirect(trusted_server->url("/to-plain"), 307);
        });
        trusted_server->start();
        self_signed_server->start();
        plain_server.start();
        web::set_trusted_certificates(files.authority);
    }

    // The setting is process-wide, so it goes back to the empty path that other tests start from.
    void TearDown() override { web::set_trusted_certificates(""); }

    const TestCertificates* certificates = nullptr;
    std::unique_ptr<TlsLocalServer> trusted_server;
    std::unique_ptr<TlsLocalServer> self_signed_server;
    LocalServer plain_server;
    // Atomic because the plain server's thread counts while the test's thread reads.
    std::atomic<int> plain_requests{0};
};

TEST_F(WebRequestTlsTest, TrustedServerAnswers) {
    EXPECT_EQ(WebRequest(trusted_server->url("/secure"), "a=1"), "secure");
}

TEST_F(WebRequestTlsTest, CertificatesThatFailVerificationGiveTheEmptyText) {
    EXPECT_EQ(WebRequest(self_signed_server->url("/secure"), "a=1"), "") << "self-signed certificate";

    // The same server and certificate as in the passing test, reached under a name the certificate
    // does not cover: the authority is trusted, yet the call fails.
    const std::string by_name = "https://localhost:" + std::to_string(trusted_server->port()) + "/secure";
    EXPECT_EQ(WebRequest(by_name, "a=1"), "") << "certificate for another name";

    web::set_trusted_certificates("");
    EXPECT_EQ(WebRequest(trusted_server->url("/secure"), "a=1"), "") << "authority the system does not know";
}

TEST_F(WebRequestTlsTest, RedirectFromHttpToHttpsIsFollowed) {
    EXPECT_EQ(WebRequest(plain_server.url("/to-secure"), "a=1"), "secure");
}

TEST_F(WebRequestTlsTest, RedirectFromHttpsToHttpIsRefused) {
    EXPECT_EQ(WebRequest(trusted_server->url("/to-plain"), "a=1"), "");
    // The refusal also holds for a later hop: the call starts on HTTP, moves to HTTPS and is
    // stopped on the way back to HTTP.
    EXPECT_EQ(WebRequest(plain_server.url("/to-secure-then-plain"), "a=1"), "");
    // Has to come before the direct call below, which raises the counter. Zero means that the form
    // was not sent on in plain text; the direct call then shows that the route does answer.
    EXPECT_EQ(plain_requests, 0);
    EXPECT_EQ(WebRequest(plain_server.url("/plain"), "a=1"), "plain");
}

} // namespace
