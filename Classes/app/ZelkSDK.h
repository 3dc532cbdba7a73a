#pragma once
// Requests to the host whose outcome comes back later through a native callback: rewarded
// videos ("rr", "awd") and Play Games sign-in style requests ("gr"). Each request gets a new
// id; its listener runs once, on the main thread, when the outcome for that id arrives.

#include <functional>
#include <map>
#include <string>

class ZelkSDK {
public:
    using Completion = std::function<void(bool ok)>;

    static int rewardIndex_;
    static std::map<int, Completion> rewardListeners_;
    static int googleCallbackId_;
    static std::map<int, Completion> googleCallbacks_;
    // Told of every video outcome and every ad-closed report, before the request's listener.
    static std::function<void(bool ok, int id)> rewardAdCallback_;
    static std::function<void(int type, const std::string& tag)> adclosedCallback_;

    // Registers the native callbacks with the engine; every request below does it too.
    static void init();

    static bool hasRewardAd(const std::string& tag);
    // Plays a rewarded video; done receives true when it was watched to the end.
    static void showRewardAd(const std::string& tag, Completion done);

    // A new sign-in style request id with its listener (the caller then makes the host call);
    // see failRequest for a host that lacks the method.
    static int addGoogleRequest(Completion done);
    static void loginGoogle(Completion done);
    static void silentLoginGoogle(Completion done);

    // Outcomes, as the callbacks deliver them on the main thread.
    static void onRewardResult(bool ok, int id);
    static void onAdClosed(int type, const std::string& tag);
    static void onGoogleResult(int id, bool ok);

    // The host cannot run request id (its method is missing): it fails, later, on the main
    // thread, exactly as if the host had reported the failure.
    static void failRewardRequest(int id);
    static void failGoogleRequest(int id);

    // Forgets every listener, callback slot and counter (tests; a fresh start).
    static void reset();
};
