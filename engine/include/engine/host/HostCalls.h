#pragma once
// Calls from the game to its host application (static methods looked up by class, name and
// JNI-style signature) and callbacks from the host back into the game.
//
// One interface, three backends: JNI on a phone, the desktop program's host services, and a
// scripted table for tests. The game never talks to a backend directly; it goes through
// callHost() and registers its callbacks with setHostCallback().

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// An argument or a result. std::monostate stands for "no value" (a void result); int64_t is a
// Java long ("J").
using HostValue = std::variant<std::monostate, bool, int, std::int64_t, std::string>;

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

// The backend in use; none installed means every method is missing. Safe from any thread.
void setHostBackend(std::shared_ptr<HostBackend> backend);
std::shared_ptr<HostBackend> hostBackend();

// Convenience over the installed backend.
std::optional<HostValue> callHost(const HostCall& call);

// Typed reads of a result, with the caller's default when the method is missing or answered
// with another type.
bool hostResultBool(const std::optional<HostValue>& result, bool fallback);
int hostResultInt(const std::optional<HostValue>& result, int fallback);
std::string hostResultString(const std::optional<HostValue>& result, const std::string& fallback);

// Native callbacks by name ("rr", "awd", "gr", ...). deliverHostCallback may be called from any
// thread: it copies the arguments and queues the registered handler on the main-thread queue,
// in arrival order. The handler is looked up when the queued work runs, so a name without a
// handler at that moment is ignored.
using HostCallbackHandler = std::function<void(const std::vector<HostValue>& args)>;
void setHostCallback(const std::string& name, HostCallbackHandler handler);
void clearHostCallback(const std::string& name);
void deliverHostCallback(const std::string& name, std::vector<HostValue> args);

// Where deliverHostCallback queues its work: the engine's main-thread queue unless replaced
// (a test may install its own). Passing nullptr restores the engine's queue.
using MainThreadPoster = std::function<void(std::function<void()>)>;
void setHostCallbackPoster(MainThreadPoster poster);

// "HostBridge.getConfig(I)Ljava/lang/String;" for log lines.
std::string describeHostCall(const HostCall& call);

}  // namespace engine
