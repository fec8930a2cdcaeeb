#pragma once

#include <string>

// Certificates made once per test program with the openssl command, on first use, and removed when the program
// ends: an authority, a server certificate that it signed for 127.0.0.1, and a self-signed server certificate
// for the same address.
struct TestCertificates {
    std::string directory;
    std::string authority;
    std::string signed_certificate;
    std::string signed_key;
    std::string self_signed_certificate;
    std::string self_signed_key;
};

// Null when the openssl command is missing or fails; a test then skips.
const TestCertificates* test_certificates();
