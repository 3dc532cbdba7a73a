#pragma once
// A scripted host and a main-thread queue owned by the test thread, installed for one test.

#include <gtest/gtest.h>

#include "app/ZelkSDK.h"
#include "engine/host/HostCalls.h"
#include "engine/host/ScriptedHost.h"
#include "engine/net/HttpClient.h"
#include "support/leaderboard_server/TestMainQueue.h"

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_shared<engine::ScriptedHost>();
        engine::setHostBackend(host);
        engine::setHostCallbackPoster(queue.poster());
        engine::net::HttpClient::setSharedPoster(queue.poster());
        ZelkSDK::reset();
    }
    void TearDown() override {
        ZelkSDK::reset();
        queue.runPending();
        engine::setHostBackend(nullptr);
        engine::setHostCallbackPoster(nullptr);
        engine::net::HttpClient::setSharedPoster(nullptr);
    }

    // Delivers a callback from another thread, as a host does, and waits for it to be queued.
    void deliverFromHostThread(const std::string& name, std::vector<engine::HostValue> args) {
        std::thread t([&] { engine::deliverHostCallback(name, args); });
        t.join();
    }

    testsupport::TestMainQueue queue;
    std::shared_ptr<engine::ScriptedHost> host;
};
