/*
 * A host backend that answers from a table keyed by class, method and signature and records the
 * calls it receives, so code can run without a real platform behind it. One mutex guards table and
 * record.
 */
#include "engine/host/ScriptedHost.h"

namespace engine {

void ScriptedHost::answer(const std::string& method, const std::string& signature, HostValue value,
                          const std::string& className) {
    // A fixed answer is a responder that ignores its arguments and returns its captured copy.
    respond(
        method, signature, [value](const std::vector<HostValue>&) { return std::optional<HostValue>(value); },
        className);
}

void ScriptedHost::respond(const std::string& method, const std::string& signature, Responder responder,
                           const std::string& className) {
    std::lock_guard<std::mutex> lock(mutex_);
    // A second entry for the same key replaces the first.
    table_[Key{className, method, signature}] = std::move(responder);
}

void ScriptedHost::remove(const std::string& method, const std::string& signature,
                          const std::string& className) {
    std::lock_guard<std::mutex> lock(mutex_);
    table_.erase(Key{className, method, signature});
}

std::optional<HostValue> ScriptedHost::callStatic(const HostCall& call) {
    Responder responder;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before the lookup, so calls without an answer show up too.
        calls_.push_back(call);
        auto it = table_.find(Key{call.className, call.method, call.signature});
        if (it == table_.end()) return std::nullopt;
        responder = it->second;
    }
    // Runs on a copy outside the lock, so a responder may change the table or read the record.
    return responder(call.args);
}

std::vector<HostCall> ScriptedHost::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<HostCall> ScriptedHost::callsTo(const std::string& method) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<HostCall> out;
    for (const auto& c : calls_)
        if (c.method == method) out.push_back(c);
    return out;
}

void ScriptedHost::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

}  // namespace engine
