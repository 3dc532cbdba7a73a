#pragma once
// The leaderboard against a scripted host, a main-thread queue owned by the test and our own
// leaderboard server on a loopback port.

#include <gtest/gtest.h>

#include <mutex>

#include "LeaderBoard.h"
#include "app/ZelkSDK.h"
#include "engine/Log.h"
#include "engine/host/HostCalls.h"
#include "engine/host/ScriptedHost.h"
#include "engine/net/HttpClient.h"
#include "support/leaderboard_server/LeaderBoardServer.h"
#include "support/leaderboard_server/MainLoop.h"
#include "support/ProcessState.h"

class LeaderBoardTest : public ::testing::Test {
protected:
    static constexpr const char* kWord = "QwErTy";

    void SetUp() override {
        testsupport::resetProcessState();
        host = std::make_shared<engine::ScriptedHost>();
        engine::setHostBackend(host);
        ASSERT_TRUE(server.start());
        zelk::LeaderBoardSettings s;
        s.baseUrl = server.baseUrl();
        s.signingWord = kWord;
        s.timeoutMs = 1000;  // a silent server costs this much; a loaded machine still answers well within it
        ASSERT_TRUE(zelk::LeaderBoard::setSettings(s));
    }

    void TearDown() override {
        queue.runQueued();
        testsupport::resetProcessState();
    }

    // Host methods answered with nothing (void methods that exist).
    void hostHas(const std::string& method, const std::string& signature) {
        host->answer(method, signature, std::monostate{});
    }
    void googleSignedIn(bool yes) { host->answer("isGoogleLogin", "()Z", yes); }

    // The host reports the outcome of sign-in style request id, from a host thread.
    void hostReports(int id, bool ok) {
        std::thread t([=] { engine::deliverHostCallback("gr", {id, ok}); });
        t.join();
        queue.runQueued();
    }

    std::vector<std::string> logs() { return queue.harness.logs().lines(); }
    bool logged(const std::string& line) {
        for (const auto& l : logs())
            if (l == line) return true;
        return false;
    }
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (const auto& c : host->callsTo("toast")) out.push_back(std::get<std::string>(c.args.at(0)));
        return out;
    }

    testsupport::MainLoop queue;
    std::shared_ptr<engine::ScriptedHost> host;
    testsupport::LeaderBoardServer server{kWord};
};
