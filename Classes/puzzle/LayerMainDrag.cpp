// Picking a piece up, the magnified drag, the landing cell with its preview, and the placement.
#include <algorithm>
#include <cmath>

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Touch.h"
#include "puzzle/LayerMain.h"
#include "puzzle/MainFeatures.h"
#include "puzzle/Landing.h"
#include "puzzle/LineRules.h"
#include "puzzle/ObjJewel.h"
#include "puzzle/ObjMode.h"
#include "puzzle/PuzzleGlobals.h"
#include "puzzle/PuzzleServices.h"
#include "state/uiData.h"

using namespace engine;
using namespace puzzle;

namespace {

constexpr int kHeldZ = 99999;
constexpr int kTrayZ = 1008;

BoardGeometry geometry() {
    return {static_cast<float>(uiData::engineStarX), static_cast<float>(uiData::engineStarY), uiData::engineSpaceW};
}

// Accepts a square of 200 by 200 around the slot, borders included: a slot at x 360 takes touches
// from 260 to 460.
bool inPickUpArea(const Vec2& slot, const Vec2& p) {
    return std::fabs(p.x - slot.x) <= 100 && std::fabs(p.y - slot.y) <= 100;
}

// Board cells under the held piece's rotated cells with its reference cell on (row, col).
std::vector<CellOffset> coveredCells(const ObjMode* piece, int angle, int row, int col) {
    std::vector<CellOffset> out;
    const ShapeCatalogue& shapes = ruleShapes();
    if (!piece || piece->shapeIndex < 0 || piece->shapeIndex >= static_cast<int>(shapes.size())) return out;
    // Off-board cells are kept, so entry i is still cell i of the shape, which setColorShadow
    // needs to read the diamond mask. With the reference cell on (3, 4), a rotated offset of (0,
    // 1) gives (3, 5).
    for (const CellOffset& k : shapes[piece->shapeIndex]) {
        const CellOffset o = rotate_(k, angle);
        out.push_back({row + o.row, col + o.col});
    }
    return out;
}

}  // namespace

puzzle::BoardIds LayerMain::boardIds() const {
    return round_.board();
}

bool LayerMain::canFillToMap(int row, int col, int slot) {
    return round().fits(slot, row, col);
}

// dragStart is taken after the raise by moveOffset, so the whole drag keeps that lift. The
// selected slot must hold a piece.
void LayerMain::liftSelected() {
    ObjMode* piece = tray[selectedSlot].get();
    const Vec2& slot = traySlotPos[selectedSlot];
    piece->setPosition(Vec2(slot.x, slot.y + moveOffset));
    dragStart = piece->getPosition();
    piece->setScale(1.0f);
    piece->setJewelsScale(1.0f);
    piece->setLocalZOrder(kHeldZ);
}

// Claims the touch even when no slot is hit; trayBusy_ then stays false, so the later move and end
// calls leave the pieces alone. A hit sets trayBusy_, which marks the piece as held.
bool LayerMain::onTouchBegan(Touch* touch, Event*) {
    if (round_.data().gameOver || trayBusy_) return false;
    touchStart = touch->getLocation();
    // Forgets the landing memory of the previous drag, which checkIsIn would otherwise hand to
    // this one.
    validI = validJ = -1;
    int found = -1;
    for (int i = 0; i < 3 && found < 0; ++i)
        if (tray[i] && inPickUpArea(traySlotPos[i], touchStart)) found = i;
    if (found < 0) return true;
    if ((uiData::teachIndex == 0 || uiData::teachIndex == 1) && found != 1) return false;
    selectedSlot = found;
    trayBusy_ = true;
    dragStart = tray[found]->getPosition();
    // In spin mode the touch may turn out to be a tap that rotates the piece, so lifting waits for
    // onTouchMoved.
    if (spinMode) return true;
    liftSelected();
    return true;
}

void LayerMain::onTouchMoved(Touch* touch, Event*) {
    if (!trayBusy_ || round_.data().gameOver) return;
    ObjMode* piece = tray[selectedSlot].get();
    if (!piece) return;
    const Vec2 loc = touch->getLocation();
    const int dx = static_cast<int>(loc.x - touchStart.x);
    const int dy = static_cast<int>(loc.y - touchStart.y);
    if (spinMode && !spinDragStarted) {
        if (dx < 10 && dy < 10) return;
        spinDragStarted = true;
        if (Node* markers = findLayoutNode("Image_3")) {
            for (const char* n : {"Node_1", "Node_2", "Node_3"})
                if (Node* slotNode = markers->getChildByName(n))
                    if (Node* item = slotNode->getChildByName("item")) item->setVisible(false);
        }
        // Only the dragged piece keeps its turn: the others go back to angle 0 in view and round
        // alike, and since their fit may change, game over is tested again.
        for (int i = 0; i < 3; ++i) {
            if (i == selectedSlot) continue;
            if (tray[i]) tray[i]->setRotation(0);
            round_.setAngle(i, 0);
        }
        checkGameOver();
        liftSelected();
    }
    // Measured from the start of the drag, not from the last move, so rounding does not add up.
    // From dragStart.x 200, a finger 30 to the right with moveScale 1.5 puts the piece at 245.
    Vec2 p(dragStart.x + dx * moveScale, dragStart.y + dy * moveScale);
    p.y = std::max(p.y, traySlotPos[selectedSlot].y);
    piece->setPosition(p);
    clearColorShadow();
    piece->setLocalZOrder(kHeldZ);
    const float normal = ObjJewel::normalScale();
    // checkIsIn must run before the preview, which reads the placeRow and placeCol it sets.
    if (checkIsIn(false)) {
        setColorShadow();
        CheckDisLinesAndSetShadow(false);
        for (Node* c : piece->cellPictures()) c->setScale(normal);
        for (const CellOffset& c :
             coveredCells(piece, round_.data().tray[selectedSlot].angle, placeRow, placeCol))
            if (c.row >= 0 && c.row < uiData::engineRow && c.col >= 0 && c.col < uiData::engineCol)
                board_[c.row][c.col]->picture()->setScale(normal);
    } else {
        for (Node* c : piece->cellPictures()) c->setScale(normal);
    }
}

// Asks the round where the held piece would land and leaves the cell in placeRow and placeCol for
// the preview and the placement. validI and validJ go in and come back updated, which carries the
// landing memory from one move to the next.
bool LayerMain::checkIsIn(bool onRelease) {
    placeRow = placeCol = 0;
    ObjMode* piece = tray[selectedSlot].get();
    if (!piece) return false;
    const Vec2 p = piece->getJewelPosition();
    LandingMemory memory{validI, validJ};
    const Landing l = round().landing(selectedSlot, p.x, p.y, geometry(), memory);
    validI = memory.validI;
    validJ = memory.validJ;
    placeRow = l.row;
    placeCol = l.col;
    bool result = l.fits;
    if (!l.onBoard || !onRelease) return result;
    MainFeatures& hooks = MainFeatures::installed();
    // On release the tutorial accepts its target cell and no other, so a piece that fits elsewhere
    // is refused. The hook runs before the piece is placed.
    if (uiData::teachIndex == 1) {
        result = result && placeRow == TEACH_1_I && placeCol == TEACH_1_J;
        if (result) hooks.onTeachStepPlaced(this, 1);
    } else if (uiData::teachIndex == 0) {
        result = placeRow == TEACH_0_I && placeCol == TEACH_0_J;
        if (result) hooks.onTeachStepPlaced(this, 0);
    }
    return result;
}

void LayerMain::setColorShadow() {
    ObjMode* piece = tray[selectedSlot].get();
    if (!piece) return;
    const auto cells = coveredCells(piece, round_.data().tray[selectedSlot].angle, placeRow, placeCol);
    for (size_t i = 0; i < cells.size(); ++i) {
        const CellOffset c = cells[i];
        if (c.row < 0 || c.row >= uiData::engineRow || c.col < 0 || c.col >= uiData::engineCol) continue;
        ObjJewel* cell = board_[c.row][c.col];
        // Bit i of the mask belongs to cell i: mask 5, binary 101, marks cells 0 and 2. A diamond
        // of colour 3 is shown with id 10.
        const bool diamond = (piece->diamondMask >> i) & 1;
        cell->setShadowID(diamond ? piece->colorId + 7 : piece->colorId);
        cell->picture()->setOpacity(150);
    }
}

// Cells showing a preview go back to their own id, and the opacity that setColorShadow lowered is
// reset on the whole board.
void LayerMain::clearColorShadow() {
    for (auto& row : board_) {
        for (ObjJewel* cell : row) {
            if (cell->shadowId != 0) cell->setShadowID(cell->cellId);
            cell->setShadowXY(false, false);
            cell->picture()->setOpacity(255);
        }
    }
}

// The cells under the piece just placed show what the round wrote there.
void LayerMain::setModeToMap() {
    ObjMode* piece = tray[selectedSlot].get();
    if (!piece) return;
    // Uses the angle placePiece saved before the drop, so it does not depend on what the drop
    // leaves in the round's tray slot.
    for (const CellOffset& c : coveredCells(piece, placedAngle_, placeRow, placeCol)) {
        if (c.row < 0 || c.row >= uiData::engineRow || c.col < 0 || c.col >= uiData::engineCol) continue;
        showCell(c.row, c.col, false);
        board_[c.row][c.col]->picture()->setOpacity(255);
    }
}

void LayerMain::showCell(int row, int col, bool animate) {
    ObjJewel* cell = board_[row][col];
    cell->setID(round_.data().at(row, col), animate, 1);
}

void LayerMain::returnToTray(bool immediate) {
    ObjMode* piece = tray[selectedSlot].get();
    if (!piece) return;
    piece->setLocalZOrder(kTrayZ);
    // An earlier move or turn still running would work against the move started below.
    piece->stopAllActions();
    piece->setScale(0.4f);
    piece->setJewelsScale(1.0f);
    piece->runAction(MoveTo::create(immediate ? 0.0f : 0.25f, traySlotPos[selectedSlot]));
}

// A cancelled touch counts as a release, so the piece can still be placed.
void LayerMain::onTouchCancelled(Touch* touch, Event* event) { onTouchEnded(touch, event); }

// A held piece has three outcomes: it is placed if it fits, rotated if spin mode saw no drag, or
// sent back to its slot.
void LayerMain::onTouchEnded(Touch*, Event*) {
    if (round_.data().gameOver) return;
    if (!trayBusy_) {
        spinDragStarted = false;
        return;
    }
    // Released before placePiece, because a new deal in there sets trayBusy_ again for its fly-in;
    // clearing it later would unlock the tray too early.
    trayBusy_ = false;
    clearColorShadow();
    ObjMode* piece = tray[selectedSlot].get();
    if (!piece) {
        spinDragStarted = false;
        return;
    }
    const bool fit = checkIsIn(true);
    if (fit) {
        placePiece();
    } else if (spinMode && !spinDragStarted) {
        piece->stopAllActions();
        services::playEffect("sound/rotate.mp3");
        // The round turns first and the view follows its angle. The new angle may open or close
        // moves, hence the game over test below.
        round_.spin(selectedSlot);
        piece->runAction(RotateTo::create(0.16f, static_cast<float>(round_.data().tray[selectedSlot].angle)));
        piece->setScale(0.4f);
        piece->setJewelsScale(1.0f);
        piece->setPosition(traySlotPos[selectedSlot]);
        checkGameOver();
        if (uiData::teachIndex <= 3) {
            MainFeatures& hooks = MainFeatures::installed();
            {
                if (piece->isBright && teachSubStep_ != 2) hooks.updateTeachMask(this, 2);
                else if (!piece->isBright && teachSubStep_ != 1) hooks.updateTeachMask(this, 1);
            }
        }
    } else {
        // Undoes the hiding done when the drag began, for the slots that hold a piece.
        if (spinMode) {
            if (Node* markers = findLayoutNode("Image_3")) {
                const char* names[] = {"Node_1", "Node_2", "Node_3"};
                for (int i = 0; i < 3; ++i)
                    if (Node* slotNode = markers->getChildByName(names[i]))
                        if (Node* item = slotNode->getChildByName("item")) item->setVisible(tray[i] != nullptr);
            }
        }
        returnToTray(false);
    }
    spinDragStarted = false;
}

void LayerMain::placePiece() {
    ObjMode* piece = tray[selectedSlot].get();
    MainFeatures& hooks = MainFeatures::installed();
    Round& model = round();
    // Lines and angle are read before the drop, while the piece is still in the round's tray and
    // not yet on its board.
    const LineDetection lines = model.linesIfPlaced(selectedSlot, placeRow, placeCol);
    placedAngle_ = model.data().tray[selectedSlot].angle;
    const PlaceResult placed = model.drop(selectedSlot, placeRow, placeCol);
    setModeToMap();
    showLinesFound(lines, piece->colorId, true);
    if (placed.lines > 0) {
        Vec2 point = piece->getPosition();
        point.x = std::clamp(point.x, 30.0f, 700.0f);
        addShowScore(lineScore(placed.lines), point);
        addDisLineSound();
    } else {
        services::playEffect("sound/good/drop.mp3");
    }
    if (placed.milestone) displayScore_.fallFrom(milestones.nextMilestone);

    if (placed.usedSpin) {
        services::track("tips_consumed");
        hooks.updatePropButtons(this);
    }

    // Whatever reads the piece has to come before this, and the slot must be empty before the
    // refill test and checkGameOver.
    piece->removeFromParent();
    tray[selectedSlot] = nullptr;
    // The refill comes before checkGameOver so that the test covers the new pieces.
    if (!tray[0] && !tray[1] && !tray[2] && uiData::teachIndex > 3) produceMode();

    const bool over = checkGameOver();
    // While lines wait to be cleared the result is set aside, since the clearing will free cells.
    if (!round_.data().clearing) {
        if (over) {
            round_.data().gameOver = true;
            setOverGray();
        } else {
            hooks.autoSpinModeCheck(this);
        }
    }
    if (scoreLabel) {
        scoreLabel->setScale(0.62f);
        scoreLabel->runAction(Sequence::create(ScaleTo::create(0.1f, 1.0f), ScaleTo::create(0.1f, 0.62f)));
    }
}
