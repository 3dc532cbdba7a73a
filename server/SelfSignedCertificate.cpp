/*
 * Makes a key and a certificate signed with it, and tells whether a stored pair can still be used.
 * makeSelfSignedCertificate() fills in the certificate, signs it last and writes both files
 * through writePem(). certificateUsable() reads the pair back and returns false for a missing,
 * unreadable, mismatched or soon expiring one, so a caller can tell when to make a new pair.
 */
#include "SelfSignedCertificate.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

namespace pbserver {
namespace {

// Turns an OpenSSL free function into a deleter type, so Key and Cert release their objects on
// every return path.
template <typename T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using Key = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using Cert = std::unique_ptr<X509, Freer<X509, X509_free>>;

// The certificate is passed as both issuer and subject, because it signs itself. The "hash" value
// is computed from its public key, which must therefore be set before this is called.
bool addExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// Written beside the target and renamed over it, so a half-written file is never picked up.
bool writePem(const std::string& path, mode_t mode, bool (*write)(FILE*, void*), void* what) {
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) return false;
    FILE* f = ::fdopen(fd, "w");
    if (!f) {
        ::close(fd);
        return false;
    }
    bool ok = write(f, what);
    // fflush moves the stdio buffer to the kernel and fsync moves that to disk, both before the
    // rename makes the file visible. The fclose below closes fd as well.
    ok = std::fflush(f) == 0 && ::fsync(fd) == 0 && ok;
    std::fclose(f);
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool makeSelfSignedCertificate(const std::string& certFile, const std::string& keyFile, int days,
                               std::string* error) {
    Key key(EVP_EC_gen("P-256"));
    Cert cert(X509_new());
    if (!key || !cert) {
        *error = "cannot make a key";
        return false;
    }
    unsigned char serial[16];
    RAND_bytes(serial, sizeof serial);
    // With the top bit clear the serial needs no extra leading zero byte in its ASN.1 form and
    // stays within 16 bytes.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // The field counts from zero: 2 means X.509 version 3, which extensions require.
    X509_set_version(cert.get(), 2);
    // Starts an hour in the past, so a clock that runs slightly behind does not find the
    // certificate not yet valid.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), static_cast<long>(days) * 86400);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1,
                               0);
    X509_set_issuer_name(cert.get(), name);
    const bool extended = addExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") &&
                          addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE") &&
                          addExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign") &&
                          addExtension(cert.get(), NID_subject_key_identifier, "hash");
    // The signature covers all fields and extensions, so nothing in the certificate may change
    // after this.
    if (!extended || X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0) {
        *error = "cannot sign the certificate";
        return false;
    }
    auto writeKey = [](FILE* f, void* k) {
        return PEM_write_PrivateKey(f, static_cast<EVP_PKEY*>(k), nullptr, nullptr, 0, nullptr, nullptr) == 1;
    };
    auto writeCert = [](FILE* f, void* c) { return PEM_write_X509(f, static_cast<X509*>(c)) == 1; };
    // If the certificate cannot be written after the key was, a new key lies beside an old
    // certificate; certificateUsable() notices that they do not match.
    if (!writePem(keyFile, 0600, writeKey, key.get())) {
        *error = "cannot write " + keyFile;
        return false;
    }
    if (!writePem(certFile, 0644, writeCert, cert.get())) {
        *error = "cannot write " + certFile;
        return false;
    }
    return true;
}

bool certificateUsable(const std::string& certFile, const std::string& keyFile) {
    FILE* cf = std::fopen(certFile.c_str(), "r");
    if (!cf) return false;
    Cert cert(PEM_read_X509(cf, nullptr, nullptr, nullptr));
    std::fclose(cf);
    FILE* kf = std::fopen(keyFile.c_str(), "r");
    if (!kf) return false;
    Key key(PEM_read_PrivateKey(kf, nullptr, nullptr, nullptr));
    std::fclose(kf);
    if (!cert || !key || X509_check_private_key(cert.get(), key.get()) != 1) return false;
    time_t tomorrow = time(nullptr) + 86400;
    // X509_cmp_time returns 0 for a time it cannot parse, which counts as unusable here.
    return X509_cmp_time(X509_get0_notAfter(cert.get()), &tomorrow) > 0;
}

}  // namespace pbserver
