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
    static RefPtr<Node> praise;
    // Remembers a failed load too, so a missing skeleton is not loaded again at each multi-line
    // clear.
    static bool tried = false;
    if (!tried) {
        tried = true;
        praise = services::makeSkeleton("spine/good/good_e.json", "spine/good/good_e.atlas", 1.0f);
        if (praise) praise->setName("praise");
    }
    return praise.get();
}
}  // namespace puzzle

// Asks the rules which lines the held piece would complete at placeRow and placeCol. With no piece
// in the slot it returns false and leaves the cells collected earlier as they were.
bool LayerMain::CheckDisLinesAndSetShadow(bool collect) {
    ObjMode* piece = tray[selectedSlot].get();
    if (!piece) return false;
    return showLinesFound(round().linesIfPlaced(selectedSlot, placeRow, placeCol), piece->colorId, collect);
}

// The lines the held piece completes show its colour; collected, they are the next clear's cells.
bool LayerMain::showLinesFound(const LineDetection& found, int colorId, bool collect) {
    for (const FoundLine& line : found.marked) {
        for (const CellOffset& c : line.cells) {
            ObjJewel* cell = board_[c.row][c.col];
            cell->setShadowXY(true, false);
            // Diamond cells use the shadow ids 7 above the plain ones: colour 3 shows as 3 on a
            // plain cell and as 10 on a diamond.
            cell->setShadowID(cell->isDiamond ? colorId + 7 : colorId);
        }
    }
    if (collect) {
        clearingCells_.clear();
        // A cell where two lines cross is added twice. showLineClear copes with that, so the list
        // needs no sorting out here.
        for (const FoundLine& line : found.lines)
            clearingCells_.insert(clearingCells_.end(), line.cells.begin(), line.cells.end());
        // Kept for addDisLineSound, which picks the sound, shake and praise from it.
        shownLines_ = found.lineCount();
    }
    return found.any;
}

// The label rises 200 in 0.6 seconds, sinks back while fading for 0.8, waits 0.3 and then makes
// the score label bump. The popup is removed last, about 1.7 seconds after it appeared.
void LayerMain::addShowScore(int points, const Vec2& point) {
    Node* popup = services::loadLayout("Node_Add_Score.csb");
    // An empty node stands in for a missing layout, so the timed steps that follow still run.
    if (!popup) popup = Node::create();
    if (points > 600) popup->setScale(0.6f);
    Node* label = popup->getChildByName("AtlasLabel_add_score");
    if (!label) label = popup;
    label->setPosition(point);
    label->setScale(0.8f);
    char text[32];
    std::snprintf(text, sizeof text, "/%d", points);
    services::setLabelText(label, text);
    addChild(popup, 1100);
    // The sequence runs on the popup's own child, so this reference keeps the popup alive through
    // its removal in the last step.
    RefPtr<Node> keep(popup);
    label->runAction(Sequence::create(
        EaseSineOut::create(MoveBy::create(0.6f, Vec2(0, 200))),
        CallFunc::create([] { services::updateScoreAchievement(mainRound().data().score); }),
        Spawn::create(FadeOut::create(0.8f), EaseSineInOut::create(MoveBy::create(0.8f, Vec2(0, -200)))),
        DelayTime::create(0.3f), CallFunc::create([this, points] { funcScoreDelay(nullptr, points); }),
        CallFunc::create([keep] { keep->removeFromParent(); })));
}

void LayerMain::funcScoreDelay(Node*, int) {
    if (!scoreLabel) return;
    // Set back to the resting size first, so a bump that starts during an earlier one still grows
    // from 0.62.
    scoreLabel->setScale(0.62f);
    scoreLabel->runAction(Sequence::create(ScaleTo::create(0.1f, 1.0f), ScaleTo::create(0.1f, 0.62f)));
}

void LayerMain::addDisLineSound() {
    const int lines = shownLines_;
    // Sounds go up to 7, so 9 lines play the same file as 7.
    const int k = std::min(lines, 7);
    const std::string sound = "sound/good/" + std::to_string(k) + ".mp3";
    // A single line gets its sound alone. Praise starts at two lines and the shake at three.
    if (lines < 2) {
        services::playEffect(sound);
        return;
    }
    Node* scene = getScene() ? static_cast<Node*>(getScene()) : static_cast<Node*>(this);
    if (lines >= 3) shakeScreen(scene);
    services::playEffect(sound);
    const std::string animation = praiseAnimation(lines);
    // Copied, along with the host reference, so that the delayed step does not need this layer to
    // exist half a second later.
    const std::array<int, 4> rect = boardRect;
    RefPtr<Node> host(scene);
    scene->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([host, animation, rect] {
        Node* praise = praiseSkeleton();
        if (!praise) return;
        // A praise still showing from the last clear keeps its parent and is just moved and
        // restarted, since a node can have one parent at a time.
        if (!praise->getParent()) host->addChild(praise, 1100);
        // Centred across the board and two thirds of the way up: a board at 0, 100 sized 600 by
        // 600 gives 300, 500.
        praise->setPosition(Vec2(rect[0] + rect[2] / 2, rect[1] + 2 * rect[3] / 3));
        services::playSkeletonOnce(praise, animation, [] {
            // The removal is posted so that the skeleton does not leave the scene inside its own
            // completion callback.
            Director::getInstance()->getMainThreadQueue().post([] {
                if (Node* p = praiseSkeleton()) p->removeFromParent();
            });
        });
    })));
}

void LayerMain::shakeScreen(Node* node) {
    if (!node) return;
    const Vec2 offsets[] = {Vec2(0, 20), Vec2(-20, 0), Vec2(0, -20), Vec2(20, 20), Vec2(20, -20)};
    std::vector<FiniteTimeAction*> steps;
    // Run backwards, each move starts at its offset and returns to where the node stood. The
    // offsets add up to 20, 0, so plain moves would leave the scene shifted. Five steps take 0.25
    // seconds.
    for (const Vec2& o : offsets) steps.push_back(ReverseTime::create(MoveBy::create(0.05f, o)));
    node->runAction(Sequence::createWithActions(steps));
}

void LayerMain::milestoneStep() {
    if (milestones.step(round_.data().score)) displayScore_.fallFrom(milestones.nextMilestone);
}

// Moves the shown value towards the real score, one tick per call. The text is rewritten just when
// the shown value changes, and the background stage is checked when the tick asks for it.
void LayerMain::updateShowScore() {
    const RoundData& d = round_.data();
    const ScoreTick t = tickDisplayScore(displayScore_, d.score, milestones.lastMilestone);
    if (t.labelChanged) {
        const std::string text = std::to_string(displayScore_.value);
        services::setLabelText(scoreLabel, text);
        // The best label follows the running number once the score is itself the record. Without
        // the test for a positive score, a new player's 0 and 0 would already match.
        if (d.score > 0 && d.score == d.highScore) services::setLabelText(bestLabel, text);
    }
    if (t.stageCheck) updateBackgroundByScore();
}

// The cells the round has just cleared fly off, in `cells` order; diamonds among them fly to the
// spin button. `ids` and `diamonds` are the board before the clear.
void LayerMain::showLineClear(const std::vector<CellOffset>& cells, std::array<int, kGridCells> ids,
                              const std::array<bool, kGridCells>& diamonds, int lines) {
    MainFeatures& hooks = MainFeatures::installed();
    for (const CellOffset& c : cells) {
        // Refers to this method's own copy of the ids, so zeroing an entry marks the cell as done
        // without touching the round data or the caller's board.
        int& id = ids[c.row * kGridStride + c.col];
        if (id == 0) continue;  // empty, or met before in a crossing line
        ObjJewel* cell = board_[c.row][c.col];
        if (diamonds[c.row * kGridStride + c.col])
            hooks.createDiamond(
                this, Vec2(static_cast<float>(cell->getCenterX()), static_cast<float>(cell->getCenterY())),
                id);
        cell->setDisExp(lines);
        id = 0;
    }
}

void LayerMain::clearingStep() {
    // Copied before removeLines, because the animation needs the colours and diamonds that the
    // clear takes away.
    const RoundData before = round_.data();
    const ClearResult cleared = round().removeLines();
    showLineClear(clearingCells_, before.ids, before.diamond, cleared.lines);
    // Emptied so that a later step cannot replay cells that have already flown off.
    clearingCells_.clear();
}

// Unlike clearingStep, which shows the cells collected for the held piece, this looks over the
// whole board for full lines. The revive fill ends here through onCleared, as no held piece
// completed those lines.
bool LayerMain::clearBlocksIfPossible() {
    services::playEffect("sound/hitcoll2.mp3");
    const std::array<int, kGridCells> ids = round_.data().ids;
    const std::array<bool, kGridCells> diamonds = round_.data().diamond;
    const ClearResult cleared = round().clearFullLines();
    shownLines_ = cleared.lines;
    if (cleared.points > 0) {
        addShowScore(cleared.points, Vec2(boardRect[0] + boardRect[2] / 2, boardRect[1] + boardRect[3] / 2));
        if (cleared.milestone) displayScore_.fallFrom(milestones.nextMilestone);
        addDisLineSound();
    }
    const int rows = uiData::engineRow, cols = uiData::engineCol;
    std::vector<CellOffset> cells;
    // The flags hold the rows first and the columns after them: with 8 rows, column 2 is flag 10.
    // Testing both in one condition lists a crossing cell once.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (cleared.flags[r] || cleared.flags[rows + c]) cells.push_back({r, c});
    showLineClear(cells, ids, diamonds, cleared.lines);
    // Tested after the clear, since the emptied cells may have made room for a piece that did not
    // fit before.
    checkGameOver();
    return cleared.points > 0;
}

void LayerMain::onCleared() {
    clearBlocksIfPossible();
    emptyTray();
    checkGameOver();
    // Deals when all three slots are empty, and not before teachIndex reaches 4.
    if (!tray[0] && !tray[1] && !tray[2] && uiData::teachIndex >= 4) produceMode();
}
