/*
 * Exercises the SDK's asynchronous requests from both ends: a request goes out to a scripted host,
 * and the host's reports come back from another thread through short callback names such as "rr",
 * "awd" and "gr". Reports wait in the queue until the test runs it, so each test first delivers,
 * then drains the queue, then checks the outcomes. Rewarded videos and sign-ins are matched to
 * their listeners by running ids held in static members of ZelkSDK. The expected ids 1 and 2
 * therefore hold only when the counters start from zero in each test.
 */
#include <atomic>

#include "BridgeFixture.h"
#include "app/ZelkSDK.h"

using engine::HostValue;

namespace {

// Records each outcome with the thread it ran on.
struct Outcomes {
    std::vector<bool> results;
    // Starts true and turns false for good after one call off the main thread. It is also true
    // when nothing ran, so the tests check results as well.
    bool allOnMain = true;
    // The returned completion holds this object and the queue by reference, so both must stay in
    // place until the last outcome has been delivered.
    ZelkSDK::Completion listener(testsupport::MainLoop& q) {
        return [this, &q](bool ok) {
            results.push_back(ok);
            allOnMain = allOnMain && q.onMainThread();
        };
    }
};

}  // namespace

class ZelkSDKTest : public BridgeTest {
protected:
    // The base set-up comes first because the answers are registered on its host. The signatures
    // name the exact overloads, and monostate stands for their void result.
    void SetUp() override {
        BridgeTest::SetUp();
        host->answer("showRewardAd", "(Ljava/lang/String;I)V", std::monostate{});
        host->answer("loginGoogle", "(I)V", std::monostate{});
    }
};

TEST_F(ZelkSDKTest, RewardedVideoOutcomeReachesItsListenerOnceOnTheMainThread) {
    Outcomes first, second;
    std::vector<std::pair<bool, int>> seen;
    ZelkSDK::rewardAdCallback_ = [&](bool ok, int id) { seen.emplace_back(ok, id); };

    ZelkSDK::showRewardAd("freevideo", first.listener(queue));
    ZelkSDK::showRewardAd("freevideo", second.listener(queue));
    EXPECT_EQ(ZelkSDK::rewardIndex_, 2);
    const auto calls = host->callsTo("showRewardAd");
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].args, (std::vector<HostValue>{"freevideo", 1}));
    EXPECT_EQ(calls[1].args, (std::vector<HostValue>{"freevideo", 2}));

    // The reports arrive in the reverse order of the requests, so only matching by id gives the
    // first listener true and the second false.
    deliverFromHostThread("rr", {false, 2});
    deliverFromHostThread("rr", {true, 1});
    deliverFromHostThread("rr", {true, 1});   // a repeat: the listener is gone
    deliverFromHostThread("rr", {true, 99});  // nobody asked for 99
    EXPECT_TRUE(first.results.empty()) << "ran before the main thread took the queue";
    // All four reports are queued, including the two that no longer have or never had a listener;
    // those are sorted out when the queue runs.
    EXPECT_EQ(queue.runQueued(), 4);

    EXPECT_EQ(first.results, std::vector<bool>{true});
    EXPECT_EQ(second.results, std::vector<bool>{false});
    EXPECT_TRUE(first.allOnMain && second.allOnMain);
    EXPECT_TRUE(ZelkSDK::rewardListeners_.empty());
    // The slot hears every report, the unknown id included, in arrival order.
    EXPECT_EQ(seen, (std::vector<std::pair<bool, int>>{{false, 2}, {true, 1}, {true, 1}, {true, 99}}));
}

// A close report carries a type and a tag but no id. Type 2 is therefore charged to the newest
// request, id 2, and the older one stays pending even though its tag is the same.
TEST_F(ZelkSDKTest, AdClosedTypeTwoEndsTheLatestVideoUnwatched) {
    Outcomes older, latest;
    std::vector<std::pair<int, std::string>> closed;
    ZelkSDK::adclosedCallback_ = [&](int type, const std::string& tag) { closed.emplace_back(type, tag); };
    ZelkSDK::showRewardAd("freevideo", older.listener(queue));
    ZelkSDK::showRewardAd("freevideo", latest.listener(queue));

    deliverFromHostThread("awd", {1, "freevideo"});  // another kind of close: no outcome
    queue.runQueued();
    EXPECT_TRUE(latest.results.empty());

    deliverFromHostThread("awd", {2, "freevideo"});
    deliverFromHostThread("rr", {true, 2});  // too late: already ended
    queue.runQueued();
    // One false and nothing more: the reward report for id 2 came after the close had already used
    // up the listener.
    EXPECT_EQ(latest.results, std::vector<bool>{false});
    EXPECT_TRUE(older.results.empty());
    EXPECT_TRUE(latest.allOnMain);
    EXPECT_EQ(closed, (std::vector<std::pair<int, std::string>>{{1, "freevideo"}, {2, "freevideo"}}));
}

TEST_F(ZelkSDKTest, SignInOutcomesGoByIdAndUnknownIdsAreIgnored) {
    Outcomes a, b;
    ZelkSDK::loginGoogle(a.listener(queue));
    ZelkSDK::loginGoogle(b.listener(queue));
    EXPECT_EQ(ZelkSDK::googleCallbackId_, 2);
    EXPECT_EQ(host->callsTo("loginGoogle").back().args, std::vector<HostValue>{2});

    // Id 7 was never handed out, and the second report for id 1 finds its callback gone, so the
    // first answer, false, stands.
    deliverFromHostThread("gr", {2, true});
    deliverFromHostThread("gr", {7, true});
    deliverFromHostThread("gr", {1, false});
    deliverFromHostThread("gr", {1, true});
    queue.runQueued();
    EXPECT_EQ(a.results, std::vector<bool>{false});
    EXPECT_EQ(b.results, std::vector<bool>{true});
    EXPECT_TRUE(a.allOnMain && b.allOnMain);
    EXPECT_TRUE(ZelkSDK::googleCallbacks_.empty());
}

// A request the host cannot take still ends with exactly one false, and it comes through the queue
// like a real outcome, so callers need no separate error path.
TEST_F(ZelkSDKTest, HostWithoutTheMethodFailsTheRequestLaterOnTheMainThread) {
    host->remove("showRewardAd", "(Ljava/lang/String;I)V");
    host->remove("loginGoogle", "(I)V");
    Outcomes video, login;
    ZelkSDK::showRewardAd("freevideo", video.listener(queue));
    ZelkSDK::loginGoogle(login.listener(queue));
    EXPECT_TRUE(video.results.empty()) << "a completion must not run inside the request";
    queue.runQueued();
    EXPECT_EQ(video.results, std::vector<bool>{false});
    EXPECT_EQ(login.results, std::vector<bool>{false});
}

TEST_F(ZelkSDKTest, MalformedCallbackArgumentsAreDropped) {
    Outcomes o;
    ZelkSDK::showRewardAd("freevideo", o.listener(queue));
    deliverFromHostThread("rr", {1});           // too few
    deliverFromHostThread("rr", {"yes", "1"});  // wrong types
    deliverFromHostThread("gr", {});
    queue.runQueued();
    EXPECT_TRUE(o.results.empty());
    // A dropped report does not use up the request: its listener is still registered.
    EXPECT_EQ(ZelkSDK::rewardListeners_.size(), 1u);
}
