// Full lines: the preview and the collection, points and their popup, the line sound, praise
// and shake, the clearing step, the score label's count-up and the milestones.
#include <algorithm>
#include <cstdio>

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "puzzle/LayerMain.h"
#include "puzzle/MainFeatures.h"
#include "puzzle/LineRules.h"
#include "puzzle/ObjJewel.h"
#include "puzzle/ObjMode.h"
#include "puzzle/PuzzleGlobals.h"
#include "puzzle/PuzzleServices.h"
#include "state/uiData.h"

using namespace engine;
using namespace puzzle;

namespace puzzle {
// Made once per process; removes itself from its parent when an animation completes.
Node* praiseSkeleton() {
    // The static reference keeps the skeleton alive while it is off the scene tree. Because tried
    // is set before loading, a failed load is not repeated and later calls return null.
    static RefPtr<Node> praise;
    static bool tried = false;
    if (!tried) {
        tried = true;
        praise = services::makeSkeleton("spine/good/good_e.json", "spine/good/good_e.atlas", 1.0f);
        if (praise) praise->setName("praise");
    }
    return praise.get();
}
}  // namespace puzzle

// Tests the lines through the selected tray piece at placeRow and placeCol, and paints the full
// ones in its preview colour. Shadows already on the board count as filled, so the piece's own
// preview must be in place first. With collect set, it also leaves the flags and cell lists that
// clearingStep consumes. An empty slot gives false and changes nothing.
bool LayerMain::CheckDisLinesAndSetShadow(bool collect) {
    ObjMode* piece = tray[selectedSlot].get();
    if (!piece) return false;
    const int rows = uiData::engineRow, cols = uiData::engineCol;
    LineBoard cells{};
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) cells[r * kGridStride + c] = {board[r][c]->cellId, board[r][c]->shadowId};
    std::vector<CellOffset> pieceCells;
    const ShapeCatalogue& shapes = ruleShapes();
    if (piece->shapeIndex >= 0 && piece->shapeIndex < static_cast<int>(shapes.size()))
        for (const CellOffset& k : shapes[piece->shapeIndex]) {
            const CellOffset o = rotate_(k, slotAngle[selectedSlot]);
            pieceCells.push_back({placeRow + o.row, placeCol + o.col});
        }
    const LineDetection found = detectLines(cells, rows, cols, pieceCells);
    for (const FoundLine& line : found.marked) {
        for (const CellOffset& c : line.cells) {
            ObjJewel* cell = board[c.row][c.col];
            cell->setShadowXY(true, false);
            // Diamond cells take a shadow id 7 above the plain one: a piece of colour 3 previews
            // as 3 on a normal cell and 10 on a diamond.
            cell->setShadowID(cell->isDiamond ? piece->colorId + 7 : piece->colorId);
        }
    }
    if (collect) {
        for (int i = 0; i < rows + cols; ++i) lineFlags[i] = found.flags[i];
        for (const FoundLine& line : found.lines) {
            // Slots beyond the line's length stay null, and clearingStep skips them.
            std::vector<ObjJewel*> list(cols, nullptr);
            for (size_t i = 0; i < line.cells.size() && i < list.size(); ++i)
                list[i] = board[line.cells[i].row][line.cells[i].col];
            lineLists.push_back(std::move(list));
        }
    }
    return found.any;
}

// The label rises for 0.6 s, falls and fades for 0.8 s, waits 0.3 s, and then makes the score
// label pulse, about 1.7 s after the call.
void LayerMain::addShowScore(int points, const Vec2& point) {
    Node* popup = services::loadLayout("Node_Add_Score.csb");
    if (!popup) popup = Node::create();
    // By lineScore, ten lines give 550 points and keep full size, while eleven give 660 and
    // shrink.
    if (points > 600) popup->setScale(0.6f);
    Node* label = popup->getChildByName("AtlasLabel_add_score");
    // Without the named label the popup itself carries the text and the actions, so it is still
    // removed at the end.
    if (!label) label = popup;
    label->setPosition(point);
    label->setScale(0.8f);
    char text[32];
    std::snprintf(text, sizeof text, "/%d", points);
    services::setLabelText(label, text);
    addChild(popup, 1100);
    // The last callback holds this reference, so the popup stays alive until that callback has
    // taken it off its parent.
    RefPtr<Node> keep(popup);
    label->runAction(Sequence::create(
        EaseSineOut::create(MoveBy::create(0.6f, Vec2(0, 200))),
        CallFunc::create([] { services::updateScoreAchievement(uiData::curScore); }),
        Spawn::create(FadeOut::create(0.8f), EaseSineInOut::create(MoveBy::create(0.8f, Vec2(0, -200)))),
        DelayTime::create(0.3f), CallFunc::create([this, points] { funcScoreDelay(nullptr, points); }),
        CallFunc::create([keep] { keep->removeFromParent(); })));
}

// Setting the resting scale of 0.62 first lets a new pulse start from the same size even if an
// earlier one is still running. Both arguments are ignored.
void LayerMain::funcScoreDelay(Node*, int) {
    if (!scoreLabel) return;
    scoreLabel->setScale(0.62f);
    scoreLabel->runAction(Sequence::create(ScaleTo::create(0.1f, 1.0f), ScaleTo::create(0.1f, 0.62f)));
}

// Reads lineFlags, so these must be filled before the call. One line plays only its sound, two add
// the praise animation, and three or more also shake the screen.
void LayerMain::addDisLineSound() {
    int lines = 0;
    for (int i = 0; i < uiData::engineRow + uiData::engineCol; ++i) lines += lineFlags[i] ? 1 : 0;
    const int k = std::min(lines, 7);
    const std::string sound = "sound/good/" + std::to_string(k) + ".mp3";
    if (lines < 2) {
        services::playEffect(sound);
        return;
    }
    Node* scene = getScene() ? static_cast<Node*>(getScene()) : static_cast<Node*>(this);
    if (lines >= 3) shakeScreen(scene);
    services::playEffect(sound);
    // The early return above guarantees at least two lines here; below that praiseAnimation gives
    // null, which must not be turned into a string.
    const std::string animation = praiseAnimation(lines);
    // The rectangle is copied and the host is held by reference count, so the callback half a
    // second later needs nothing from this layer.
    const std::array<int, 4> rect = boardRect;
    RefPtr<Node> host(scene);
    scene->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([host, animation, rect] {
        Node* praise = praiseSkeleton();
        if (!praise) return;
        if (!praise->getParent()) host->addChild(praise, 1100);
        praise->setPosition(Vec2(rect[0] + rect[2] / 2, rect[1] + 2 * rect[3] / 3));
        services::playSkeletonOnce(praise, animation, [] {
            // The removal is posted to the main-thread queue instead of being done inside the
            // skeleton's own completion callback.
            Director::getInstance()->getMainThreadQueue().post([] {
                if (Node* p = praiseSkeleton()) p->removeFromParent();
            });
        });
    })));
}

// Each 0.05 s step plays its move backwards, from the offset back to the starting point. The node
// therefore ends where it began, although the offsets add up to (20, 0).
void LayerMain::shakeScreen(Node* node) {
    if (!node) return;
    const Vec2 offsets[] = {Vec2(0, 20), Vec2(-20, 0), Vec2(0, -20), Vec2(20, 20), Vec2(20, -20)};
    std::vector<FiniteTimeAction*> steps;
    for (const Vec2& o : offsets) steps.push_back(ReverseTime::create(MoveBy::create(0.05f, o)));
    node->runAction(Sequence::createWithActions(steps));
}

// Call this after curScore has grown. The display then falls from nextMilestone as it stands after
// the step, so the step has to come first.
void LayerMain::milestoneStep() {
    if (milestones.step(uiData::curScore)) displayScore.fallFrom(milestones.nextMilestone);
}

void LayerMain::updateShowScore() {
    const ScoreTick t = tickDisplayScore(displayScore, uiData::curScore, milestones.lastMilestone);
    if (t.labelChanged) {
        const std::string text = std::to_string(displayScore.value);
        services::setLabelText(scoreLabel, text);
        // While the round holds the record, the best label follows the counting value, not
        // highScore itself. The test for a positive score keeps a fresh round at 0 from touching
        // it.
        if (uiData::curScore > 0 && uiData::curScore == uiData::highScore) services::setLabelText(bestLabel, text);
    }
    if (t.stageCheck) updateBackgroundByScore();
}

// Finishes a clear prepared by CheckDisLinesAndSetShadow with collect set. Every cell gets the
// total line count, so a row and a column cleared together pass 2 to each of their cells.
void LayerMain::clearingStep() {
    MainFeatures& hooks = MainFeatures::installed();
    int lines = 0;
    for (int i = 0; i < uiData::engineRow + uiData::engineCol; ++i) lines += lineFlags[i] ? 1 : 0;
    for (auto& list : lineLists) {
        for (ObjJewel*& cell : list) {
            if (cell && cell->cellId != 0) {
                if (cell->isDiamond) hooks.createDiamond(this, cell);
                cell->setDisExp(lines);
            }
            // The entry is emptied through the reference, so a second pass over the same lists
            // does nothing.
            cell = nullptr;
        }
    }
    isClearing = false;
}

// Clears by scanning the whole board instead of one piece's lines, so any id other than 0 counts
// as filled, tutorial filler included. It empties the collected lists and handles the cells at
// once, without clearingStep. Returns whether a line was full.
bool LayerMain::clearBlocksIfPossible() {
    services::playEffect("sound/hitcoll2.mp3");
    lineLists.clear();
    lineFlags.fill(0);
    const BoardIds ids = boardIds();
    const BoardLines full = findFullLines(ids);
    const int rows = uiData::engineRow;
    for (int i = 0; i < rows + uiData::engineCol; ++i) lineFlags[i] = full.flags[i];
    // Two lines give 2 * (5 * 2 + 5) = 30 points; no lines give 0, which skips the score, popup
    // and sound.
    const int points = lineScore(full.count);
    if (points > 0) {
        addShowScore(points, Vec2(boardRect[0] + boardRect[2] / 2, boardRect[1] + boardRect[3] / 2));
        // The score must grow before the milestone and record checks, which both read it. The
        // popup's achievement update runs later and reads curScore at that moment.
        uiData::curScore += points;
        milestoneStep();
        if (uiData::highScore < uiData::curScore) uiData::highScore = uiData::curScore;
        addDisLineSound();
    }
    MainFeatures& hooks = MainFeatures::installed();
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < uiData::engineCol; ++c) {
            // Walking by cell visits a cell where a full row and a full column cross only once.
            if (!full.flags[r] && !full.flags[rows + c]) continue;
            ObjJewel* cell = board[r][c];
            if (cell->cellId == 0) continue;
            if (cell->isDiamond) hooks.createDiamond(this, cell);
            cell->setDisExp(full.count);
        }
    }
    checkGameOver();
    return points > 0;
}

void LayerMain::onCleared() {
    clearBlocksIfPossible();
    for (auto& piece : tray) {
        if (piece) piece->removeFromParent();
        piece = nullptr;
    }
    checkGameOver();
    // All three slots are empty after the loop, so teachIndex decides: below 4 no new pieces are
    // dealt here.
    if (!tray[0] && !tray[1] && !tray[2] && uiData::teachIndex >= 4) produceMode();
}
