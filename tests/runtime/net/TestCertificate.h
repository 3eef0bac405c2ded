#pragma once

#include <filesystem>
#include <string>

namespace tests::runtime::net {

// A fresh self-signed certificate and its key as PEM files, for one subject alternative name
// such as "IP:127.0.0.1" or "DNS:example.invalid".
class TestCertificate {
 public:
  static void write(const std::filesystem::path& certificate, const std::filesystem::path& key,
                    const std::string& subjectAltName);
};

}  // namespace tests::runtime::net
