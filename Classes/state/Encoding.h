#pragma once
// Text encodings the leaderboard requests need: percent-encoding for query values, an MD5
// digest for the request token and Base64 for the stored profile.

#include <string>
#include <string_view>

#include "engine/Base64.h"

namespace encoding {

// Letters, digits and "-._~" stay; a space becomes "+"; every other byte becomes %XX
// (uppercase hex).
std::string urlEncode(std::string_view text);

// The inverse of urlEncode (also accepts lowercase hex); a malformed escape is kept as is.
std::string urlDecode(std::string_view text);

// MD5 (RFC 1321) of the bytes, as 32 lowercase hex digits.
std::string md5Hex(std::string_view bytes);

// Base64 is the engine's (engine/Base64.h).
using engine::base64Decode;
using engine::base64Encode;

}  // namespace encoding
