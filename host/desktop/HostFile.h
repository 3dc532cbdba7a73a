#pragma once
// The desktop host's description file (--host FILE): configuration items, remote values, methods
// that behave as missing, and the outcome of rewarded videos and sign-in.
//
//   {"config": {"6": "en", "9": "build-key"}, "remote": {"mode_8x8": false},
//    "missing": ["track"], "rewardAd": true, "rewardWatched": true,
//    "signedIn": false, "signIn": true, "me": "{\"id\": \"42\"}"}

#include <map>
#include <optional>
#include <set>
#include <string>
#include <variant>

namespace desktop {

using RemoteValue = std::variant<bool, double, std::string>;

struct HostFile {
    std::map<int, std::string> config;
    std::map<std::string, RemoteValue> remote;
    std::set<std::string> missing;
    bool rewardAd = true;       // "hasRewardAd" answer
    bool rewardWatched = true;  // outcome of a headless rewarded video
    bool signedIn = false;      // player signed in at start
    bool signIn = true;         // outcome of a sign-in request
    std::string me = "{}";      // the player's profile ("me")

    // Frame size from config items 4 and 5, when both are positive integers.
    std::optional<std::pair<int, int>> frameSize() const;

    static bool parse(const std::string& text, HostFile* out, std::string* error);
    static bool load(const std::string& path, HostFile* out, std::string* error);
};

bool remoteAsBool(const RemoteValue& v);
int remoteAsInt(const RemoteValue& v);
std::string remoteAsString(const RemoteValue& v);

}  // namespace desktop
