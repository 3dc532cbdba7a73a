#pragma once
// What every fuzz target shares: one quiet engine for the whole process (the shipped assets, a
// temporary writable directory, a set clock), and a way to cut one input into parts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzzsupport {

// Sets the engine up on first use; later calls only return its writable directory ("/" ended).
const std::string& environment();

// The input cut at every "\n--\n" into at most `maxParts` parts (the last keeps the rest).
std::vector<std::string> split(const uint8_t* data, size_t size, size_t maxParts);

// A target with several readers: the first byte chooses one of `readers` (`which`), the rest is
// its input. False for an empty input.
struct Choice {
    int which = 0;
    std::string text;
};
bool choose(const uint8_t* data, size_t size, int readers, Choice& out);

// Writes bytes to a file (replacing it); false when it cannot.
bool writeFile(const std::string& path, const std::string& bytes);

}  // namespace fuzzsupport
