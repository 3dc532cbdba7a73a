#include "FuzzSupport.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "support/Harness.h"

namespace fuzzsupport {

const std::string& environment() {
    // The log sink drops everything: a log line per bad input would cost more than the parse.
    static const bool quiet = [] {
        engine::setLogSink([](const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    static auto* harness = new testsupport::Harness();  // lives as long as the process
    // Saves sync their files: on a memory file system that costs nothing, so the fuzzer runs
    // many more inputs a second.
    static const std::string* dir = [] {
        char pattern[] = "/dev/shm/polyblock-fuzz-XXXXXX";
        if (!mkdtemp(pattern)) return &harness->writableDir();
        auto* path = new std::string(std::string(pattern) + "/");  // outlives the exit handlers
        engine::FileUtils::getInstance()->setWritablePath(*path);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*dir, ec);
            std::filesystem::remove_all(harness->writableDir(), ec);
        });
        return static_cast<const std::string*>(path);
    }();
    return *dir;
}

std::vector<std::string> split(const uint8_t* data, size_t size, size_t maxParts) {
    static const std::string kSeparator = "\n--\n";
    const std::string all(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parts;
    size_t pos = 0;
    while (parts.size() + 1 < maxParts) {
        const size_t at = all.find(kSeparator, pos);
        if (at == std::string::npos) break;
        parts.push_back(all.substr(pos, at - pos));
        pos = at + kSeparator.size();
    }
    parts.push_back(all.substr(pos));
    return parts;
}

int readWithChosen(const uint8_t* data, size_t size, std::initializer_list<Reader> readers) {
    environment();
    if (size == 0 || readers.size() == 0) return 0;
    const Reader reader = readers.begin()[data[0] % readers.size()];
    reader(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    return 0;
}

bool writeFile(const std::string& path, const std::string& bytes) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace fuzzsupport
