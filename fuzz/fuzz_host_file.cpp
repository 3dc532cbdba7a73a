// What the host hands the game: the desktop host's description file and input script, and
// the strings that cross the bridge from Java (UTF-16 both ways). The first byte chooses.
#include <cstdlib>

#include "FuzzSupport.h"
#include "HostFile.h"
#include "InputScript.h"
#include "app/ResourceSelector.h"
#include "engine/host/JniHost.h"

namespace {

// A string that has crossed the bridge once crosses it again unchanged.
void crossBridge(const std::string& text) {
    const std::string once = engine::jni::utf16ToUtf8(engine::jni::utf8ToUtf16(text));
    const std::string twice = engine::jni::utf16ToUtf8(engine::jni::utf8ToUtf16(once));
    if (once != twice) {
        std::fprintf(stderr, "host strings: a string changed on its second crossing\n");
        std::abort();
    }
}

void readHostFile(const std::string& text) {
    desktop::HostFile host;
    std::string error;
    if (!desktop::HostFile::parse(text, &host, &error)) return;
    host.frameSize();
    for (const auto& [item, value] : host.config) crossBridge(value);
    for (const auto& [key, value] : host.remote) {
        desktop::remoteAsBool(value);
        desktop::remoteAsInt(value);
        crossBridge(desktop::remoteAsString(value));
    }
    crossBridge(host.me);
    if (auto it = host.config.find(6); it != host.config.end())
        ResourceSelector::sanitiseLanguage(it->second);
}

void readInputScript(const std::string& text) {
    std::vector<desktop::InputEvent> events;
    std::string error;
    desktop::parseInputScript(text, &events, &error);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzzsupport::readWithChosen(data, size, {readHostFile, readInputScript, crossBridge});
}
