/*
 * Builds the world a screen test runs in and takes it down again. SetUp goes from the outside in:
 * harness, cleared process state, asset and save folders, scripted host, and last the game state
 * and features, so the host can answer by then. Tests step the harness for frames and touches,
 * while the host records the calls that the counting helpers read.
 */
#pragma once
// A screen in the headless harness: the shipped assets (with the "res" folder searched, as at
// launch), a scripted host, and a fresh game state.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

#include "app/FlowSelector.h"
#include "app/ZelkSDK.h"
#include "engine/engine.h"
#include "engine/host/ScriptedHost.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutLoader.h"
#include "puzzle/PuzzleGlobals.h"
#include "app/GameFeatures.h"
#include "state/EngineGlueTesting.h"
#include "state/MusicHelper.h"
#include "state/uiData.h"
#include "support/Harness.h"
#include "support/ProcessState.h"

namespace screenstest {

// JNI signatures: both take a string, and return a boolean (Z) or a string. Scripted answers are
// registered under a method name together with its signature.
constexpr const char* kBool = "(Ljava/lang/String;)Z";
constexpr const char* kString = "(Ljava/lang/String;)Ljava/lang/String;";

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<testsupport::Harness>();
        testsupport::resetProcessState();
        glue::testing::setAssetRoot(POLYBLOCK_ASSETS_DIR);
        glue::testing::setWritableDir(harness->writableDir());
        engine::FileUtils::getInstance()->addSearchPath("res", false);
        host = std::make_shared<engine::ScriptedHost>();
        engine::setHostBackend(host);
        // Host callbacks are queued for the main thread instead of running inside the host's own
        // call.
        engine::setHostCallbackPoster(
            [](std::function<void()> fn) { engine::Director::getInstance()->getMainThreadQueue().post(std::move(fn)); });
        // The map is looked up at each call, so a test can set bools after SetUp; a name not in it
        // answers false.
        host->respond("getRemoteConfigBoolean", kBool, [this](const std::vector<engine::HostValue>& args) {
            const auto& k = std::get<std::string>(args.at(0));
            return std::optional<engine::HostValue>(bools.count(k) ? bools[k] : false);
        });
        host->answer("getConfig", "(I)Ljava/lang/String;", std::string("pb_"));
        uiData::getInstance();
        uiData::teachIndex = 4;
        installGameFeatures();
    }

    void TearDown() override {
        // The scene goes first and two frames run while the harness still exists; the harness
        // itself is freed last.
        harness->runScene(nullptr);
        harness->step(2);
        testsupport::resetProcessState();
        harness.reset();
    }

    std::vector<std::string> played() const { return MusicHelper::shared()->playedEffects(); }
    int countPlayed(const std::string& file) const {
        int n = 0;
        for (const auto& f : played()) n += f == file;
        return n;
    }
    std::size_t hostCalls(const std::string& method) const { return host->callsTo(method).size(); }
    // Analytics events of that name sent with "track".
    int tracked(const std::string& event) const {
        int n = 0;
        for (const auto& call : host->callsTo("track"))
            n += !call.args.empty() && std::get_if<std::string>(&call.args[0]) &&
                 std::get<std::string>(call.args[0]) == event;
        return n;
    }

    // Presses a widget at its middle and releases it there (a full click).
    void click(engine::Node* widget) {
        // A failed assertion leaves only this helper, not the test that called it.
        ASSERT_NE(widget, nullptr);
        const engine::Size s = widget->getContentSize();
        // The middle is taken in the widget's own space and then converted, so parents' positions
        // and scales are accounted for.
        const engine::Vec2 p = widget->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
        harness->touchDown(p);
        // A frame runs between press and release, so the two arrive in different frames.
        harness->step();
        harness->touchUp(p);
        harness->step();
    }

    std::unique_ptr<testsupport::Harness> harness;
    std::shared_ptr<engine::ScriptedHost> host;
    std::map<std::string, bool> bools;
};

}  // namespace screenstest
