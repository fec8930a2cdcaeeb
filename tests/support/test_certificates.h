#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

// Certificates made for one test run with the openssl command: an authority, a server certificate that it
// signed for 127.0.0.1, and a self-signed server certificate for the same address.
struct TestCertificates {
    std::string directory;
    std::string authority;
    std::string signed_certificate;
    std::string signed_key;
    std::string self_signed_certificate;
    std::string self_signed_key;

    // Nothing when the openssl command is missing or fails.
    static std::optional<TestCertificates> create() {
        namespace fs = std::filesystem;
        const fs::path dir = fs::temp_directory_path() / ("web_tests_tls_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        const auto at = [&](const char* name) { return (dir / name).string(); };
        std::ofstream(at("server.ext")) << "subjectAltName=IP:127.0.0.1\n"
                                           "basicConstraints=CA:FALSE\n"
                                           "extendedKeyUsage=serverAuth\n";
        const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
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
};
