#pragma once
// A main-puzzle scene in the headless harness, with a scripted host, and a player that drags
// tray pieces onto board cells through real touches.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <optional>

#include "app/ZelkSDK.h"
#include "engine/engine.h"
#include "engine/host/ScriptedHost.h"
#include "puzzle/LayerMain.h"
#include "puzzle/MainFeatures.h"
#include "puzzle/ObjJewel.h"
#include "puzzle/ObjMode.h"
#include "puzzle/PuzzleGlobals.h"
#include "state/EngineGlueTesting.h"
#include "state/uiData.h"
#include "support/Harness.h"
#include "support/ProcessState.h"

namespace puzzletest {

constexpr const char* kBool = "(Ljava/lang/String;)Z";
constexpr const char* kInt = "(Ljava/lang/String;)I";
constexpr double kStartClock = 1767225600.0;  // 2026-01-01 00:00 UTC

class PuzzleScene : public ::testing::Test {
protected:
    void SetUp() override {
        harness = std::make_unique<testsupport::Harness>(harnessOptions);
        testsupport::resetProcessState();
        glue::testing::setAssetRoot(POLYBLOCK_ASSETS_DIR);
        glue::testing::setWritableDir(harness->writableDir());
        engine::FileUtils::getInstance()->addSearchPath("res", false);  // the layouts, as the launch adds it
        host = std::make_shared<engine::ScriptedHost>();
        engine::setHostBackend(host);
        engine::setHostCallbackPoster(
            [](std::function<void()> fn) { engine::Director::getInstance()->getMainThreadQueue().post(std::move(fn)); });
        installRemote();
        uiData::getInstance();
        uiData::teachIndex = 4;
        MainFeatures::install(nullptr);  // the scene alone; the feature tests install the game's set
        std::srand(7);
    }

    void TearDown() override {
        endScene();
        testsupport::resetProcessState();
        harness.reset();
    }

    // Leaves the main scene (as a new launch would find the process state).
    void endScene() {
        harness->runScene(nullptr);
        harness->step(2);
        layer = nullptr;
        puzzle::resetProcessState();
    }

    void installRemote() {
        host->respond("getRemoteConfigBoolean", kBool, [this](const std::vector<engine::HostValue>& args) {
            const auto& k = std::get<std::string>(args.at(0));
            return std::optional<engine::HostValue>(bools.count(k) ? bools[k] : false);
        });
        host->respond("getRemoteConfigInt", kInt, [this](const std::vector<engine::HostValue>& args) {
            const auto& k = std::get<std::string>(args.at(0));
            return std::optional<engine::HostValue>(ints.count(k) ? ints[k] : 0);
        });
    }

    // Starts a round, plays it until nothing fits and waits out the notice, so that a revive
    // offer, when there is one, is on show.
    ::testing::AssertionResult playsARoundPastItsEnd() {
        if (!start()) return ::testing::AssertionFailure() << "the main scene did not start";
        settle();
        playUntilGameOver();
        if (!layer->roundOver()) return ::testing::AssertionFailure() << "the round did not end";
        harness->stepSeconds(2.2f);
        return ::testing::AssertionSuccess();
    }

    // A video is ready; watching it answers `watched` through the "rr" callback.
    void videos(bool watched) {
        host->answer("hasRewardAd", kBool, true);
        host->respond("showRewardAd", "(Ljava/lang/String;I)V", [watched](const std::vector<engine::HostValue>& args) {
            engine::deliverHostCallback("rr", {watched, std::get<int>(args.at(1))});
            return std::optional<engine::HostValue>(std::monostate{});
        });
    }

    // A new launch: the game state is built again from the save files.
    void relaunch() {
        endScene();
        uiData::destroyInstance();
        uiData::restoreDefaults();
        uiData::getInstance();
    }

    LayerMain* start() {
        harness->runScene(LayerMain::createScene());
        harness->step();
        layer = LayerMain::current();
        return layer;
    }

    // Tray pieces rest after 0.3 s of fly-in.
    void settle() { harness->stepSeconds(0.4f); }

    // Where the touch must end for the piece in `slot` to land with its reference cell on (row, col).
    engine::Vec2 dropPoint(int slot, int row, int col) {
        const engine::Vec2 slotPos = puzzle::traySlotPos[slot];
        ObjMode* piece = puzzle::tray[slot].get();
        const auto& cells = uiData::getInstance()->modeShapes[piece->shapeIndex];
        const engine::Vec2 firstCell((cells[0].col + cells[0].offsetX) * uiData::engineSpaceW,
                                     (cells[0].offsetY - cells[0].row) * uiData::engineSpaceH);
        const engine::Vec2 target(uiData::engineStarX + col * uiData::engineSpaceW,
                                  uiData::engineStarY - row * uiData::engineSpaceH);
        const engine::Vec2 lifted(slotPos.x, slotPos.y + puzzle::moveOffset);
        const engine::Vec2 piecePos = target - firstCell;  // held at scale 1, angle 0
        return slotPos + (piecePos - lifted) * (1.0f / puzzle::moveScale);
    }

    void dragTo(int slot, int row, int col) {
        harness->drag(puzzle::traySlotPos[slot], dropPoint(slot, row, col), 4);
        harness->step();
    }

    // The first fit of any tray piece in row-major order, if any.
    bool firstFit(int& slot, int& row, int& col) {
        for (int r = 0; r < uiData::engineRow; ++r)
            for (int c = 0; c < uiData::engineCol; ++c)
                for (int s = 0; s < 3; ++s)
                    if (puzzle::tray[s] && layer->canFillToMap(r, c, s)) {
                        slot = s;
                        row = r;
                        col = c;
                        return true;
                    }
        return false;
    }

    int occupiedCells() const {
        int n = 0;
        for (int r = 0; r < uiData::engineRow; ++r)
            for (int c = 0; c < uiData::engineCol; ++c) n += layer->cellAt(r, c)->cellId != 0;
        return n;
    }

    int trayCount() const {
        int n = 0;
        for (const auto& p : puzzle::tray) n += p != nullptr;
        return n;
    }

    // Plays first fits until the game-over sequence starts; returns the placements made.
    int playUntilGameOver(int limit = 400) {
        int placements = 0;
        while (!layer->roundOver() && placements < limit) {
            int s, r, c;
            if (!firstFit(s, r, c)) break;
            const int before = trayCount();
            dragTo(s, r, c);
            EXPECT_TRUE(trayCount() == before - 1 || trayCount() == 3) << "placement " << placements;
            ++placements;
            settle();
        }
        return placements;
    }

    testsupport::HarnessOptions harnessOptions;  // a subclass may set another screen before SetUp
    std::unique_ptr<testsupport::Harness> harness;
    std::shared_ptr<engine::ScriptedHost> host;
    std::map<std::string, bool> bools;
    std::map<std::string, int> ints;
    LayerMain* layer = nullptr;
};

}  // namespace puzzletest
