#pragma once
// A scripted host and the engine's main thread driven by the test, installed for one test.

#include <gtest/gtest.h>

#include "app/ZelkSDK.h"
#include "engine/host/HostCalls.h"
#include "engine/host/ScriptedHost.h"
#include "engine/net/HttpClient.h"
#include "support/leaderboard_server/MainLoop.h"
#include "support/ProcessState.h"

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::resetProcessState();
        host = std::make_shared<engine::ScriptedHost>();
        engine::setHostBackend(host);
    }
    void TearDown() override {
        testsupport::resetProcessState();
        queue.runQueued();
    }

    // Delivers a callback from another thread, as a host does, and waits for it to be queued.
    void deliverFromHostThread(const std::string& name, std::vector<engine::HostValue> args) {
        std::thread t([&] { engine::deliverHostCallback(name, args); });
        t.join();
    }

    testsupport::MainLoop queue;
    std::shared_ptr<engine::ScriptedHost> host;
};
