#pragma once
// What every fuzz target shares: one quiet engine for the whole process (the shipped assets, a
// temporary writable directory, a set clock), and a way to cut one input into parts.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace fuzzsupport {

// Sets the engine up on first use; later calls only return its writable directory ("/" ended).
const std::string& environment();

// The input cut at every "\n--\n" into at most `maxParts` parts (the last keeps the rest).
std::vector<std::string> split(const uint8_t* data, size_t size, size_t maxParts);

// A target with several readers: sets the engine up, then hands the input after its first byte
// to the reader that byte chooses (the byte modulo their number). An empty input reads nothing.
// Returns libFuzzer's 0.
using Reader = void (*)(const std::string& text);
int readWithChosen(const uint8_t* data, size_t size, std::initializer_list<Reader> readers);

// Writes bytes to a file (replacing it); false when it cannot.
bool writeFile(const std::string& path, const std::string& bytes);

}  // namespace fuzzsupport
