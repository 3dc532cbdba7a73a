/*
 * Checks how callbacks from the host reach the game. A delivery from any thread is only queued
 * with its arguments; the handler is looked up by name and run when the test drains the queue on
 * the main thread. The last test covers the scripted host itself, which the other bridge tests
 * rely on.
 */
#include <atomic>

#include "BridgeFixture.h"

using engine::HostValue;

TEST_F(BridgeTest, CallbacksRunOnTheMainThreadInArrivalOrderWithCopiedArguments) {
    std::vector<int> order;
    bool onMain = true;
    engine::setHostCallback("seq", [&](const std::vector<HostValue>& args) {
        order.push_back(std::get<int>(args.at(0)));
        onMain = onMain && queue.onMainThread();
    });
    std::string text;
    engine::setHostCallback(
        "text", [&](const std::vector<HostValue>& args) { text = std::get<std::string>(args.at(0)); });

    std::thread producer([] {
        for (int i = 0; i < 200; ++i) engine::deliverHostCallback("seq", {i});
        std::string buffer = "copied é";
        engine::deliverHostCallback("text", {buffer});
        buffer.assign(buffer.size(), 'x');  // the host reuses its buffer at once
    });
    // Once the producer is joined all 201 deliveries are queued, yet order is still empty, which
    // shows that nothing ran on the producer's thread.
    producer.join();
    EXPECT_TRUE(order.empty());
    queue.runQueued();
    ASSERT_EQ(order.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(order[i], i);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(text, "copied é");
    // The handlers capture locals of this test by reference, so they are removed before those
    // locals go away.
    engine::clearHostCallback("seq");
    engine::clearHostCallback("text");
}

TEST_F(BridgeTest, UnregisteredCallbackNamesAreIgnored) {
    int calls = 0;
    engine::setHostCallback("lb", [&](const std::vector<HostValue>&) { ++calls; });
    engine::deliverHostCallback("sns", {1, "x"});
    engine::deliverHostCallback("lb", {1, "x"});
    engine::clearHostCallback("lb");  // gone before the queue runs: ignored too
    // Both deliveries were queued and count as run, although neither finds a handler: "sns" never
    // had one and "lb" has lost its own.
    EXPECT_EQ(queue.runQueued(), 2);
    EXPECT_EQ(calls, 0);
}

TEST_F(BridgeTest, ScriptedHostRecordsEveryCallFoundOrNot) {
    host->respond("getConfig", "(I)Ljava/lang/String;", [](const std::vector<HostValue>& args) {
        return std::optional<HostValue>(std::string("item ") + std::to_string(std::get<int>(args.at(0))));
    });
    EXPECT_EQ(engine::callHost({"HostBridge", "getConfig", "(I)Ljava/lang/String;", {11}}),
              std::optional<HostValue>(std::string("item 11")));
    // The method exists with an int argument only; asking for it with J is a miss, just like
    // asking for it on another class below.
    EXPECT_FALSE(engine::callHost({"HostBridge", "getConfig", "(J)Ljava/lang/String;", {11}}).has_value());
    EXPECT_FALSE(engine::callHost({"HostActivity", "getConfig", "(I)Ljava/lang/String;", {11}}).has_value());
    // One answered call and two misses are all recorded. callsTo() goes by method name alone, so
    // the call to HostActivity is counted too.
    EXPECT_EQ(host->calls().size(), 3u);
    EXPECT_EQ(host->callsTo("getConfig").size(), 3u);
}
