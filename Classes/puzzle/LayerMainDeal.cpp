// Dealing the tray: the tutorial's fixed pieces, a restored tray, the generation policy or a
// random deal, and the fly-in.
#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "state/GameClock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "puzzle/LayerMain.h"
#include "puzzle/MainFeatures.h"
#include "puzzle/ObjJewel.h"
#include "puzzle/ObjMode.h"
#include "puzzle/PuzzleGlobals.h"
#include "puzzle/PuzzleServices.h"
#include "state/DayCounters.h"
#include "state/Tools.h"
#include "state/uiData.h"

using namespace engine;
using namespace puzzle;

namespace {
// Fills the three tray slots when the tray is empty or a saved round comes back. produceMode tries
// its sources in order and stops at the first that applies: a feature hook, the fixed tutorial
// piece, the saved tray, then three new shapes from the policy or at random. Each piece ends up in
// putPieceInSlot, which attaches it to the layer and records it in tray. While new pieces fly in,
// trayBusy keeps touches out. tryMove and tryMove_ apply the placement rules to the shared states
// grid, which must match the board beforehand.
constexpr int kTrayZ = 1008;
}

// Shrinks the piece to the 0.4 tray scale that returnToTray also uses. Without flyIn it stands on
// its slot at once; with it, slot 0 enters from the left edge, slot 1 from the bottom and slot 2
// from the right.
void LayerMain::putPieceInSlot(ObjMode* piece, int slot, bool flyIn) {
    piece->runAction(ScaleTo::create(0.1f, 0.4f));
    const Vec2& target = traySlotPos[slot];
    if (!flyIn) piece->setPosition(target);
    addChild(piece, kTrayZ);
    tray[slot] = piece;
    if (!flyIn) return;
    if (slot == 0) {
        piece->setPosition(Vec2(0, target.y));
    } else if (slot == 1) {
        piece->setPosition(Vec2(target.x, 0));
        log("%d=======11=position==%d", static_cast<int>(target.x), static_cast<int>(target.y));
    } else {
        piece->setPosition(Vec2(Director::getInstance()->getVisibleSize().width, target.y));
    }
    piece->runAction(EaseBackOut::create(MoveTo::create(0.3f, target)));
}

void LayerMain::produceMode() {
    MainFeatures& hooks = MainFeatures::installed();
    // A true answer ends the deal here, leaving the tray and trayBusy as they are.
    if (hooks.videoModeGate(this)) return;

    if (uiData::teachIndex == 0 || uiData::teachIndex == 1) {
        trayBusy = false;
        // The slot is about to be overwritten, so the piece of the previous step has to leave the
        // layer first or it would stay on screen.
        if (uiData::teachIndex == 1 && tray[1]) {
            tray[1]->removeFromParent();
            tray[1] = nullptr;
        }
        // Slot 1 is the one slot onTouchBegan accepts during these two steps.
        if (ObjMode* piece = ObjMode::create(uiData::teachIndex == 0 ? 17 : 5, 0)) putPieceInSlot(piece, 1, false);
        return;
    }

    if (spinDefault) spinDefault->runAction(RotateBy::create(0.5f, 360));

    // The restore is tried once: restorePending goes false here or just below. A first entry of -2
    // means there is no tray to restore.
    if (restorePending && !uiData::waitGroupData_.empty() && uiData::waitGroupData_[0] != -2) {
        trayBusy = false;
        restorePending = false;
        int restored = 0;
        for (int i = 0; i < 3 && i < static_cast<int>(uiData::waitGroupData_.size()); ++i) {
            const int s = uiData::waitGroupData_[i];
            // An entry of -1 is a slot already used up, so saved data of -1, 4, -1 brings back one
            // piece in slot 1.
            if (s == -1) continue;
            if (s < 0 || s >= static_cast<int>(ruleShapes().size())) {
                log("saved tray slot %d holds unknown shape %d: left empty", i, s);
                continue;
            }
            if (ObjMode* piece = ObjMode::create(s, 0)) {
                putPieceInSlot(piece, i, false);
                ++restored;
            }
        }
        // A restored tray may have no move left, so it is tested right away. If no slot could be
        // restored, control falls through to a new deal.
        if (restored > 0) {
            if (checkGameOver()) {
                isGameOver = true;
                setOverGray();
            }
            return;
        }
    }
    restorePending = false;

    // One snapshot feeds both the states grid and the empty-cell count, so the policy judges the
    // same position throughout.
    const BoardIds ids = boardIds();
    statesFromBoard(states, ids);
    const int empty = emptyCellCount(ids);
    PolicyInputs in;
    in.emptyCells = empty;
    in.reviveAvailable = reviveAvailable;
    in.curScore = uiData::curScore;
    in.todayPlayTimes = todayPlayTimes;
    in.policyStartTime = policyStartTime;
    in.now = GameClock::now();
    in.revivePolicyScore = revivePolicyScore;
    in.rows = uiData::engineRow;
    in.cols = uiData::engineCol;
    const RemoteValues remote{[](const std::string& k) { return services::remoteBool(k); },
                              [](const std::string& k) { return services::remoteInt(k); }};
    const PolicyChoice choice = selectPolicy(in, remote);
    const bool useRemote = services::remoteBool("use_mode_policy");

    // The policy picks its three shapes together before the loop, while random shapes are drawn
    // one by one inside it.
    std::array<int, 3> shapes{};
    if (choice.usePolicy) {
        const auto picks = dealPolicyShapes(states, rulePlacements(), choice.special);
        for (int i = 0; i < 3; ++i) shapes[i] = picks[i].shape;
    }
    for (int i = 0; i < 3; ++i) {
        trayBusy = true;
        if (!choice.usePolicy)
            shapes[i] = randomDealShape(useRemote, choice.special, [](int n) { return Tools::getRandomInt(n); });
        dealPiece(i, shapes[i]);
    }
    // The 0.3 seconds equal the fly-in time in putPieceInSlot, so touches open again as the pieces
    // arrive.
    runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] { trayBusy = false; })));
}

void LayerMain::dealPiece(int slot, int shape) {
    MainFeatures& hooks = MainFeatures::installed();
    // The hook may supply a special piece for this shape; null means an ordinary one is made.
    ObjMode* piece = hooks.makeRewardPiece(shape);
    if (!piece) piece = ObjMode::create(shape, 0);
    if (piece) putPieceInSlot(piece, slot, true);
}

MoveResult LayerMain::tryMove(int shape) {
    // The qualifier is needed: a plain tryMove would find this member and not the rule.
    return puzzle::tryMove(states, rulePlacements(), shape);
}

// Without commit this only asks the rule for a value and leaves the board alone. With commit it
// paints the shape on the board, updates states and returns 0. An unknown shape also gives 0.
int LayerMain::tryMove_(int shape, int row, int col, bool positiveMark, bool commit) {
    const ShapeCatalogue& shapes = ruleShapes();
    if (shape < 0 || shape >= static_cast<int>(shapes.size())) return 0;
    if (!commit) return puzzle::tryMove_(states, shapes[shape], uiData::engineRow, uiData::engineCol, row, col, positiveMark);
    const int color = ObjMode::getColorId(shape);
    for (const CellOffset& k : shapes[shape]) {
        const int r = row + k.row, c = col + k.col;
        if (r < 0 || r >= uiData::engineRow || c < 0 || c >= uiData::engineCol) continue;
        board[r][c]->setID(color, true, 1);
        board[r][c]->isDiamond = false;
    }
    // Keeps states in step with the cells just painted, so the next query sees this move.
    commitMove_(states, shapes[shape], row, col);
    return 0;
}
