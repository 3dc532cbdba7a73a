/*
 * Pins down the calls the game makes to its host. Each bridge function is run against a scripted
 * host that records the class, method, signature and arguments it was asked for. The other tests
 * look at the way back: the value a caller gets when the host has no such method, when it answers,
 * and when the answer has the wrong type. The fixture installs a fresh host with no answers for
 * each test, so a test must register the ones it needs.
 */
#include <functional>

#include "BridgeFixture.h"
#include "app/HostBridge.h"

using engine::HostValue;

namespace {

// One row of the table: a bridge call, and the host call it must turn into.
struct CallCase {
    // Label printed on failure. It tells overloads apart, such as "trackEvent/2" and
    // "trackEvent/4", which share a method name.
    const char* what;
    std::function<void()> call;
    const char* className;
    const char* method;
    const char* signature;
    std::vector<HostValue> args;
};

}  // namespace

// The host looks methods up by name and signature, so a slip in either would make a call find
// nothing at run time instead of failing to compile. No answers are registered here; the host
// records calls that it cannot answer too, and the results are ignored.
TEST_F(BridgeTest, EveryMethodUsesItsClassNameAndSignature) {
    const std::vector<CallCase> cases = {
        {"track",
         [] { HostBridge::track("start"); },
         "HostBridge",
         "track",
         "(Ljava/lang/String;)V",
         {"start"}},
        {"trackEvent/2",
         [] { HostBridge::trackEvent("lvl", "{\"n\":1}"); },
         "HostBridge",
         "trackEvent",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {"lvl", "{\"n\":1}"}},
        {"trackEvent/4",
         [] { HostBridge::trackEvent("a", "b", "c", 4); },
         "HostBridge",
         "trackEvent",
         "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
         {"a", "b", "c", 4}},
        {"remote int",
         [] { HostBridge::getRemoteConfigInt("k"); },
         "HostBridge",
         "getRemoteConfigInt",
         "(Ljava/lang/String;)I",
         {"k"}},
        {"remote bool",
         [] { HostBridge::getRemoteConfigBoolean("mode_8x8"); },
         "HostBridge",
         "getRemoteConfigBoolean",
         "(Ljava/lang/String;)Z",
         {"mode_8x8"}},
        {"remote string",
         [] { HostBridge::getRemoteConfigString("k"); },
         "HostBridge",
         "getRemoteConfigString",
         "(Ljava/lang/String;)Ljava/lang/String;",
         {"k"}},
        {"getConfig",
         [] { HostBridge::getConfig(6); },
         "HostBridge",
         "getConfig",
         "(I)Ljava/lang/String;",
         {6}},
        {"toast", [] { HostBridge::toast("hi"); }, "HostBridge", "toast", "(Ljava/lang/String;)V", {"hi"}},
        {"hasRewardAd",
         [] { HostBridge::hasRewardAd("freevideo"); },
         "HostBridge",
         "hasRewardAd",
         "(Ljava/lang/String;)Z",
         {"freevideo"}},
        {"showRewardAd",
         [] { HostBridge::showRewardAd("freevideo", 3); },
         "HostBridge",
         "showRewardAd",
         "(Ljava/lang/String;I)V",
         {"freevideo", 3}},
        {"pauseGame", [] { HostBridge::pauseGame(); }, "HostBridge", "pauseGame", "()V", {}},
        {"onQuit", [] { HostBridge::onQuit(); }, "HostBridge", "onQuit", "()V", {}},
        {"rate", [] { HostBridge::rate(); }, "HostBridge", "rate", "()V", {}},
        {"isLogin", [] { HostBridge::isLogin(); }, "HostBridge", "isLogin", "()Z", {}},
        {"isGoogleSupport",
         [] { HostBridge::isGoogleSupport(); },
         "HostBridge",
         "isGoogleSupport",
         "()Z",
         {}},
        {"isGoogleLogin", [] { HostBridge::isGoogleLogin(); }, "HostBridge", "isGoogleLogin", "()Z", {}},
        {"silentLoginGoogle",
         [] { HostBridge::silentLoginGoogle(2); },
         "HostBridge",
         "silentLoginGoogle",
         "(I)V",
         {2}},
        {"loginGoogle", [] { HostBridge::loginGoogle(5); }, "HostBridge", "loginGoogle", "(I)V", {5}},
        {"closeBanner", [] { HostBridge::closeBanner(); }, "HostBridge", "closeBanner", "()V", {}},
        {"closeBanner/slot",
         [] { HostBridge::closeBanner("top"); },
         "HostBridge",
         "closeBanner",
         "(Ljava/lang/String;)V",
         {"top"}},
        {"closeNativeBanner",
         [] { HostBridge::closeNativeBanner(); },
         "HostBridge",
         "closeNativeBanner",
         "()V",
         {}},
        {"closeNativeBanner/slot",
         [] { HostBridge::closeNativeBanner("n"); },
         "HostBridge",
         "closeNativeBanner",
         "(Ljava/lang/String;)V",
         {"n"}},
        {"me", [] { HostBridge::me(); }, "HostBridge", "me", "()Ljava/lang/String;", {}},
        {"updateGoogleLeaderBoard",
         [] { HostBridge::updateGoogleLeaderBoard(1, "全球排行", 12345); },
         "HostBridge",
         "updateGoogleLeaderBoard",
         "(ILjava/lang/String;J)V",
         {1, "全球排行", std::int64_t{12345}}},
        {"showGoogleLeaderBoard",
         [] { HostBridge::showGoogleLeaderBoard("全球排行"); },
         "HostBridge",
         "showGoogleLeaderBoard",
         "(Ljava/lang/String;)V",
         {"全球排行"}},
        {"updateGoogleAchievement",
         [] { HostBridge::updateGoogleAchievement(2, "Highscore 500 achieved", 1); },
         "HostBridge",
         "updateGoogleAchievement",
         "(ILjava/lang/String;I)V",
         {2, "Highscore 500 achieved", 1}},
        {"feedback",
         [] { HostActivity::feedback("subject", "body"); },
         "HostActivity",
         "feedback",
         "(Ljava/lang/String;Ljava/lang/String;)V",
         {"subject", "body"}},
    };
    for (const auto& c : cases) {
        // Starts each row with an empty record, so that calls[0] below belongs to this row.
        host->clearCalls();
        c.call();
        const auto calls = host->calls();
        // Exactly one host call per bridge call. It is fatal because the checks below index the
        // first entry.
        ASSERT_EQ(calls.size(), 1u) << c.what;
        EXPECT_EQ(calls[0].className, c.className) << c.what;
        EXPECT_EQ(calls[0].method, c.method) << c.what;
        EXPECT_EQ(calls[0].signature, c.signature) << c.what;
        EXPECT_EQ(calls[0].args, c.args) << c.what;
    }
}

TEST_F(BridgeTest, MissingMethodsLeaveTheCallersDefault) {
    // The two calls that return JSON text fall back to an empty object, which still parses;
    // getRemoteConfigString falls back to empty text instead.
    EXPECT_EQ(HostBridge::getConfig(6), "{}");
    EXPECT_EQ(HostBridge::me(), "{}");
    EXPECT_EQ(HostBridge::getRemoteConfigInt("k"), 0);
    EXPECT_FALSE(HostBridge::getRemoteConfigBoolean("mode_8x8"));
    EXPECT_EQ(HostBridge::getRemoteConfigString("k"), "");
    EXPECT_FALSE(HostBridge::hasRewardAd("freevideo"));
    EXPECT_FALSE(HostBridge::isGoogleLogin());
    // The host signature of loginGoogle is "(I)V", so the host has no value to give; this false
    // comes from the bridge finding no such method.
    EXPECT_FALSE(HostBridge::loginGoogle(1));

    // No backend at all reads the same way.
    engine::setHostBackend(nullptr);
    // The fixture still holds the scripted host, but it is no longer installed, so these calls
    // have nothing to reach.
    EXPECT_EQ(HostBridge::getConfig(9), "{}");
    EXPECT_FALSE(HostBridge::isLogin());
}

TEST_F(BridgeTest, PresentMethodsAnswerAndNullTextIsEmpty) {
    // An answer is registered under both method and signature; these must be the same strings as
    // in the table above or the call would get its default.
    host->answer("getConfig", "(I)Ljava/lang/String;", std::string("pb_"));
    host->answer("getRemoteConfigInt", "(Ljava/lang/String;)I", 7);
    host->answer("getRemoteConfigBoolean", "(Ljava/lang/String;)Z", true);
    // An empty answer is still an answer: me() must return it as it is and not put its "{}"
    // default in its place.
    host->answer("me", "()Ljava/lang/String;", std::string(""));  // what a null string becomes
    EXPECT_EQ(HostBridge::getConfig(9), "pb_");
    EXPECT_EQ(HostBridge::getRemoteConfigInt("k"), 7);
    EXPECT_TRUE(HostBridge::getRemoteConfigBoolean("mode_8x8"));
    EXPECT_EQ(HostBridge::me(), "");
    // An answer of the wrong type is treated like a missing method.
    host->answer("hasRewardAd", "(Ljava/lang/String;)Z", 1);
    // The answer 1 is an int where the signature promises a boolean. It is not converted to true,
    // so the caller gets the default, false.
    EXPECT_FALSE(HostBridge::hasRewardAd("freevideo"));
}
