#pragma once
// Calls from the game to its host application (static methods looked up by class, name and
// JNI-style signature) and callbacks from the host back into the game.
//
// One interface, three backends: JNI on a phone, the desktop program's host services, and a
// scripted table for tests. The game never talks to a backend directly; it goes through
// callHost() and registers its callbacks with setHostCallback().

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// An argument or a result. std::monostate stands for "no value" (a void result).
using HostValue = std::variant<std::monostate, bool, int, std::string>;

struct HostCall {
    std::string className;  // "HostBridge", "HostActivity"
    std::string method;     // "getConfig"
    std::string signature;  // "(I)Ljava/lang/String;"
    std::vector<HostValue> args;
};

class HostBackend {
public:
    virtual ~HostBackend() = default;
    // nullopt when the host has no such method: the caller's default stands. A string method
    // that returns null answers with an empty string.
    virtual std::optional<HostValue> callStatic(const HostCall& call) = 0;
};

// The backend in use; none installed means every method is missing.
void setHostBackend(std::shared_ptr<HostBackend> backend);
std::shared_ptr<HostBackend> hostBackend();

// Convenience over the installed backend.
std::optional<HostValue> callHost(const HostCall& call);

// Native callbacks by name ("rr", "awd", "gr", ...). deliverHostCallback may be called from any
// thread: it copies the arguments and queues the registered handler on the main-thread queue,
// in arrival order. An unregistered name is ignored.
using HostCallbackHandler = std::function<void(const std::vector<HostValue>& args)>;
void setHostCallback(const std::string& name, HostCallbackHandler handler);
void deliverHostCallback(const std::string& name, std::vector<HostValue> args);

}  // namespace engine
