#include "fault_fixture.h"
#include "header_expectations.h"
#include "local_server.h"
#include "raw_replies.h"
#include "search_expectations.h"
#include "standin_routes.h"
#include "test_certificates.h"
#include "tls_local_server.h"
#include "web/tls_trust.h"

#include <atomic>
#include <filesystem>

namespace {

// Every request first goes over plain HTTP to the fault server, which sends it on to an HTTPS server: one whose
// certificate the test authority signed but which sends it back to plain HTTP, one with a self-signed
// certificate, and, to show that the road itself is open, one signed and answering as the stand-in does.
class TlsFaultTest : public FaultTest {
protected:
    void SetUp() override {
        certificates = test_certificates();
        if (!certificates)
            GTEST_SKIP() << "the openssl command could not make test certificates";
        plain.http.set_pre_routing_handler([this](const httplib::Request&, httplib::Response&) {
            ++plain_requests;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        standin::add_routes(plain.http, links_site, 1);
        downgrading = start_tls(certificates->signed_certificate, certificates->signed_key);
        downgrading->https.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& reply) {
            reply.set_redirect(plain.url(request.target), 307);
            return httplib::Server::HandlerResponse::Handled;
        });
        self_signed = start_tls(certificates->self_signed_certificate, certificates->self_signed_key);
        standin::add_routes(self_signed->https, links_site, 1);
        trusted = start_tls(certificates->signed_certificate, certificates->signed_key);
        standin::add_routes(trusted->https, links_site, 1);
        plain.start();
        downgrading->start();
        self_signed->start();
        trusted->start();
        web::set_trusted_certificates(certificates->authority);
    }

    void TearDown() override { web::set_trusted_certificates(saved_trust); }

    static std::unique_ptr<TlsLocalServer> start_tls(const std::string& certificate, const std::string& key) {
        auto server = std::make_unique<TlsLocalServer>(certificate, key);
        // A connection left in the client's cache would hold up stop() for the server's keep-alive time.
        server->https.set_keep_alive_max_count(1);
        return server;
    }

    void send_every_request_to(const TlsLocalServer& target) {
        server.respond_with(raw::redirect_to("https://127.0.0.1:" + std::to_string(target.port())));
    }

    // Where the stand-in's pages link to; the servers' own ports are not known before they start.
    static constexpr const char* links_site = "https://site.example";
    const std::string saved_trust = web::trusted_certificates();
    const TestCertificates* certificates = nullptr;
    LocalServer plain;
    std::atomic<int> plain_requests{0};
    std::unique_ptr<TlsLocalServer> downgrading;
    std::unique_ptr<TlsLocalServer> self_signed;
    std::unique_ptr<TlsLocalServer> trusted;
};

TEST_F(TlsFaultTest, SearchesThroughARefusedHttpsHopFindNothingAndTheNextSucceeds) {
    for (TlsLocalServer* refused : {downgrading.get(), self_signed.get()}) {
        SCOPED_TRACE(refused == downgrading.get() ? "downgrade to http" : "self-signed certificate");
        send_every_request_to(*refused);
        EXPECT_EQ(search(), nothing_found());
        heal();
        EXPECT_EQ(search().rows, std::vector<QStringList>{healthy_row()});
    }
    EXPECT_EQ(plain_requests, 0) << "no request may follow the redirect back to plain HTTP";

    send_every_request_to(*trusted);
    const SearchOutcome secure = search();
    EXPECT_EQ(secure.rows, std::vector<QStringList>{healthy_row()});
    EXPECT_TRUE(secure.messages.isEmpty());
    expect_window_usable_and_clearable();
}

TEST_F(TlsFaultTest, HeaderThroughARefusedHttpsHopKeepsItsDesignAndIsLaidOut) {
    for (TlsLocalServer* refused : {downgrading.get(), self_signed.get()}) {
        SCOPED_TRACE(refused == downgrading.get() ? "downgrade to http" : "self-signed certificate");
        send_every_request_to(*refused);
        EXPECT_EQ(run_header_task(), header_unchanged());
        expect_header_laid_out();
    }
    EXPECT_EQ(plain_requests, 0) << "no request may follow the redirect back to plain HTTP";

    send_every_request_to(*trusted);
    EXPECT_EQ(run_header_task(), standin_header(links_site));
}

} // namespace
