/*
 * Decides whether a request was signed with the server's word, by rebuilding the token from the
 * request's own fields and comparing. The stamp's age is looked at only after the token matches,
 * so StaleStamp is reported only for a request that was properly signed. Nothing is kept between
 * calls.
 */
#include "TokenCheck.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <cstdlib>

namespace pbserver {

// The order of the five parts belongs to the format: client and server must join them alike.
// Returns an empty string when the digest fails, which check() turns into BadToken.
std::string TokenCheck::sign(const std::string& userId, const std::string& word, const std::string& appId,
                             const std::string& uuid, const std::string& stamp) {
    const std::string text = userId + word + appId + uuid + stamp;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (!EVP_Digest(text.data(), text.size(), digest, &size, EVP_md5(), nullptr)) return {};
    static const char* const hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < size; ++i) {
        // High half first: the byte 0xAF becomes "af".
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 15];
    }
    return out;
}

bool TokenCheck::validWord(const std::string& word) {
    if (word.size() != 6) return false;
    for (char c : word)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

TokenCheck::Verdict TokenCheck::check(const std::string& userId, const std::string& appId, const std::string& uuid,
                                      const std::string& stamp, const std::string& token, std::int64_t now) const {
    std::string given = token;
    // A token in uppercase hex is accepted too, as sign() writes lowercase.
    for (char& c : given)
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    const std::string expected = sign(userId, word_, appId, uuid, stamp);
    // Compared in constant time: the answer's timing says nothing about how much of it matched.
    if (expected.empty() || given.size() != expected.size() ||
        CRYPTO_memcmp(given.data(), expected.data(), expected.size()) != 0)
        return Verdict::BadToken;
    const long long at = std::strtoll(stamp.c_str(), nullptr, 10);
    // Both ends are included: with a window of 300 and now at 1000, stamps from 700 to 1300 pass.
    if (at < now - window_ || at > now + window_) return Verdict::StaleStamp;
    return Verdict::Valid;
}

}  // namespace pbserver
