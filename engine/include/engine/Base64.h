#pragma once
// Base64 (the standard alphabet, "=" padding), the one codec of the engine and the game.

#include <string>
#include <string_view>

namespace engine {

std::string base64Encode(std::string_view bytes);

// False, with `out` empty, when the text is not padded Base64. ASCII whitespace is skipped
// wherever it stands, as property lists wrap their data over lines; any other stray character
// fails the whole text rather than being dropped.
bool base64Decode(std::string_view text, std::string& out);

}  // namespace engine
