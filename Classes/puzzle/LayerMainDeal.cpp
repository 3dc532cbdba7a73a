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
// The drag code puts a returned piece back at this same depth, so its constant of the same name
// must stay equal.
constexpr int kTrayZ = 1008;
}

// The slot must be free beforehand: a former view would lose its tray entry but stay a child of
// the layer.
void LayerMain::putPieceInSlot(ObjMode* piece, int slot, bool flyIn) {
    piece->runAction(ScaleTo::create(0.1f, 0.4f));
    const Vec2& target = traySlotPos[slot];
    if (!flyIn) piece->setPosition(target);
    addChild(piece, kTrayZ);
    tray[slot] = piece;
    if (!flyIn) return;
    // The fly-in starts at a screen edge in line with the target: slot 0 from the left, slot 1
    // from below, slot 2 from the right.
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

// Tries its sources in order and stops at the first that serves: the video mode gate, the tutorial
// piece, the saved tray, a new deal. A saved tray that yields no piece falls through to the deal.
void LayerMain::produceMode() {
    MainFeatures& hooks = MainFeatures::installed();
    if (hooks.videoModeGate(this)) return;

    Round& model = round();
    if (uiData::teachIndex == 0 || uiData::teachIndex == 1) {
        trayBusy_ = false;
        // The middle slot may still hold a piece when step 1 starts; it has to leave both the view
        // and the round before the new one goes in.
        if (uiData::teachIndex == 1 && tray[1]) {
            tray[1]->removeFromParent();
            tray[1] = nullptr;
            model.takePiece(1);
        }
        const int shape = uiData::teachIndex == 0 ? 17 : 5;
        putTrayPiece(1, Piece{shape, model.colorOf(shape), 0});
        return;
    }

    if (spinDefault) spinDefault->runAction(RotateBy::create(0.5f, 360));

    // A first entry of -2 skips the restore. Otherwise -1 leaves its slot empty, so {5, -1, -1}
    // brings back shape 5 in slot 0 alone.
    if (restorePending_ && !uiData::waitGroupData_.empty() && uiData::waitGroupData_[0] != -2) {
        trayBusy_ = false;
        restorePending_ = false;
        int restored = 0;
        for (int i = 0; i < 3 && i < static_cast<int>(uiData::waitGroupData_.size()); ++i) {
            const int s = uiData::waitGroupData_[i];
            if (s == -1) continue;
            if (s < 0 || s >= static_cast<int>(ruleShapes().size())) {
                log("saved tray slot %d holds unknown shape %d: left empty", i, s);
                continue;
            }
            putTrayPiece(i, Piece{s, model.colorOf(s), 0});
            ++restored;
        }
        // A restored tray may already have no legal move, so the round can end here, before any
        // touch.
        if (restored > 0) {
            if (checkGameOver()) {
                round_.data().gameOver = true;
                setOverGray();
            }
            return;
        }
    }
    restorePending_ = false;

    // The round deals first, because dealPiece builds its views from the round's tray.
    model.deal();
    for (int i = 0; i < 3; ++i) {
        trayBusy_ = true;
        dealPiece(i);
    }
    // Touches stay blocked for the 0.3 seconds of the fly-in, as onTouchBegan refuses while
    // trayBusy_ is set.
    runAction(Sequence::create(DelayTime::create(0.3f), CallFunc::create([this] { trayBusy_ = false; })));
}

// Shows the piece the round dealt into the slot, flying in.
void LayerMain::dealPiece(int slot) {
    const Piece& p = round_.data().tray[slot].piece;
    if (ObjMode* piece = ObjMode::create(p.shape, p.color, p.diamondMask)) putPieceInSlot(piece, slot, true);
}

void LayerMain::putTrayPiece(int slot, const Piece& piece) {
    round_.putPiece(slot, piece);
    if (ObjMode* view = ObjMode::create(piece.shape, piece.color, piece.diamondMask))
        putPieceInSlot(view, slot, false);
}

void LayerMain::emptyTray() {
    round_.emptyTray();
    for (auto& piece : tray) {
        if (piece) piece->removeFromParent();
        piece = nullptr;
    }
}

void LayerMain::showBoard() {
    for (int r = 0; r < uiData::engineRow; ++r)
        for (int c = 0; c < uiData::engineCol; ++c) showCellNow(r, c);
}

void LayerMain::showCellNow(int row, int col) { board_[row][col]->setIdImmediate(round_.data().at(row, col), false); }

MoveResult LayerMain::tryMove(int shape) {
    return puzzle::tryMove(states, round().placements(), shape);
}

// Without commit it passes on the free function's result. With commit it writes the shape into the
// board, skipping cells outside it, and the return value is 0.
int LayerMain::tryMove_(int shape, int row, int col, bool positiveMark, bool commit) {
    Round& model = round();
    const ShapeCatalogue& shapes = model.placements().shapes();
    if (shape < 0 || shape >= static_cast<int>(shapes.size())) return 0;
    if (!commit)
        return puzzle::tryMove_(states, shapes[shape], uiData::engineRow, uiData::engineCol, row, col,
                                positiveMark);
    RoundData& d = model.data();
    for (const CellOffset& k : shapes[shape]) {
        const int r = row + k.row, c = col + k.col;
        if (r < 0 || r >= uiData::engineRow || c < 0 || c >= uiData::engineCol) continue;
        // Cells are stored row by row: row 2, column 3 is index 2 * kGridStride + 3. The id goes
        // in before showCell, which reads it back from the round.
        d.ids[r * kGridStride + c] = model.colorOf(shape);
        d.diamond[r * kGridStride + c] = false;
        showCell(r, c, true);
    }
    commitMove_(states, shapes[shape], row, col);
    return 0;
}
