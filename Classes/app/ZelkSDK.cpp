/*
 * Matches host outcomes to the listeners waiting for them. A request registers the callbacks,
 * takes the next id, stores its listener and only then calls the host; when the host lacks the
 * method, a failure is sent through the same callback slot. Outcomes come back through the lambdas
 * in init, which check the argument types before passing them on. Reward and Google requests have
 * separate counters and maps, so equal ids in the two do not clash.
 */
#include "app/ZelkSDK.h"

#include "app/HostBridge.h"
#include "engine/host/HostCalls.h"

int ZelkSDK::rewardIndex_ = 0;
std::map<int, ZelkSDK::Completion> ZelkSDK::rewardListeners_;
int ZelkSDK::googleCallbackId_ = 0;
std::map<int, ZelkSDK::Completion> ZelkSDK::googleCallbacks_;
std::function<void(bool, int)> ZelkSDK::rewardAdCallback_;
std::function<void(int, const std::string&)> ZelkSDK::adclosedCallback_;

namespace {

bool installed = false;

// Null when the argument is missing or holds another type; std::get_if matches the exact
// alternative, so a number is not taken for a bool.
template <typename T>
const T* argAt(const std::vector<engine::HostValue>& args, size_t i) {
    return i < args.size() ? std::get_if<T>(&args[i]) : nullptr;
}

// Takes the listener out before running it, so a second outcome for the id finds nothing.
void complete(std::map<int, ZelkSDK::Completion>& listeners, int id, bool ok) {
    auto it = listeners.find(id);
    if (it == listeners.end()) return;
    ZelkSDK::Completion done = std::move(it->second);
    listeners.erase(it);
    if (done) done(ok);
}

}  // namespace

void ZelkSDK::init() {
    if (installed) return;
    installed = true;
    // Malformed arguments (a host with other signatures) are dropped rather than guessed at.
    engine::setHostCallback("rr", [](const std::vector<engine::HostValue>& args) {
        const bool* ok = argAt<bool>(args, 0);
        const int* id = argAt<int>(args, 1);
        if (ok && id) onRewardResult(*ok, *id);
    });
    engine::setHostCallback("awd", [](const std::vector<engine::HostValue>& args) {
        const int* type = argAt<int>(args, 0);
        const std::string* tag = argAt<std::string>(args, 1);
        if (type) onAdClosed(*type, tag ? *tag : std::string());
    });
    engine::setHostCallback("gr", [](const std::vector<engine::HostValue>& args) {
        const int* id = argAt<int>(args, 0);
        const bool* ok = argAt<bool>(args, 1);
        if (id && ok) onGoogleResult(*id, *ok);
    });
}

bool ZelkSDK::hasRewardAd(const std::string& tag) {
    return HostBridge::hasRewardAd(tag);
}

void ZelkSDK::showRewardAd(const std::string& tag, Completion done) {
    init();
    const int id = ++rewardIndex_;
    // The listener must be stored before the host call, or an outcome arriving during it would
    // find nothing.
    rewardListeners_[id] = std::move(done);
    if (!HostBridge::showRewardAd(tag, id)) failRewardRequest(id);
}

int ZelkSDK::addGoogleRequest(Completion done) {
    init();
    const int id = ++googleCallbackId_;
    googleCallbacks_[id] = std::move(done);
    return id;
}

void ZelkSDK::loginGoogle(Completion done) {
    const int id = addGoogleRequest(std::move(done));
    if (!HostBridge::loginGoogle(id)) failGoogleRequest(id);
}

void ZelkSDK::silentLoginGoogle(Completion done) {
    const int id = addGoogleRequest(std::move(done));
    if (!HostBridge::silentLoginGoogle(id)) failGoogleRequest(id);
}

void ZelkSDK::onRewardResult(bool ok, int id) {
    // Runs even when no listener waits for the id, for example on a second outcome.
    if (rewardAdCallback_) rewardAdCallback_(ok, id);
    complete(rewardListeners_, id, ok);
}

void ZelkSDK::onAdClosed(int type, const std::string& tag) {
    if (adclosedCallback_) adclosedCallback_(type, tag);
    // The player closed the video early: the pending request ends unwatched.
    if (type == 2) onRewardResult(false, rewardIndex_);
}

void ZelkSDK::onGoogleResult(int id, bool ok) {
    complete(googleCallbacks_, id, ok);
}

void ZelkSDK::failRewardRequest(int id) {
    // Order and types must match what the "rr" lambda reads: {false, 3} ends in
    // onRewardResult(false, 3). The "gr" slot has the id first.
    engine::deliverHostCallback("rr", {false, id});
}

void ZelkSDK::failGoogleRequest(int id) {
    engine::deliverHostCallback("gr", {id, false});
}

void ZelkSDK::reset() {
    rewardIndex_ = 0;
    googleCallbackId_ = 0;
    rewardListeners_.clear();
    googleCallbacks_.clear();
    rewardAdCallback_ = nullptr;
    adclosedCallback_ = nullptr;
    // Lowering the flag lets the next request register the callbacks again.
    installed = false;
    engine::clearHostCallback("rr");
    engine::clearHostCallback("awd");
    engine::clearHostCallback("gr");
}
