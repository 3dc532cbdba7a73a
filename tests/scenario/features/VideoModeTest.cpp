// Video mode on the main scene, as the pause dialog's restart starts it: the scripted boards
// and pieces, the held deals, the end of the script; and a script's round ending with it.
#include <filesystem>
#include <fstream>

#include "FeatureFixture.h"
#include "puzzle/LineRules.h"
#include "puzzle/features/VideoScript.h"

namespace featuretest {
namespace {

using namespace puzzle;

class VideoScene : public FeatureScene {
protected:
    void TearDown() override {
        if (!scriptDir.empty()) engine::FileUtils::getInstance()->removeSearchPath(scriptDir);
        FeatureScene::TearDown();
    }

    // A script of our own, found before the shipped one.
    void useScript(const std::string& json) {
        scriptDir = harness->writableDir() + "video/";
        std::filesystem::create_directories(scriptDir);
        std::ofstream(scriptDir + "video-mode.json") << json;
        engine::FileUtils::getInstance()->addSearchPath(scriptDir, true);
    }

    // The pause dialog's restart.
    void restartIntoVideoMode() {
        uiData::resetGameData();
        layer->resetGame();
        initVideoMode();
        applyVideoMode(layer);
        settle();
    }

    void expectStepShown(size_t i) {
        const features::VideoStep& s = features::videoScript().steps.at(i);
        const int cols = uiData::engineCol;
        for (int r = 0; r < uiData::engineRow; ++r)
            for (int c = 0; c < cols; ++c)
                ASSERT_EQ(layer->cellAt(r, c)->cellId, s.cellAt(r, c, cols)) << i << ": " << r << "," << c;
        EXPECT_FALSE(tray[0]);
        EXPECT_FALSE(tray[2]);
        ASSERT_TRUE(tray[1]) << i;
        EXPECT_EQ(tray[1]->shapeIndex, s.shapeIndex);
        EXPECT_EQ(tray[1]->diamondMask, 0);
    }

    // The first place where the middle piece clears a line.
    bool clearingDrop(int& row, int& col) {
        for (int r = 0; r < uiData::engineRow; ++r)
            for (int c = 0; c < uiData::engineCol; ++c) {
                if (!layer->canFillToMap(r, c, 1)) continue;
                BoardIds b = layer->boardIds();
                for (const CellOffset& k : ruleShapes()[tray[1]->shapeIndex]) b.at(r + k.row, c + k.col) = 1;
                if (findFullLines(b).count > 0) {
                    row = r;
                    col = c;
                    return true;
                }
            }
        return false;
    }

    // Every board of the shipped script cleared by its piece, then ordinary deals.
    void playShippedScript() {
        ASSERT_TRUE(start());
        settle();
        restartIntoVideoMode();
        const size_t steps = features::videoScript().steps.size();
        ASSERT_GE(steps, 3u);
        for (size_t i = 0; i < steps; ++i) {
            expectStepShown(i);
            int filled = 0;
            for (int r = 0; r < uiData::engineRow; ++r)
                for (int c = 0; c < uiData::engineCol; ++c) filled += layer->cellAt(r, c)->cellId != 0;
            EXPECT_GE(filled, uiData::engineCol) << "step " << i << " shows a board to play";
            int r, c;
            ASSERT_TRUE(clearingDrop(r, c)) << "step " << i;
            dragTo(1, r, c);
            if (i + 1 < steps) {
                EXPECT_EQ(trayCount(), 0) << "the deal is held back at step " << i;
            } else {
                EXPECT_EQ(trayCount(), 3);  // the script ran out: ordinary pieces
            }
            harness->stepSeconds(0.1f);
            EXPECT_FALSE(layer->roundOver()) << i;
            settle();
        }
        EXPECT_FALSE(features::videoScript().on);
        EXPECT_EQ(trayCount(), 3);
    }

    std::string scriptDir;
};

TEST_F(VideoScene, ShippedScriptPlaysOnTheSmallBoardToo) {
    // as the launch sets the small board before the game state is built
    uiData::destroyInstance();
    uiData::restoreDefaults();
    uiData::engineRow = uiData::engineCol = 8;
    uiData::engineSpaceW = uiData::engineSpaceH = 84.0f;
    uiData::getInstance();
    uiData::teachIndex = 4;
    playShippedScript();
}

TEST_F(VideoScene, ShippedScriptPlaysEachBoardThenNormalDealsFollow) {
    playShippedScript();
}

TEST_F(VideoScene, OneStepScriptEndsAtTheDealAfterItsPieceWithOrWithoutALine) {
    std::string map;
    for (int k = 0; k < 100; ++k) map += (k ? "," : "") + std::string(k >= 90 && k != 95 ? "2" : "0");
    useScript("[{\"modeId\": 0, \"map\": [" + map + "]}]");
    ASSERT_TRUE(start());
    settle();
    restartIntoVideoMode();
    expectStepShown(0);
    dragTo(1, 2, 2);  // clears nothing
    EXPECT_EQ(trayCount(), 3);
    EXPECT_FALSE(features::videoScript().on);
    EXPECT_EQ(layer->cellAt(9, 0)->cellId, 2);
}

TEST_F(VideoScene, AScriptedDropThatClearsNothingEndsTheRoundAndTheScriptWithIt) {
    ASSERT_TRUE(start());
    settle();
    restartIntoVideoMode();
    ASSERT_TRUE(features::videoScript().running());
    // the step-0 bar laid where it completes nothing
    dragTo(1, 0, 0);
    EXPECT_EQ(trayCount(), 0);
    EXPECT_TRUE(layer->roundOver());
    EXPECT_FALSE(features::videoScript().running());
    // the next round deals as usual instead of leaving an empty tray
    harness->stepSeconds(3.0f);
    layer->resetGame();
    EXPECT_EQ(trayCount(), 3);
}

TEST_F(VideoScene, RefreshDuringAScriptDealsNothingAndTheRoundEnds) {
    ASSERT_TRUE(start());
    settle();
    restartIntoVideoMode();
    refreshCount = 1;  // bought after the restart
    ASSERT_TRUE(tapButton("Refresh"));
    EXPECT_EQ(trayCount(), 0);
    EXPECT_TRUE(layer->roundOver());
}

TEST_F(VideoScene, ANewMainSceneDealsNormallyAfterAScriptWasLeftRunning) {
    ASSERT_TRUE(start());
    settle();
    restartIntoVideoMode();
    ASSERT_TRUE(features::videoScript().running());
    layer->saveGameData();
    endScene();  // home and back
    ASSERT_TRUE(start());
    EXPECT_FALSE(features::videoScript().running());
    EXPECT_GE(trayCount(), 1);  // the saved scripted piece, not an empty tray
}

TEST_F(VideoScene, AMissingOrBrokenScriptIsAnOrdinaryRestart) {
    useScript("{not json");
    ASSERT_TRUE(start());
    settle();
    restartIntoVideoMode();
    EXPECT_FALSE(features::videoScript().on);
    EXPECT_EQ(trayCount(), 3);
}

}  // namespace
}  // namespace featuretest
