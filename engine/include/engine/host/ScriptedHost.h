#pragma once
// A host backend for tests and tools: answers come from a table, every call is recorded.
// A method that is not in the table is missing (the caller's default stands).

#include <map>
#include <mutex>
#include <tuple>

#include "engine/host/HostCalls.h"

namespace engine {

class ScriptedHost : public HostBackend {
public:
    // Computes an answer from the arguments; nullopt acts as a missing method.
    using Responder = std::function<std::optional<HostValue>(const std::vector<HostValue>& args)>;

    // A fixed answer for class.method with this signature.
    void answer(const std::string& method, const std::string& signature, HostValue value,
                const std::string& className = "HostBridge");
    // An answer worked out per call (runs on the calling thread, outside the host's lock).
    void respond(const std::string& method, const std::string& signature, Responder responder,
                 const std::string& className = "HostBridge");
    // Makes the method missing again.
    void remove(const std::string& method, const std::string& signature,
                const std::string& className = "HostBridge");

    std::optional<HostValue> callStatic(const HostCall& call) override;

    // Every call so far, found or not, in order.
    std::vector<HostCall> calls() const;
    // The calls of one method name (any signature).
    std::vector<HostCall> callsTo(const std::string& method) const;
    void clearCalls();

private:
    using Key = std::tuple<std::string, std::string, std::string>;
    mutable std::mutex mutex_;
    std::map<Key, Responder> table_;
    std::vector<HostCall> calls_;
};

}  // namespace engine
