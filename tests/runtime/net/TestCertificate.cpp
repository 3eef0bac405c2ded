/*
 * Makes a throwaway P-256 key and a certificate signed with that same key, then writes both as
 * PEM. The certificate is filled in field by field, given its extensions, and signed last, because
 * the signature covers what was set before it. A failed check() throws, and the smart pointers
 * then release the OpenSSL objects and the file.
 */
#include "tests/runtime/net/TestCertificate.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

namespace tests::runtime::net {

namespace {

// Carries the OpenSSL free function as a template argument, so the unique_ptr needs no stored
// function pointer.
template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};

void check(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("certificate: ") + what + " failed");
}

// The callback returns OpenSSL's result, where 1 means success.
void writePem(const std::filesystem::path& path, const std::function<int(FILE*)>& write) {
  std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "w"), &std::fclose);
  check(file != nullptr, "opening the file");
  check(write(file.get()) == 1, "writing PEM");
}

}  // namespace

void TestCertificate::write(const std::filesystem::path& certificate,
                            const std::filesystem::path& key, const std::string& subjectAltName) {
  std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>> pkey(EVP_EC_gen("P-256"));
  check(pkey != nullptr, "making the key");
  std::unique_ptr<X509, Deleter<X509, X509_free>> x509(X509_new());
  check(x509 != nullptr, "making the certificate");
  // Versions count from zero, so 2 means X.509 v3, which extensions require.
  X509_set_version(x509.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(x509.get()), 1);
  // Starting an hour back tolerates clocks that disagree slightly.
  X509_gmtime_adj(X509_getm_notBefore(x509.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x509.get()), 24 * 3600);
  X509_set_pubkey(x509.get(), pkey.get());
  X509_NAME* name = X509_get_subject_name(x509.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>("publisher test"), -1, -1, 0);
  // Issuer and subject are the same name, as a self-signed certificate needs.
  X509_set_issuer_name(x509.get(), name);
  X509V3_CTX context;
  X509V3_set_ctx_nodb(&context);
  X509V3_set_ctx(&context, x509.get(), x509.get(), nullptr, nullptr, 0);
  for (const auto& [nid, value] :
       {std::pair{NID_subject_alt_name, subjectAltName},
        std::pair{NID_basic_constraints, std::string("critical,CA:TRUE")}}) {
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    check(extension != nullptr, "making an extension");
    // The certificate takes a copy, so the extension is still ours to free.
    X509_add_ext(x509.get(), extension, -1);
    X509_EXTENSION_free(extension);
  }
  // X509_sign returns the signature's size, so success is a positive number rather than 1.
  check(X509_sign(x509.get(), pkey.get(), EVP_sha256()) > 0, "signing");
  writePem(certificate, [&](FILE* file) { return PEM_write_X509(file, x509.get()); });
  writePem(key, [&](FILE* file) {
    return PEM_write_PrivateKey(file, pkey.get(), nullptr, nullptr, 0, nullptr, nullptr);
  });
}

}  // namespace tests::runtime::net
