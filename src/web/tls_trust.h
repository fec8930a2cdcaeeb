#pragma once

#include <string>

namespace web {

// The certificate authorities that TLS peers are checked against: the system's store by default, or the PEM
// bundle named here. Peers are verified either way. Process-wide; tests name an authority of their own.
void set_trusted_certificates(std::string pem_file);
std::string trusted_certificates();

} // namespace web
