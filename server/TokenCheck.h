#pragma once
// The signature of a stored-data request: token = md5(user_id + word + app_id + uuid + stamp)
// in lowercase hex, with the stamp (Unix seconds) close to the server's clock, so a captured
// request cannot be played back for long. The word is a setting; it never leaves this class.

#include <cstdint>
#include <string>

namespace pbserver {

class TokenCheck {
public:
    enum class Verdict { Valid, BadToken, StaleStamp };

    TokenCheck(std::string signingWord, std::int64_t windowSeconds)
        : word_(std::move(signingWord)), window_(windowSeconds) {}

    // stamp: decimal digits (the caller checked the form).
    Verdict check(const std::string& userId, const std::string& appId, const std::string& uuid,
                  const std::string& stamp, const std::string& token, std::int64_t now) const;

    // The token a client sends (tests, the load generator).
    static std::string sign(const std::string& userId, const std::string& word, const std::string& appId,
                            const std::string& uuid, const std::string& stamp);

    // Six ASCII letters, as the client insists.
    static bool validWord(const std::string& word);

private:
    std::string word_;
    std::int64_t window_;
};

}  // namespace pbserver
