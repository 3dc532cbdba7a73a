#pragma once
// The game's calls to its host application: static methods of the host classes "HostBridge"
// and "HostActivity". A method the host does not have is skipped and the default below stands.

#include <cstdint>
#include <string>

class HostBridge {
public:
    // Analytics.
    static void track(const std::string& event);
    static void trackEvent(const std::string& name, const std::string& values);
    static void trackEvent(const std::string& name, const std::string& key, const std::string& value,
                           int number);

    // Remote configuration, asked each time (never cached): missing reads as 0, false, "".
    static int getRemoteConfigInt(const std::string& key);
    static bool getRemoteConfigBoolean(const std::string& key);
    static std::string getRemoteConfigString(const std::string& key);

    // Numbered configuration item: "{}" when the method is missing, "" when the host returns null.
    static std::string getConfig(int item);

    static void toast(const std::string& text);

    // Rewarded video: false when missing. The outcome of showRewardAd arrives through "rr".
    static bool hasRewardAd(const std::string& tag);
    static bool showRewardAd(const std::string& tag, int id);

    static void pauseGame();
    static void onQuit();
    static void rate();

    // Sign-in state: false when missing. The outcome of a sign-in arrives through "gr".
    static bool isLogin();
    static bool isGoogleSupport();
    static bool isGoogleLogin();
    static bool silentLoginGoogle(int id);
    static bool loginGoogle(int id);

    static void closeBanner();
    static void closeBanner(const std::string& slot);
    static void closeNativeBanner();
    static void closeNativeBanner(const std::string& slot);

    // The player's profile as JSON text: "{}" when missing.
    static std::string me();

    // Play Games: outcomes through "gr".
    static bool updateGoogleLeaderBoard(int id, const std::string& board, std::int64_t score);
    static void showGoogleLeaderBoard(const std::string& board);
    static bool updateGoogleAchievement(int id, const std::string& name, int steps);

    // The methods returning bool above and these: true when the host had the method.
    static bool call(const char* method, const char* signature);
    static bool call(const char* method, const char* signature, const std::string& arg);
    static bool call(const char* method, const char* signature, int arg);
};

class HostActivity {
public:
    static void feedback(const std::string& subject, const std::string& body);
};
