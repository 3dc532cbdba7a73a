#pragma once
// Decoded pixels in memory: RGBA, 8 bits per channel, top row first.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;

    bool empty() const { return width <= 0 || height <= 0; }

    // Any format SDL2_image reads (PNG, JPEG, ...). False (with a log line) when it cannot.
    bool loadFile(const std::string& path);
    bool loadMemory(const void* data, size_t size);

    const uint8_t* pixel(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Writes RGBA rows (top row first) as an 8-bit RGBA PNG; false when the file cannot be written.
bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace engine
