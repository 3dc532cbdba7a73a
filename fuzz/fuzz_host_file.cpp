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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::environment();
    fuzzsupport::Choice choice;
    if (!fuzzsupport::choose(data, size, 3, choice)) return 0;
    const std::string& text = choice.text;
    switch (choice.which) {
        case 0: {
            desktop::HostFile host;
            std::string error;
            if (!desktop::HostFile::parse(text, &host, &error)) break;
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
            break;
        }
        case 1: {
            std::vector<desktop::InputEvent> events;
            std::string error;
            desktop::parseInputScript(text, &events, &error);
            break;
        }
        default:
            crossBridge(text);
            break;
    }
    return 0;
}
