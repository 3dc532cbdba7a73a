#pragma once
// A certificate of our own for a server on this machine: an EC P-256 key and a certificate for
// 127.0.0.1 and localhost, signed by itself, which the client is then told to trust. The key
// file is readable by its owner only.

#include <string>

namespace pbserver {

bool makeSelfSignedCertificate(const std::string& certFile, const std::string& keyFile, int days,
                               std::string* error);

// True when both files exist, the key matches the certificate, and it is valid for another day.
bool certificateUsable(const std::string& certFile, const std::string& keyFile);

}  // namespace pbserver
