/*
 * Dispatches each host call by its method name alone; class and signature are only recorded or
 * logged. callStatic wraps answer, which replies from the host file and the sign-in state, and
 * keeps a record of the call either way. Outcomes go back to the game through deliverHostCallback:
 * sign-in results from within the call, video results later. Headless videos wait in
 * pendingVideos_ until onFrame counts them down or finishOldestVideo ends them, while a window
 * that takes the request reports through finishVideo.
 */
#include "DesktopHost.h"

#include <cstdio>
#include <ctime>
#include <type_traits>

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "PlayGamesStandIn.h"
#include "engine/Log.h"

namespace desktop {
namespace {

// Null when the argument is absent or not a string. The pointer leads into the call's own
// arguments, so it must not outlive the call.
const std::string* stringArg(const engine::HostCall& call, size_t i) {
    if (i >= call.args.size()) return nullptr;
    return std::get_if<std::string>(&call.args[i]);
}

// Accepts only an int; a 64-bit argument gives nullopt here, and wholeArg is the one that takes
// both.
std::optional<int> intArg(const engine::HostCall& call, size_t i) {
    if (i >= call.args.size()) return std::nullopt;
    if (auto v = std::get_if<int>(&call.args[i])) return *v;
    return std::nullopt;
}

// A Java int or long.
std::optional<long long> wholeArg(const engine::HostCall& call, size_t i) {
    if (i >= call.args.size()) return std::nullopt;
    if (auto v = std::get_if<int>(&call.args[i])) return *v;
    if (auto v = std::get_if<std::int64_t>(&call.args[i])) return *v;
    return std::nullopt;
}

// Builds log text such as toast("hi"). Strings are quoted but not escaped, so the result is for
// reading, not parsing.
std::string describe(const engine::HostCall& call) {
    std::string text = call.method + "(";
    for (size_t i = 0; i < call.args.size(); ++i) {
        if (i) text += ", ";
        std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                // bool is tested before the arithmetic types because it is one of them; the other
                // way round true would be printed as 1.
                if constexpr (std::is_same_v<T, std::monostate>)
                    text += "null";
                else if constexpr (std::is_same_v<T, bool>)
                    text += v ? "true" : "false";
                else if constexpr (std::is_same_v<T, std::string>)
                    text += "\"" + v + "\"";
                else if constexpr (std::is_arithmetic_v<T>)
                    text += std::to_string(v);
            },
            call.args[i]);
    }
    return text + ")";
}

}  // namespace

// Strings are copied into alloc with their explicit length, so the JSON does not depend on value
// afterwards and embedded zero bytes are kept. alloc must belong to the document that out ends up
// in. Types with no case of their own become null.
void hostValueToJson(const engine::HostValue& value, rapidjson::Value& out,
                     rapidjson::Document::AllocatorType& alloc) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            // As in describe, bool must come before the integral case, or it would be written as a
            // number.
            if constexpr (std::is_same_v<T, std::monostate>)
                out.SetNull();
            else if constexpr (std::is_same_v<T, bool>)
                out.SetBool(v);
            else if constexpr (std::is_same_v<T, std::string>)
                out.SetString(v.c_str(), static_cast<rapidjson::SizeType>(v.size()), alloc);
            else if constexpr (std::is_integral_v<T>)
                out.SetInt64(static_cast<int64_t>(v));
            else if constexpr (std::is_floating_point_v<T>)
                out.SetDouble(static_cast<double>(v));
            else
                out.SetNull();
        },
        value);
}

DesktopHost::DesktopHost(HostFile file, std::string analyticsPath)
    : file_(std::move(file)), analyticsPath_(std::move(analyticsPath)) {
    // Reads the member, because the parameter of the constructor has already been moved from.
    signedIn_ = file_.signedIn;
    now_ = [] { return static_cast<long long>(std::time(nullptr)); };
}

void DesktopHost::setScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

// An entry in the host file wins, even an empty one. Without one, items 4 and 5 give the screen
// size, "720" and "1280" until setScreenSize is called, and other items give an empty string.
std::string DesktopHost::configItem(int item) const {
    if (auto it = file_.config.find(item); it != file_.config.end()) return it->second;
    if (item == 4) return std::to_string(screenWidth_);
    if (item == 5) return std::to_string(screenHeight_);
    return "";
}

std::optional<engine::HostValue> DesktopHost::callStatic(const engine::HostCall& call) {
    RecordedCall record{call.className, call.method, call.signature, call.args, false};
    // A method the host file lists as missing never reaches answer, so it has no side effects, but
    // it is still recorded.
    if (file_.missing.count(call.method)) {
        record.missing = true;
        calls_.push_back(std::move(record));
        return std::nullopt;
    }
    auto result = answer(call);
    record.missing = !result.has_value();
    // Recorded after answering, since only then is missing known. If answer leads the game to make
    // another host call, that inner call stands first in calls_.
    calls_.push_back(std::move(record));
    return result;
}

std::optional<engine::HostValue> DesktopHost::answer(const engine::HostCall& call) {
    const std::string& m = call.method;
    // Reply of a method that returns nothing. It is still a value, so callStatic does not mark the
    // call as missing, as it does for nullopt.
    const engine::HostValue none{};

    if (m == "track" || m == "trackEvent") {
        appendAnalytics(call);
        return none;
    }
    if (m == "getRemoteConfigInt" || m == "getRemoteConfigBoolean" || m == "getRemoteConfigString") {
        const std::string* key = stringArg(call, 0);
        // A key that is absent or not a string is treated like an unknown one: the reply is 0,
        // false or an empty string.
        auto it = key ? file_.remote.find(*key) : file_.remote.end();
        if (m == "getRemoteConfigInt") return engine::HostValue(it == file_.remote.end() ? 0 : remoteAsInt(it->second));
        if (m == "getRemoteConfigBoolean")
            return engine::HostValue(it != file_.remote.end() && remoteAsBool(it->second));
        return engine::HostValue(it == file_.remote.end() ? std::string() : remoteAsString(it->second));
    }
    if (m == "getConfig") {
        auto item = intArg(call, 0);
        return engine::HostValue(item ? configItem(*item) : std::string());
    }
    if (m == "toast") {
        std::string text = stringArg(call, 0) ? *stringArg(call, 0) : std::string();
        engine::log("host: toast \"%s\"", text.c_str());
        toasts_.push_back(text);
        if (onToast) onToast(text);
        return none;
    }
    if (m == "hasRewardAd") return engine::HostValue(file_.rewardAd);
    if (m == "showRewardAd") {
        int id = intArg(call, 1).value_or(0);
        engine::log("host: rewarded video %d requested", id);
        // A window that sets the hook takes over the video and must call finishVideo itself; only
        // without the hook does the video join the countdown.
        if (onVideoRequested)
            onVideoRequested(id);
        else
            pendingVideos_.push_back({id, kHeadlessVideoFrames});
        return none;
    }
    if (m == "onQuit") {
        engine::log("host: the game asks to quit");
        if (onQuitRequested) onQuitRequested();
        return none;
    }
    if (m == "pauseGame" || m == "rate" || m == "feedback" ||
        m == "closeBanner" || m == "closeNativeBanner") {
        engine::log("host: %s requested: %s", call.className.c_str(), describe(call).c_str());
        return none;
    }
    if (m == "isLogin" || m == "isGoogleLogin") return engine::HostValue(signedIn_);
    if (m == "isGoogleSupport") return engine::HostValue(true);
    if (m == "silentLoginGoogle" || m == "loginGoogle") {
        int id = intArg(call, 0).value_or(0);
        // Set before the callback goes out, so a game that asks isLogin in response sees the new
        // state. A failed attempt does not sign out a player who was already signed in.
        if (file_.signIn) signedIn_ = true;
        engine::log("host: sign-in %d %s", id, file_.signIn ? "succeeds" : "fails");
        engine::deliverHostCallback("gr", {engine::HostValue(id), engine::HostValue(file_.signIn)});
        return none;
    }
    if (m == "updateGoogleLeaderBoard" || m == "updateGoogleAchievement") {
        int id = intArg(call, 0).value_or(0);
        engine::log("host: %s", describe(call).c_str());
        const std::string* name = stringArg(call, 1);
        if (playGames && signedIn_ && name) {
            if (m == "updateGoogleLeaderBoard")
                playGames->submitScore(*name, wholeArg(call, 2).value_or(0));
            else
                playGames->unlockAchievement(*name);
        }
        // The reply carries the sign-in state and goes out with or without a playGames object.
        engine::deliverHostCallback("gr", {engine::HostValue(id), engine::HostValue(signedIn_)});
        return none;
    }
    if (m == "showGoogleLeaderBoard") {
        engine::log("host: leaderboard shown: %s", describe(call).c_str());
        if (playGames && stringArg(call, 0)) playGames->showBoard(*stringArg(call, 0));
        return none;
    }
    if (m == "me") return engine::HostValue(file_.me);

    // Unknown methods end here, and callStatic records them as missing.
    engine::log("host: no desktop method %s %s", m.c_str(), call.signature.c_str());
    return std::nullopt;
}

// Does not touch pendingVideos_; callers with a queued video remove it first. The outcome comes
// before the id here, the reverse of the "gr" callbacks.
void DesktopHost::finishVideo(int id, bool watched) {
    engine::log("host: rewarded video %d %s", id, watched ? "watched" : "closed");
    engine::deliverHostCallback("rr", {engine::HostValue(watched), engine::HostValue(id)});
}

void DesktopHost::finishOldestVideo(bool watched) {
    if (pendingVideos_.empty()) {
        engine::log("host: no rewarded video on show to end");
        return;
    }
    // The id is copied before the erase, which destroys the entry. Requests are appended, so the
    // front is the oldest.
    const int id = pendingVideos_.front().id;
    pendingVideos_.erase(pendingVideos_.begin());
    finishVideo(id, watched);
}

// With scripted videos the countdown stands still and only finishOldestVideo ends them. Otherwise
// a count of 60 reaches 0 on the 60th call.
void DesktopHost::onFrame() {
    if (videosScripted_) return;
    for (size_t i = 0; i < pendingVideos_.size();) {
        if (--pendingVideos_[i].framesLeft <= 0) {
            int id = pendingVideos_[i].id;
            // Erased before the callback, which may lead to a new request and so grow the vector;
            // that is also why the loop uses an index. i stays put because the next entry has
            // moved into its place: with counts 1 and 5, the first ends and the second is then
            // lowered to 4 at index 0.
            pendingVideos_.erase(pendingVideos_.begin() + static_cast<long>(i));
            finishVideo(id, file_.rewardWatched);
        } else {
            ++i;
        }
    }
}

// Does nothing when no path was given. A file that cannot be opened is logged and the line
// dropped; the game's call is answered the same way.
void DesktopHost::appendAnalytics(const engine::HostCall& call) {
    if (analyticsPath_.empty()) return;
    rapidjson::Document line(rapidjson::kObjectType);
    auto& a = line.GetAllocator();
    line.AddMember("time", static_cast<int64_t>(now_()), a);
    line.AddMember("method", rapidjson::Value(call.method.c_str(), a), a);
    rapidjson::Value args(rapidjson::kArrayType);
    for (const auto& v : call.args) {
        rapidjson::Value item;
        hostValueToJson(v, item, a);
        // PushBack moves the value out of item, so each pass starts with a new one.
        args.PushBack(item, a);
    }
    line.AddMember("args", args, a);
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buf);
    line.Accept(writer);
    // Opened to append and closed again for each call, so earlier lines are kept and each line is
    // handed to the system at once. The writer escapes line breaks and zero bytes inside strings,
    // so a record stays on one line and "%s" prints all of it.
    FILE* f = std::fopen(analyticsPath_.c_str(), "ab");
    if (!f) {
        engine::log("host: cannot append analytics to %s", analyticsPath_.c_str());
        return;
    }
    std::fprintf(f, "%s\n", buf.GetString());
    std::fclose(f);
}

// Replaces whatever out held. Names and arguments are copied into alloc, so the array stays valid
// when calls_ grows later.
void DesktopHost::writeCalls(rapidjson::Value& out, rapidjson::Document::AllocatorType& alloc) const {
    out.SetArray();
    for (const auto& c : calls_) {
        rapidjson::Value item(rapidjson::kObjectType);
        item.AddMember("class", rapidjson::Value(c.className.c_str(), alloc), alloc);
        item.AddMember("method", rapidjson::Value(c.method.c_str(), alloc), alloc);
        item.AddMember("signature", rapidjson::Value(c.signature.c_str(), alloc), alloc);
        rapidjson::Value args(rapidjson::kArrayType);
        for (const auto& v : c.args) {
            rapidjson::Value a;
            hostValueToJson(v, a, alloc);
            args.PushBack(a, alloc);
        }
        item.AddMember("args", args, alloc);
        item.AddMember("missing", c.missing, alloc);
        out.PushBack(item, alloc);
    }
}

}  // namespace desktop
