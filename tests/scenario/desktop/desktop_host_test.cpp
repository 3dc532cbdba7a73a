// The desktop host services as the game meets them through host calls.
#include <gtest/gtest.h>

#include <fstream>

#include <rapidjson/document.h>

#include "DesktopHost.h"
#include "engine/Director.h"
#include "support/Harness.h"

namespace desktop {
namespace {

using engine::HostCall;
using engine::HostValue;
using testsupport::Harness;

// The signature is in JNI form: argument types in brackets, then the return type, so "(I)V" takes
// an int and returns nothing.
HostCall call(const std::string& method, const std::string& sig, std::vector<HostValue> args = {}) {
    return HostCall{"HostBridge", method, sig, std::move(args)};
}

// The screen size set here is what getConfig answers for 4 and 5 when the host file has no such
// entries. A parse error is reported but doesn't stop the test, as EXPECT only records it.
std::shared_ptr<DesktopHost> makeHost(const char* json, const std::string& analytics = "") {
    HostFile f;
    std::string error;
    EXPECT_TRUE(HostFile::parse(json, &f, &error)) << error;
    auto host = std::make_shared<DesktopHost>(std::move(f), analytics);
    host->setScreenSize(720, 1280);
    return host;
}

struct HostFixture : ::testing::Test {
    void SetUp() override {
        // Host callbacks are handed to the Director's main thread instead of being run on the
        // spot, which is why the tests call h.step() before they look at results.
        engine::setHostCallbackPoster(
            [](std::function<void()> task) { engine::Director::getInstance()->runOnMainThread(std::move(task)); });
    }
    // The backend and callbacks are global and outlive a test. The "rr" and "gr" lambdas hold
    // references to vectors local to the test bodies, so they must not stay registered.
    void TearDown() override {
        engine::setHostBackend(nullptr);
        for (const char* name : {"rr", "gr"}) engine::setHostCallback(name, nullptr);
    }
    Harness h;
};

TEST_F(HostFixture, AnswersConfigAndRemoteValuesWithTheirDefaults) {
    auto host = makeHost(R"({"config": {"6": "ja", "9": null}, "remote": {"mode_8x8": true, "n": 3, "s": "fb"}})");
    struct Case {
        HostCall c;
        // HostValue is a variant, so comparing checks the type as well: false and 0 are different
        // answers, and a method must return the kind its signature names.
        HostValue expected;
    } cases[] = {
        {call("getConfig", "(I)Ljava/lang/String;", {6}), std::string("ja")},
        {call("getConfig", "(I)Ljava/lang/String;", {9}), std::string("")},  // null from the host
        {call("getConfig", "(I)Ljava/lang/String;", {4}), std::string("720")},
        {call("getConfig", "(I)Ljava/lang/String;", {5}), std::string("1280")},
        {call("getConfig", "(I)Ljava/lang/String;", {11}), std::string("")},
        {call("getRemoteConfigBoolean", "(Ljava/lang/String;)Z", {std::string("mode_8x8")}), true},
        {call("getRemoteConfigBoolean", "(Ljava/lang/String;)Z", {std::string("unknown")}), false},
        {call("getRemoteConfigInt", "(Ljava/lang/String;)I", {std::string("n")}), 3},
        {call("getRemoteConfigInt", "(Ljava/lang/String;)I", {std::string("unknown")}), 0},
        {call("getRemoteConfigString", "(Ljava/lang/String;)Ljava/lang/String;", {std::string("s")}), std::string("fb")},
        {call("getRemoteConfigString", "(Ljava/lang/String;)Ljava/lang/String;", {std::string("x")}), std::string("")},
        {call("hasRewardAd", "(Ljava/lang/String;)Z", {std::string("freevideo")}), true},
    };
    for (const auto& c : cases) {
        auto r = host->callStatic(c.c);
        // Stops before the dereference below, since an absent method gives an empty optional.
        ASSERT_TRUE(r.has_value()) << c.c.method;
        EXPECT_EQ(*r, c.expected) << c.c.method;
    }
    // One record for each call, including those answered with a default.
    EXPECT_EQ(host->calls().size(), std::size(cases));
}

TEST_F(HostFixture, MissingMethodsAreAbsentButRecorded) {
    auto host = makeHost(R"({"missing": ["getConfig"]})");
    // An absent method gives no value at all, which a caller can tell from the empty text returned
    // for an unknown config number.
    EXPECT_FALSE(host->callStatic(call("getConfig", "(I)Ljava/lang/String;", {6})).has_value());
    // A name the host doesn't know behaves like one listed under "missing".
    EXPECT_FALSE(host->callStatic(call("noSuchMethod", "()V")).has_value());
    ASSERT_EQ(host->calls().size(), 2u);
    EXPECT_TRUE(host->calls()[0].missing);
    EXPECT_EQ(host->calls()[0].signature, "(I)Ljava/lang/String;");

    rapidjson::Document d;
    // The output takes its memory from the document's allocator. Declared after the document, it
    // is destroyed first, and that order must stay.
    rapidjson::Value out;
    host->writeCalls(out, d.GetAllocator());
    ASSERT_TRUE(out.IsArray());
    EXPECT_STREQ(out[0]["method"].GetString(), "getConfig");
    EXPECT_EQ(out[0]["args"][0].GetInt(), 6);
    EXPECT_TRUE(out[0]["missing"].GetBool());
}

TEST_F(HostFixture, AnalyticsAreAppendedAsJsonLines) {
    std::string path = h.writableDir() + "/analytics.jsonl";
    auto host = makeHost("{}", path);
    // A fixed time makes the "time" field predictable.
    host->setTimeSource([] { return 1767225600LL; });
    host->callStatic(call("track", "(Ljava/lang/String;)V", {std::string("pause_click")}));
    host->callStatic(call("trackEvent", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
                          {std::string("rot_item_clicked"), std::string("rot_item_clicked"),
                           std::string("rot_item_clicked"), 1}));
    // The host is still alive here, so each line must have reached the file by the time its call
    // returned.
    std::ifstream in(path);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(in, line)) lines.push_back(line);
    ASSERT_EQ(lines.size(), 2u);
    rapidjson::Document d;
    // Each line is parsed alone: the log as a whole isn't one JSON document.
    d.Parse(lines[1].c_str());
    ASSERT_FALSE(d.HasParseError());
    EXPECT_STREQ(d["method"].GetString(), "trackEvent");
    EXPECT_EQ(d["args"].Size(), 4u);
    EXPECT_EQ(d["args"][3].GetInt(), 1);
    EXPECT_EQ(d["time"].GetInt64(), 1767225600LL);
}

TEST_F(HostFixture, AHeadlessVideoReportsItsOutcomeSixtyFramesLater) {
    for (bool watched : {true, false}) {
        auto host = makeHost(watched ? R"({"rewardWatched": true})" : R"({"rewardWatched": false})");
        std::vector<std::pair<bool, int>> results;
        // Registered anew in each pass, because the previous lambda refers to a results vector
        // that no longer exists.
        engine::setHostCallback("rr", [&](const std::vector<HostValue>& args) {
            results.emplace_back(std::get<bool>(args[0]), std::get<int>(args[1]));
        });
        h.runScene();
        host->callStatic(call("showRewardAd", "(Ljava/lang/String;I)V", {std::string("freevideo"), 7}));
        // Starts at 1 and stops short of the constant, so with 60 it runs 59 frames, after which
        // nothing may have been reported.
        for (int frame = 1; frame < DesktopHost::kHeadlessVideoFrames; ++frame) {
            host->onFrame();
            h.step();
        }
        EXPECT_TRUE(results.empty());
        // The last frame posts the result and the step after it delivers it, so the order of the
        // two calls matters.
        host->onFrame();
        h.step();
        ASSERT_EQ(results.size(), 1u);
        // The 7 passed to showRewardAd comes back with the outcome, so the caller can match a
        // result to its request.
        EXPECT_EQ(results[0], std::make_pair(watched, 7));
    }
}

TEST_F(HostFixture, SignInIsSimulated) {
    auto host = makeHost(R"({"signIn": true})");
    std::vector<std::pair<int, bool>> results;
    // Here the request number comes first and the outcome second, the reverse of "rr".
    engine::setHostCallback("gr", [&](const std::vector<HostValue>& args) {
        results.emplace_back(std::get<int>(args[0]), std::get<bool>(args[1]));
    });
    // The "signIn" setting decides how an attempt ends, not the state at the start, so the player
    // is signed out until one succeeds.
    EXPECT_EQ(*host->callStatic(call("isGoogleLogin", "()Z")), HostValue(false));
    host->callStatic(call("silentLoginGoogle", "(I)V", {3}));
    // Unlike a video, a sign-in needs no waiting frames: a single step delivers its result.
    h.step();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0], std::make_pair(3, true));
    EXPECT_EQ(*host->callStatic(call("isGoogleLogin", "()Z")), HostValue(true));

    // The callback belongs to the engine and not to a host, so this second host's answer lands in
    // the same vector as entry 1.
    auto refusing = makeHost(R"({"signIn": false})");
    refusing->callStatic(call("loginGoogle", "(I)V", {4}));
    h.step();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1], std::make_pair(4, false));
}

}  // namespace
}  // namespace desktop
