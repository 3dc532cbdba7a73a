#pragma once
// The desktop program's host services: answers the game's host calls from the host file,
// simulates rewarded videos and sign-in, shows toasts, writes analytics to a JSON-lines file,
// logs store/feedback/quit requests, and records every call for the state dump.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "HostFile.h"
#include "engine/host/HostCalls.h"

namespace desktop {

class PlayGamesStandIn;

struct RecordedCall {
    std::string className;
    std::string method;
    std::string signature;
    std::vector<engine::HostValue> args;
    bool missing = false;
};

class DesktopHost : public engine::HostBackend {
public:
    // A headless rewarded video reports its outcome this many frames after the request.
    static constexpr int kHeadlessVideoFrames = 60;

    DesktopHost(HostFile file, std::string analyticsPath);

    std::optional<engine::HostValue> callStatic(const engine::HostCall& call) override;

    // Size reported for config items 4 and 5 when the host file does not give them.
    void setScreenSize(int width, int height);
    // Seconds since the epoch stamped on analytics lines.
    void setTimeSource(std::function<long long()> now) { now_ = std::move(now); }

    // The window shows videos and toasts itself; without these hooks (headless) a video ends
    // after kHeadlessVideoFrames frames with the host file's outcome, and toasts are only logged.
    std::function<void(int id)> onVideoRequested;
    std::function<void(const std::string& text)> onToast;
    // Play Games' leaderboard and achievements; without it they are only logged.
    std::shared_ptr<PlayGamesStandIn> playGames;
    // The game asked to quit ("onQuit", the back key on the home screen).
    std::function<void()> onQuitRequested;

    // A video shown by the window ended: watched to the end or closed.
    void finishVideo(int id, bool watched);
    // Headless videos wait for the input script's outcomes instead of ending by themselves.
    void setVideosScripted(bool scripted) { videosScripted_ = scripted; }
    // The oldest headless video on show ends so (nothing when none shows).
    void finishOldestVideo(bool watched);
    // One frame passed (drives headless videos).
    void onFrame();

    const std::vector<RecordedCall>& calls() const { return calls_; }
    const std::vector<std::string>& toasts() const { return toasts_; }
    bool signedIn() const { return signedIn_; }

    // The recorded calls as a JSON array of {"class", "method", "signature", "args", "missing"}.
    void writeCalls(rapidjson::Value& out, rapidjson::Document::AllocatorType& alloc) const;

private:
    struct PendingVideo {
        int id;
        int framesLeft;
    };

    std::optional<engine::HostValue> answer(const engine::HostCall& call);
    void appendAnalytics(const engine::HostCall& call);
    std::string configItem(int item) const;

    HostFile file_;
    std::string analyticsPath_;
    std::function<long long()> now_;
    int screenWidth_ = 720;
    int screenHeight_ = 1280;
    bool signedIn_ = false;
    bool videosScripted_ = false;
    std::vector<RecordedCall> calls_;
    std::vector<std::string> toasts_;
    std::vector<PendingVideo> pendingVideos_;
};

void hostValueToJson(const engine::HostValue& v, rapidjson::Value& out,
                     rapidjson::Document::AllocatorType& alloc);

}  // namespace desktop
