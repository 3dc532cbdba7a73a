/*
 * Links game code and the platform host in both directions. Outgoing calls go to the installed
 * backend, and the result helpers turn a missing or differently typed answer into the caller's
 * fallback. Incoming callbacks may arrive on another thread; they are posted as tasks that look up
 * a handler by name. One mutex guards backend, handlers and poster, and it is released before any
 * of them is called.
 */
#include "engine/host/HostCalls.h"

#include <map>
#include <mutex>

#include "engine/Director.h"
#include "engine/Log.h"

namespace engine {
namespace {

struct HostState {
    std::mutex mutex;
    std::shared_ptr<HostBackend> backend;
    std::map<std::string, HostCallbackHandler> callbacks;
    MainThreadPoster poster;
};

HostState& state() {
    static HostState* s = new HostState;  // outlives every static destructor that may still log or call
    return *s;
}

MainThreadPoster currentPoster() {
    std::lock_guard<std::mutex> lock(state().mutex);
    if (state().poster) return state().poster;
    // Without a custom poster, tasks go to the Director's main thread.
    return [](std::function<void()> task) { Director::getInstance()->runOnMainThread(std::move(task)); };
}

}  // namespace

void setHostBackend(std::shared_ptr<HostBackend> backend) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().backend = std::move(backend);
}

std::shared_ptr<HostBackend> hostBackend() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().backend;
}

std::optional<HostValue> callHost(const HostCall& call) {
    // The backend is held for the call's length, so it may be replaced meanwhile.
    const std::shared_ptr<HostBackend> backend = hostBackend();
    if (!backend) return std::nullopt;
    return backend->callStatic(call);
}

// The type must match exactly: an int 1 is not taken as true but gives the fallback.
bool hostResultBool(const std::optional<HostValue>& result, bool fallback) {
    if (result)
        if (const bool* v = std::get_if<bool>(&*result)) return *v;
    return fallback;
}

// A 64-bit result is not narrowed; it gives the fallback too.
int hostResultInt(const std::optional<HostValue>& result, int fallback) {
    if (result)
        if (const int* v = std::get_if<int>(&*result)) return *v;
    return fallback;
}

std::string hostResultString(const std::optional<HostValue>& result, const std::string& fallback) {
    if (result)
        if (const std::string* v = std::get_if<std::string>(&*result)) return *v;
    return fallback;
}

void setHostCallback(const std::string& name, HostCallbackHandler handler) {
    std::lock_guard<std::mutex> lock(state().mutex);
    // An empty handler erases the entry, so the table holds no empty functions and delivery can
    // call what it finds.
    if (handler)
        state().callbacks[name] = std::move(handler);
    else
        state().callbacks.erase(name);
}

void clearHostCallback(const std::string& name) {
    setHostCallback(name, nullptr);
}

void deliverHostCallback(const std::string& name, std::vector<HostValue> args) {
    MainThreadPoster poster = currentPoster();
    // Copied into the task: the caller's buffers (JNI strings) are gone by the time it runs.
    poster([name, args = std::move(args)]() {
        HostCallbackHandler handler;
        {
            std::lock_guard<std::mutex> lock(state().mutex);
            // The lookup happens when the task runs, not when it is posted, so a callback cleared
            // in between is dropped.
            auto it = state().callbacks.find(name);
            if (it == state().callbacks.end()) return;
            handler = it->second;  // a copy: the handler may re-register itself
        }
        // Called outside the lock, because the mutex is not recursive and the handler may register
        // or clear callbacks.
        handler(args);
    });
}

void setHostCallbackPoster(MainThreadPoster poster) {
    std::lock_guard<std::mutex> lock(state().mutex);
    state().poster = std::move(poster);
}

// Gives text such as "HostBridge.open(I)V". The JNI backend also uses it as its method cache key,
// so class, method and signature must all stay in it.
std::string describeHostCall(const HostCall& call) {
    return call.className + "." + call.method + call.signature;
}

}  // namespace engine
