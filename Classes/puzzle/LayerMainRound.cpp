// The round's save and restore, the board set-up at scene start, a new round, and the
// background stages.
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "puzzle/LayerMain.h"
#include "puzzle/MainFeatures.h"
#include "puzzle/ObjJewel.h"
#include "puzzle/ObjMode.h"
#include "puzzle/PuzzleGlobals.h"
#include "puzzle/PuzzleServices.h"
#include "puzzle/RoundGameState.h"
#include "puzzle/RoundSave.h"
#include "screens/BoardBackdrop.h"
#include "state/DayCounters.h"
#include "state/GameClock.h"
#include "state/Settings.h"
#include "state/SettingsKeys.h"
#include "state/Tools.h"
#include "state/uiData.h"
#include "state/uiRms.h"

using namespace engine;
using namespace puzzle;

// Stores the round, rebuilds it at scene start and starts it over in place. saveGameData writes
// the round and the four counters to settings before the final save. setBg empties data and
// pictures, fills the board from the tutorial or a saved grid if there is one, and then deals;
// resetGame stops whatever the old round left running before it empties and deals. In both, the
// board must be settled before produceMode. updateBackgroundByScore is driven by the score label's
// ticks and follows the round's score and record.
void LayerMain::saveGameData() {
    storeRound(round());
    Settings::setInt(SettingsKeys::kCollectedCount, static_cast<int>(itemProgress));
    Settings::setInt(SettingsKeys::kCollectedItemCount, spinCount);
    Settings::setInt(SettingsKeys::kCollectedRefreshCount, refreshCount);
    Settings::setInt(SettingsKeys::kDiamondCollectedCount, diamondCollectedCount);
    uiRms::saveData();
}

// The panel and every cell empty and at rest, drawn once under the cells.
BoardBackdrop* LayerMain::createBoardBackdrop() {
    std::vector<BoardBackdrop::Cell> cells;
    // A cell's width comes from engineSpaceH and its height from engineSpaceW, matching setBg,
    // where the column step is engineSpaceH.
    const float w = uiData::engineSpaceH, h = uiData::engineSpaceW;
    for (auto& row : board_) {
        for (ObjJewel* cell : row) {
            const CellPicture rest = createCellPicture();
            const Vec2 centre(static_cast<float>(cell->centerX), static_cast<float>(cell->centerY));
            rest.node->setPosition(centre);
            rest.node->setScale(ObjJewel::normalScale());
            ObjJewel::showLook(rest.timeline, 0);
            // The rectangle starts half a cell from the centre: a centre of 100, 200 with an 80 by
            // 80 cell gives the corner 60, 160.
            cells.push_back({cell->picture(), rest.node, Rect(centre.x - w / 2, centre.y - h / 2, w, h)});
        }
    }
    return BoardBackdrop::create(boardPanel_, cells, this);
}

void LayerMain::setBg() {
    round_.data().ids.fill(0);
    round_.data().diamond.fill(false);
    for (int r = 0; r < uiData::engineRow; ++r) {
        for (int c = 0; c < uiData::engineCol; ++c) {
            ObjJewel* cell = board_[r][c];
            cell->setIdImmediate(0, false);
            const int x = static_cast<int>(uiData::engineStarX + c * uiData::engineSpaceH);
            // Rows count downwards: with a start of 900 and a step of 80, row 3 sits at 660.
            const int y = static_cast<int>(uiData::engineStarY - r * uiData::engineSpaceW);
            cell->setXY(x, y);
            // Detached without cleanup, because the same picture is added again below, after the
            // backdrop.
            if (cell->picture()->getParent()) cell->picture()->removeFromParentAndCleanup(false);
        }
    }
    // the still board goes right under the cells
    if (!boardBackdrop_) boardBackdrop_ = createBoardBackdrop();
    // Taken out and added again on purpose: children of equal order draw in the order they were
    // added, so the backdrop has to go in before the cells.
    if (boardBackdrop_) {
        if (boardBackdrop_->getParent()) boardBackdrop_->removeFromParent();
        addChild(boardBackdrop_.get());
    }
    for (auto& row : board_)
        for (ObjJewel* cell : row) addChild(cell->picture());
    MainFeatures& hooks = MainFeatures::installed();
    bool savedBoard = false;
    if (uiData::teachIndex == 0 || uiData::teachIndex == 1) {
        hooks.loadTeachBoard(this, uiData::teachIndex);
    } else if (!uiData::gridData_.empty() && !uiData::gridData_[0].empty() && uiData::gridData_[0][0] != -1) {
        savedBoard = true;
        loadBoard(round_);
        // Limited by the board and by the saved grid, so a grid smaller than the board leaves the
        // other cells empty.
        for (int r = 0; r < uiData::engineRow && r < static_cast<int>(uiData::gridData_.size()); ++r)
            for (int c = 0; c < uiData::engineCol && c < static_cast<int>(uiData::gridData_[r].size()); ++c)
                if (restoredCell(uiData::gridData_[r][c]).set) showCell(r, c, false);
    }
    produceMode();
    // A saved board may leave no room for a fresh deal (a restored tray is tested as it is put back).
    if (savedBoard && !round_.data().gameOver && checkGameOver()) {
        round_.data().gameOver = true;
        setOverGray();
    }
    services::track("round_all_start_today");
    hooks.onTeachSceneStart(this);
}

void LayerMain::resetGame() {
    MainFeatures& hooks = MainFeatures::installed();
    hooks.roundEnded(this);
    // Comes before the board is rebuilt, so no old wait, fill or grey overlay reaches into the new
    // round.
    cancelRoundEnd();
    services::track("round_all_start_today");
    states.fill(0);
    slotAngle = {0, 0, 0};
    if (Node* panel = findLayoutNode("Panel_score")) panel->stopAllActions();
    const bool freeVersion = services::remoteBool("free_version");
    if (freeVersion) {
        spinCount = 0;
        itemProgress = 0;
        diamondCollectedCount = 0;
    }
    // Refreshes start at 0 in every round, while spins, progress and diamonds carry over unless
    // free_version is on.
    refreshCount = 0;
    spinMode = false;
    hooks.updatePropButtons(this);
    checkTodayPlayTimes();
    // showWinScene measures the 30 minutes from this value.
    Settings::setInt(SettingsKeys::kStartTime, static_cast<int>(GameClock::now()));
    if (freeVersion) {
        Settings::setInt(SettingsKeys::kCollectedCount, 0);
        Settings::setInt(SettingsKeys::kCollectedItemCount, 0);
        Settings::setInt(SettingsKeys::kCollectedRefreshCount, 0);
        Settings::setInt(SettingsKeys::kDiamondCollectedCount, 0);
    }
    // Chosen before startOver, which takes it as an argument.
    ObjMode::COLOR_BASE = Tools::getRandomInt(6);

    // The round starts over: empty board and tray, score 0, the revive there again.
    round_.startOver(ObjMode::COLOR_BASE);
    services::setLabelText(scoreLabel, "0");
    displayScore_.reset();
    // Read back after startOver and before the write and the label below, so both use the stored
    // record.
    round_.data().highScore = Settings::getInt(SettingsKeys::kLastHighScoreWin, 0);
    uiRms::writeRMS();
    services::setLabelText(bestLabel, std::to_string(round_.data().highScore));

    emptyTray();
    showBoard();
    produceMode();

    hooks.updatePropButtons(this);
    hooks.afterRoundReset(this);
    services::playEffect("sound/ready.mp3");
}

void LayerMain::updateBackgroundByScore() {
    const int stage = backgroundStage(round_.data().score, round_.data().highScore, uiData::firstGame);
    // Called again and again as the score counts up, so the background animation plays just when
    // the stage changes.
    if (stage == backgroundLevel_) return;
    // Remembered even when there is no timeline to play.
    backgroundLevel_ = stage;
    if (!backgroundTimeline_) return;
    const TimelineRange frames = backgroundFrames(stage);
    services::timelinePlay(backgroundTimeline_, frames.from, frames.to, false);
}
