/*
 * Rebuilds the process-wide state around each test and offers helpers for checking record files
 * byte by byte. SetUp() creates the harness, resets the state and installs a scripted host, which
 * a test then fills through config() and remoteBool(). Files are read and written below the
 * harness's writable directory, and time moves when a test calls setNow(). Bytes composes expected
 * file contents and intAt() picks single integers out of real ones.
 */
#pragma once
// A clean game state per test: a temporary writable directory, the shipped assets, an empty
// settings store, a scripted host and a captured log.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/host/HostCalls.h"
#include "engine/host/ScriptedHost.h"
#include "engine/Clock.h"
#include "engine/FileUtils.h"
#include "state/EngineGlue.h"
#include "support/Harness.h"
#include "support/ProcessState.h"
#include "state/uiData.h"

namespace statetest {

// The scripted host with the configuration items as a table (item -> text); an item not in
// the table answers "" (null), and without any item the method is missing.
class ScriptedHost : public engine::ScriptedHost {
public:
    // The handler is installed with the first item and looks the table up at call time, so later
    // items need no new handler. It captures this, so the host has to live as long as calls can
    // arrive.
    void config(int item, const std::string& text) {
        if (items_.empty()) {
            respond("getConfig", "(I)Ljava/lang/String;",
                    [this](const std::vector<engine::HostValue>& args) -> std::optional<engine::HostValue> {
                        const int item = std::get<int>(args.at(0));
                        auto it = items_.find(item);
                        return engine::HostValue(it == items_.end() ? std::string() : it->second);
                    });
        }
        items_[item] = text;
    }
    // A key that was not set answers false once any key has been set.
    void remoteBool(const std::string& key, bool value) {
        bools_[key] = value;
        respond("getRemoteConfigBoolean", "(Ljava/lang/String;)Z",
                [this](const std::vector<engine::HostValue>& args) -> std::optional<engine::HostValue> {
                    auto it = bools_.find(std::get<std::string>(args.at(0)));
                    return engine::HostValue(it != bools_.end() && it->second);
                });
    }

private:
    std::map<int, std::string> items_;
    std::map<std::string, bool> bools_;
};

class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<testsupport::Harness>();
        dir = harness->writableDir();
        // The path helpers add their own slash, so a trailing one is removed here.
        if (!dir.empty() && dir.back() == '/') dir.pop_back();
        testsupport::resetProcessState();
        host = std::make_shared<ScriptedHost>();
        engine::setHostBackend(host);
    }
    // The state is reset while the harness and its directory still exist.
    void TearDown() override {
        testsupport::resetProcessState();
        harness.reset();
    }

    // Local time of the clock (the harness keeps it at UTC) to a clock setting.
    static int64_t localSeconds(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
        // tm counts years from 1900 and months from 0, so March 2024 is 124 and 2. timegm() reads
        // the fields as UTC, independent of the machine's time zone.
        std::tm t{};
        t.tm_year = y - 1900;
        t.tm_mon = mo - 1;
        t.tm_mday = d;
        t.tm_hour = h;
        t.tm_min = mi;
        t.tm_sec = s;
        return static_cast<int64_t>(timegm(&t));
    }
    static void setNow(int64_t seconds) { engine::Clock::set(static_cast<double>(seconds)); }

    void clearLog() { harness->logs().clear(); }
    // Matches a whole line; loggedContaining() accepts a part of one.
    bool logged(const std::string& line) const {
        const auto lines = harness->logs().lines();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    bool loggedContaining(const std::string& part) const { return harness->logs().contains(part); }
    std::string recordFile(const std::string& name) const { return dir + "/" + name + "_db"; }
    // A file that cannot be opened reads as an empty string; exists() tells the two apart.
    std::string readBytes(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void writeBytes(const std::string& path, const std::string& bytes) const {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }
    bool exists(const std::string& path) const { return std::filesystem::exists(path); }

    std::unique_ptr<testsupport::Harness> harness;
    std::string dir;
    std::shared_ptr<ScriptedHost> host;
};

// Little-endian bytes built by hand, independent of the game's writer.
struct Bytes {
    std::string b;
    // Lowest byte first: 258 becomes 02 01 00 00. The shift is done on the unsigned value, so -1
    // gives four ff bytes.
    Bytes& i32(int32_t v) {
        for (int k = 0; k < 4; ++k) b += static_cast<char>((static_cast<uint32_t>(v) >> (8 * k)) & 0xff);
        return *this;
    }
    Bytes& u8(int v) {
        b += static_cast<char>(v);
        return *this;
    }
    Bytes& raw(const std::string& s) {
        b += s;
        return *this;
    }
    Bytes& ints(int n, int32_t v) {
        for (int k = 0; k < n; ++k) i32(v);
        return *this;
    }
    Bytes& bytes(int n, int v) {
        for (int k = 0; k < n; ++k) u8(v);
        return *this;
    }
};

// The caller must make sure that four bytes exist from off on. Going through uint8_t keeps a byte
// such as ff from being sign-extended over the higher ones.
inline int32_t intAt(const std::string& b, size_t off) {
    uint32_t u = 0;
    for (int k = 0; k < 4; ++k) u |= uint32_t(uint8_t(b[off + k])) << (8 * k);
    return int32_t(u);
}

}  // namespace statetest
