/*
 * Runs the two guided drops of a new player and the switch to normal play. uiData::teachIndex
 * drives it: 0 is the first drop, 1 the second, 2 means the second is placed and its clear is
 * awaited, and 4 means done. Finishing or skipping step 0 raises isEnterNext1, and addTeach2 then
 * builds step 1. updateTeachMask redraws the guide from teachGuide's plan. Mask, hand, box and tap
 * hint are held in process-wide references, so they outlive a scene and must be detached from one
 * view before another takes them.
 */
#include "puzzle/features/Tutorial.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/render/ClippingNode.h"
#include "engine/render/DrawNode.h"
#include "engine/render/LayerColor.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutTimeline.h"
#include "engine/ui/Widget.h"
#include "puzzle/MainScene.h"
#include "puzzle/ObjJewel.h"
#include "puzzle/ObjMode.h"
#include "puzzle/PuzzleGlobals.h"
#include "puzzle/PuzzleServices.h"
#include "puzzle/features/Props.h"
#include "puzzle/features/QuestMaster.h"
#include "puzzle/features/TeachRules.h"
#include "state/DayCounters.h"
#include "state/GameClock.h"
#include "state/SettingsKeys.h"
#include "state/Tools.h"
#include "state/uiData.h"
#include "state/uiRms.h"

using namespace engine;
using namespace puzzle;

namespace features {

namespace {

constexpr int kMaskZ = 1007;
constexpr int kBoxZ = 1007;
constexpr int kHandZ = 2000;
constexpr int kStep0LayerZ = kMaskZ + 1;  // over the mask, so its instruction reads
constexpr int kStep1LayerZ = 2000;
constexpr int kStep0Tag = 1001;
constexpr int kStep1Tag = 1002;
constexpr int kSpareTag = 1003;
constexpr int kPieceLiftZ = 1008;
constexpr float kHoleRadius = 100;
constexpr float kPi = 3.14159265358979f;

// Process-wide, made on first need.
RefPtr<Node> gMask;
// Lives inside the mask's clipping node and is replaced with it, so circles must be drawn after
// createTeachMask has run.
RefPtr<DrawNode> gStencil;
// These references keep a node alive after it leaves its parent, which lets it be hidden or moved
// to another view and used again.
RefPtr<Node> gHand;
RefPtr<Node> gBox;
RefPtr<Node> gTapHint;

// Rows count downwards while y grows upwards, hence the minus. With a pitch of 60, column 5 and
// row 4.5 lie 300 to the right of the start and 270 below it.
Vec2 boardPoint(const TeachPoint& p) {
    return Vec2(uiData::engineStarX + uiData::engineSpaceW * p.col,
                uiData::engineStarY - uiData::engineSpaceH * p.row);
}

Vec2 worldAnchor(Node* node) {
    return node->convertToWorldSpace(node->getAnchorPointInPoints());
}

// The board panel's rectangle in scene coordinates (whatever its anchor).
Rect boardPanelRect(MainScene* layer) {
    if (Node* panel = layer->layoutNode("Sprite_map_title")) {
        // Converting two opposite corners takes the panel's scale into account, which its content
        // size alone would not.
        const Vec2 lo = panel->convertToWorldSpace(Vec2(0, 0));
        const Size s = panel->getContentSize();
        const Vec2 hi = panel->convertToWorldSpace(Vec2(s.width, s.height));
        return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    }
    const auto& r = layer->boardPanel();
    return Rect(static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2]),
                static_cast<float>(r[3]));
}

void adopt(MainScene* layer, Node* node, int z) {
    if (!node) return;
    // A node already in this view keeps its old z-order; `z` counts only when it moves in.
    if (node->getParent() == layer->view()) return;
    // Leaving a parent can free a node nobody else holds, so callers pass nodes kept by the
    // references above.
    if (node->getParent()) node->removeFromParent();
    layer->view()->addChild(node, z);
}

void leave(Node* node) {
    if (node && node->getParent()) node->removeFromParent();
}

void makeBox(const char* image) {
    if (gBox) leave(gBox.get());
    gBox = services::makeImageSprite(image);
    gBox->setName("teach_box");
    // Parked far off the screen until updateTeachMask places it. It is not in the view yet either;
    // createTeachMask adds it.
    gBox->setPosition(Vec2(-2000, -2000));
}

Node* stepLayer(MainScene* layer, int tag) {
    return layer->view()->getChildByTag(tag);
}

Node* skipButton(Node* stepLayer) {
    Node* panel = stepLayer ? stepLayer->getChildByName("Panel_1") : nullptr;
    return panel ? panel->getChildByName("Button_1") : nullptr;
}

// Each step's layer shows its own instruction of the two the layout holds.
void showInstruction(Node* stepLayer, int step) {
    Node* panel = stepLayer->getChildByName("Panel_1");
    Node* box = panel ? panel->getChildByName("tip_panel") : nullptr;
    if (!box) return;
    if (Node* text = box->getChildByName("text_teach")) text->setVisible(step == 0);
    if (Node* text = box->getChildByName("text_teach_spin")) text->setVisible(step == 1);
}

void addStepLayer(MainScene* layer, int z, int tag, int step, void (*skip)(MainScene*)) {
    Node* node = services::loadLayout("Layer_Teach1.csb");
    // An empty node stands in for a layout that did not load. The step's tag then still exists,
    // and afterClearTeachTransitions needs it to move on from step 0.
    if (!node) node = Node::create();
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    services::layoutToSize(node, visible);
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    if (Node* panel = node->getChildByName("Panel_1"))
        if (Node* hint = panel->getChildByName("Sprite_3")) hint->setVisible(false);
    showInstruction(node, step);
    if (auto* button = dynamic_cast<ui::Widget*>(skipButton(node)))
        button->addClickEventListener([layer, skip](Ref*) {
            services::playEffect("sound/click.mp3");
            skip(layer);
        });
    layer->view()->addChild(node, z, tag);
}

// The hand moves from `from` to `to`, fades, and starts again, for ever.
void loopHand(const Vec2& from, const Vec2& to) {
    Node* hand = gHand.get();
    // An earlier loop would go on pulling the hand elsewhere, and it may have been stopped in
    // mid-fade, so position and opacity are both set afresh.
    hand->stopAllActions();
    hand->setVisible(true);
    hand->setOpacity(255);
    hand->setPosition(from);
    // One round takes 1.5 seconds. The callback may use the bare pointer because it runs as an
    // action of that same hand.
    hand->runAction(RepeatForever::create(
        Sequence::create(MoveTo::create(1.2f, to), FadeOut::create(0.3f), CallFunc::create([hand, from] {
                             hand->setPosition(from);
                             hand->setOpacity(255);
                         }))));
}

void showTapHint(MainScene* layer, const Vec2& at) {
    // Built once, with its animation looping from frame 0; later calls just move and show it until
    // the guide ends and drops it.
    if (!gTapHint) {
        Node* hint = services::loadLayout("Node_Click.csb");
        if (!hint) hint = Node::create();
        hint->setName("hand_click");
        gTapHint = hint;
        if (LayoutTimeline* t = LayoutLoader::createTimeline("Node_Click.csb")) {
            hint->runAction(t);
            t->gotoFrameAndPlay(0, true);
        }
    }
    adopt(layer, gTapHint.get(), kHandZ);
    gTapHint->setVisible(true);
    gTapHint->setPosition(at);
}

// Covers the mask and the hand only; the box and the tap hint are left to the caller.
void hideGuide() {
    if (gMask) gMask->setVisible(false);
    if (gHand) gHand->setVisible(false);
}

// Overwrites every cell of the board, diamonds included, and redraws once at the end. The index
// uses the fixed grid stride, which need not equal the number of columns.
void setCells(MainScene* layer, int step) {
    puzzle::RoundData& d = layer->round().data();
    for (int r = 0; r < uiData::engineRow; ++r)
        for (int c = 0; c < uiData::engineCol; ++c) {
            d.ids[r * puzzle::kGridStride + c] = teachBoardCell(step, r, c);
            d.diamond[r * puzzle::kGridStride + c] = false;
        }
    layer->showBoard();
}

// The guided drop or skip of step 1 finishes the guide.
void finishStep1Guide(MainScene* layer) {
    services::track("guide_place_2");
    hideGuide();
    if (Node* button = skipButton(stepLayer(layer, kStep1Tag))) button->setVisible(false);
    leave(gBox.get());
    // Value 2 tells afterClearTeachTransitions that the next clear completes the tutorial. A skip
    // overwrites it with 4 straight away.
    uiData::teachIndex = 2;
    if (gHand) {
        gHand->stopAllActions();
        leave(gHand.get());
    }
    if (gTapHint) {
        // Detached before the reference is dropped, since the view would otherwise keep it
        // showing.
        leave(gTapHint.get());
        gTapHint = nullptr;
    }
}

void finishStep0Guide(MainScene* layer) {
    services::track("guide_place_1");
    hideGuide();
    if (Node* button = skipButton(stepLayer(layer, kStep0Tag))) button->setVisible(false);
    leave(gBox.get());
    // Set before the second board exists, so from here until addTeach2 the index already says step
    // 1 while step 0's layer is still present. afterClearTeachTransitions relies on this.
    uiData::teachIndex = 1;
    // Made ahead for step 1; it joins the view when addTeach2 updates the mask.
    makeBox("enginegame/jewel/teach_box2.png");
}

}  // namespace

// Detaches the nodes first and releases them second, because the references are needed to find the
// parents. Later calls build everything anew. Calling it with nothing made is harmless.
void resetTeachObjects() {
    leave(gMask.get());
    leave(gHand.get());
    leave(gBox.get());
    leave(gTapHint.get());
    gMask = nullptr;
    gStencil = nullptr;
    gHand = nullptr;
    gBox = nullptr;
    gTapHint = nullptr;
}

void createTeachObjects(MainScene*) {
    // Only the box is made here, with the picture of the current step; the mask, hand and tap hint
    // follow when the guide is first shown.
    if (uiData::teachIndex <= 1)
        makeBox(uiData::teachIndex == 0 ? "enginegame/jewel/teach_box1.png"
                                        : "enginegame/jewel/teach_box2.png");
}

void loadTeachBoard(MainScene* layer, int step) {
    setCells(layer, step);
}

void onTeachSceneStart(MainScene* layer) {
    if (uiData::teachIndex == 0) {
        services::track("guide_start");
        addStepLayer(layer, kStep0LayerZ, kStep0Tag, 0, menuJump1Callback);
        updateTeachMask(layer, 0);
    } else if (uiData::teachIndex == 1) {
        // A start in the middle of the tutorial builds no guide here. It raises the same flag that
        // the end of step 0 raises, so both cases reach step 1 the same way.
        uiData::isEnterNext1 = true;
    }
}

// `from` less `hole`: the rectangles around the hole within it (up to four).
void subtract(std::vector<Rect>& from, const Rect& hole) {
    std::vector<Rect> out;
    for (const Rect& r : from) {
        const float l = std::max(r.getMinX(), hole.getMinX()), rr = std::min(r.getMaxX(), hole.getMaxX());
        const float b = std::max(r.getMinY(), hole.getMinY()), t = std::min(r.getMaxY(), hole.getMaxY());
        // Rectangles that merely touch do not overlap, so the piece is kept whole.
        if (l >= rr || b >= t) {
            out.push_back(r);
            continue;
        }
        // Full-width strips below and above, then what is left beside the hole, so the parts do
        // not overlap. A 100 x 100 square less a 20 x 20 hole at (40, 40) gives two strips of 100
        // x 40 and two of 40 x 20: 9600 in area, the square less 400.
        const Rect parts[4] = {Rect(r.getMinX(), r.getMinY(), r.size.width, b - r.getMinY()),
                               Rect(r.getMinX(), t, r.size.width, r.getMaxY() - t),
                               Rect(r.getMinX(), b, l - r.getMinX(), t - b), Rect(rr, b, r.getMaxX() - rr, t - b)};
        // A hole on or over an edge leaves strips without area, which are dropped.
        for (const Rect& part : parts)
            if (part.size.width > 0 && part.size.height > 0) out.push_back(part);
    }
    from = std::move(out);
}

void addDarkness(Node* parent, const std::vector<Rect>& parts) {
    for (const Rect& part : parts) {
        // The colour is translucent, so overlapping parts would show as darker patches; the lists
        // passed in must not overlap.
        LayerColor* dark = LayerColor::create(Color4B(22, 22, 22, 220), part.size.width, part.size.height);
        dark->setPosition(part.origin);
        parent->addChild(dark);
    }
}

// The darkness over the visible area but the board's hole (when it has an area) and the round
// holes. It is drawn as rectangles around the holes; only the round holes' squares are drawn
// through the stencil that cuts the circles out, so the rest costs no stencil and can be folded
// into the colours below.
void buildDarkness(Node* mask, ClippingNode* roundHoles, const Rect& boardHole, const std::vector<Rect>& squares) {
    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    // Two lists are kept: `open` ends as the plain darkness outside all holes, while `cut` holds
    // the area no earlier square has taken.
    std::vector<Rect> open = {Rect(origin, visible)};
    if (boardHole.size.width > 0 && boardHole.size.height > 0) subtract(open, boardHole);
    std::vector<Rect> cut = {Rect(origin, visible)};  // what is left for the next square
    if (boardHole.size.width > 0 && boardHole.size.height > 0) subtract(cut, boardHole);
    for (const Rect& square : squares) {
        subtract(open, square);
        std::vector<Rect> inside;
        for (const Rect& r : cut) {
            // The part of each free rectangle that lies in this square goes under the stencil. It
            // is then taken out of `cut`, so where two squares overlap the darkness is drawn once.
            const float l = std::max(r.getMinX(), square.getMinX()), rr = std::min(r.getMaxX(), square.getMaxX());
            const float b = std::max(r.getMinY(), square.getMinY()), t = std::min(r.getMaxY(), square.getMaxY());
            if (l < rr && b < t) inside.push_back(Rect(l, b, rr - l, t - b));
        }
        addDarkness(roundHoles, inside);
        subtract(cut, square);
    }
    addDarkness(mask, open);
}

// The mask and its stencil are built anew on each call, because the holes differ from step to
// step; the hand and the box are kept and used again.
void createTeachMask(MainScene* layer) {
    leave(gMask.get());
    gStencil = DrawNode::create();
    auto* mask = Node::create();
    mask->setName("teach_mask");
    auto* roundHoles = ClippingNode::create(gStencil.get());
    // Inverted, so the clipping node draws outside the stencil's circles and the circles stay
    // clear.
    roundHoles->setInverted(true);
    roundHoles->setName("round_holes");
    mask->addChild(roundHoles);
    gMask = mask;
    layer->view()->addChild(mask, kMaskZ);
    if (!gHand) {
        gHand = services::makeImageSprite("enginegame/common/huangshouzhi7.png");
        gHand->setName("hand");
        // The hand's position is the middle of its top edge, and it turns about that point.
        gHand->setAnchorPoint(Vec2(0.5f, 1.0f));
        gHand->setRotation(-45);
    }
    adopt(layer, gHand.get(), kHandZ);
    if (!gBox)
        makeBox(uiData::teachIndex == 0 ? "enginegame/jewel/teach_box1.png"
                                        : "enginegame/jewel/teach_box2.png");
    if (!gBox->getParent()) layer->view()->addChild(gBox.get(), kBoxZ);
}

void updateTeachMask(MainScene* layer, int subStep) {
    // Past step 1 there is no guide to draw, and the sub-step is left unchanged.
    if (uiData::teachIndex > 1) return;
    // Stored in the layer because spinPressAllowedByTutorial reads it to tell the first spin press
    // from later ones.
    layer->setTeachStep(subStep);
    createTeachMask(layer);
    const int step = uiData::teachIndex;
    const TeachGuide g = teachGuide(step, subStep);
    const Color4F solid(1, 1, 1, 1);
    const Vec2 slot = traySlotPos[1];
    DrawNode* stencil = gStencil.get();
    Rect hole;
    if (g.boardHole) {
        const Rect r = boardPanelRect(layer);
        // Trims 5 units off the bottom and keeps the top edge where it was: y 100 with height 600
        // becomes y 105 with height 595.
        hole = Rect(r.origin.x, r.origin.y + 5, r.size.width, r.size.height - 5);
    }
    std::vector<Rect> squares;
    auto roundHole = [&](const Vec2& at) {
        stencil->drawSolidCircle(at, kHoleRadius, kPi / 2, 32, 1, 1, solid);
        // The square reaches one unit past the circle on every side, 202 wide for a radius of 100,
        // so the circle's edge falls inside the part drawn through the stencil.
        squares.push_back(Rect(at.x - kHoleRadius - 1, at.y - kHoleRadius - 1, 2 * kHoleRadius + 2, 2 * kHoleRadius + 2));
    };
    if (g.slotHole) roundHole(slot);
    if (g.spinHole && layer->spinButtonNode()) roundHole(worldAnchor(layer->spinButtonNode()));
    // Comes after the round holes are collected, since their squares decide which darkness goes
    // under the stencil.
    buildDarkness(gMask.get(), static_cast<ClippingNode*>(gMask->getChildByName("round_holes")), hole, squares);

    const Vec2 box = boardPoint(teachBoxPoint(step));
    if (g.box) gBox->setPosition(box);

    ObjMode* piece = tray.size() > 1 ? tray[1].get() : nullptr;
    // Step 0 always shows the moving hand, aimed 24 left of and 24 above the box point; the plan's
    // piece and tap settings below serve step 1.
    if (step == 0) {
        loopHand(slot, box + Vec2(-24, 24));
        return;
    }
    // -1 leaves the piece's order alone, and an empty slot is skipped.
    if (g.pieceZ >= 0 && piece) piece->setLocalZOrder(g.pieceZ);
    if (g.dimPiece && piece) piece->setJewelsBright(false);
    if (g.tapAtSpin && layer->spinButtonNode()) showTapHint(layer, worldAnchor(layer->spinButtonNode()));
    if (g.tapAtSlot) {
        gHand->setVisible(false);
        showTapHint(layer, slot);
    }
    // The moving hand and the tap hint exclude each other: showing the hand hides the hint, and
    // without the hand its loop is stopped as well as hidden.
    if (g.hand) {
        if (gTapHint) gTapHint->setVisible(false);
        loopHand(slot, box);
    } else {
        gHand->stopAllActions();
        gHand->setVisible(false);
    }
}

// During step 1 one press is let through: it finds sub-step 0, and updateTeachMask moves it to 1.
// Later presses are refused, so the player cannot switch spin mode off again before the drop.
// Outside step 1 every press passes.
bool spinPressAllowedByTutorial(MainScene* layer) {
    if (uiData::teachIndex != 1) return true;
    if (layer->teachStep() != 0) return false;
    updateTeachMask(layer, 1);
    return true;
}

void onTeachStepPlaced(MainScene* layer, int step) {
    // Finishing step 0 raises the index to 1, yet `step` is still 0, so the same drop cannot
    // finish step 1 on the next line.
    if (step == 0 && uiData::teachIndex == 0) finishStep0Guide(layer);
    if (step == 1 && uiData::teachIndex == 1) finishStep1Guide(layer);
}

void menuJump1Callback(MainScene* layer) {
    // finishStep0Guide moves the index on, so a second press of the button does nothing.
    if (uiData::teachIndex != 0) return;
    finishStep0Guide(layer);
    // The guided piece was not placed, so it is removed here; addTeach2 deals the next tray.
    layer->emptyTray();
    services::track("guide_skip_1");
    uiData::isEnterNext1 = true;
}

void showLayerProcess(MainScene* layer) {
    leave(gBox.get());
    // The flag is raised half a second later, whereas a skip raises it at once. The wait is an
    // action of the view, so it needs the view to keep running.
    layer->view()->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([] {
                                          services::track("guide_continue_1");
                                          uiData::isEnterNext1 = true;
                                      })));
}

void addTeach2(MainScene* layer) {
    layer->view()->removeChildByTag(kStep0Tag);
    // Step 0's praise would otherwise play on over the new board.
    if (Scene* scene = layer->view()->getScene())
        if (Node* praise = scene->getChildByName("praise")) praise->removeFromParent();
    setCells(layer, 1);
    // Board, tray and guide go in this order: the deal meets the new board, and updateTeachMask
    // may then lift or dim the piece dealt into slot 1.
    layer->dealTray();
    updateTeachMask(layer, 0);
    addStepLayer(layer, kStep1LayerZ, kStep1Tag, 1, menuJump2Callback);
    // The step asks for a press of the spin button, which does nothing in the tutorial with no
    // prop held. A player who already has one gets no extra.
    if (spinCount == 0 && layer->spinButtonNode()) giveSpinProp(layer);
}

// With `full` set the whole board is emptied, as for a skip. Otherwise just the filler cells go,
// and what the player's drop left behind stays for normal play.
void addGameMap(MainScene* layer, bool full) {
    for (int tag : {kStep0Tag, kStep1Tag, kSpareTag}) layer->view()->removeChildByTag(tag);
    puzzle::RoundData& d = layer->round().data();
    for (int r = 0; r < uiData::engineRow; ++r)
        for (int c = 0; c < uiData::engineCol; ++c) {
            const int k = r * puzzle::kGridStride + c;
            if (!full && d.ids[k] != kTeachFiller) continue;
            d.ids[k] = 0;
            d.diamond[k] = false;
            // Redraws this cell alone, after its data has changed.
            layer->showCellNow(r, c);
        }
    if (gStencil) gStencil->clear();
    leave(gMask.get());
    gMask = nullptr;
    gStencil = nullptr;
    leave(gBox.get());
    gBox = nullptr;
    policyStartTime = static_cast<int>(GameClock::now());
}

void menuJump2Callback(MainScene* layer) {
    // finishStep1Guide changes the index, so a repeated press ends here.
    if (uiData::teachIndex != 1) return;
    finishStep1Guide(layer);
    // Must be off before updatePropButtons, which then resets the slot angles and hides the turn
    // markers.
    spinMode = false;
    if (spinCount > 0) spinCount -= 1;  // the prop given for the tutorial goes back
    updatePropButtons(layer);
    // The tray is emptied before the board is cleared and filled after it, so the new pieces are
    // dealt for the empty board.
    layer->emptyTray();
    uiData::teachIndex = 4;
    addGameMap(layer, true);
    layer->dealTray();
    services::track("guide_skip_2");
    // Saved last, so the stored state has the finished index, the cleared board and the new tray.
    uiRms::writeRMS();
}

void afterClearTeachTransitions(MainScene* layer) {
    if (uiData::teachIndex == 1) {
        Node* step0 = stepLayer(layer, kStep0Tag);
        if (!step0 || !step0->isVisible()) return;  // only the clear of the guided drop hands over
        // Hiding the layer also marks the handover as done: a further clear finds it invisible and
        // returns above.
        step0->setVisible(false);
        showLayerProcess(layer);
        return;
    }
    if (uiData::teachIndex != 2) return;
    if (Node* step1 = stepLayer(layer, kStep1Tag)) step1->setVisible(false);
    // Removes the filler before the deal, so the new tray is dealt for the board the player goes
    // on with.
    addGameMap(layer, false);
    layer->dealTray();
    services::track("guide_complete");
    if (!Tools::isToday(SettingsKeys::kMainGiftDay, true)) {
        QuestMaster::shared()->collect(1);
        if (layer->spinButtonNode()) giveSpinProp(layer);
    }
    // Set after the closing gift and before the save, so a restart does not run the tutorial
    // again.
    uiData::teachIndex = 4;
    uiRms::writeRMS();
}

TeachView teachView(MainScene* layer) {
    TeachView v;
    // The nodes outlive scenes, so being made is not enough: each must hang in this layer's view.
    // The box has no visibility test because it is removed, not hidden, when a step ends.
    v.mask = gMask && gMask->getParent() == layer->view() && gMask->isVisible();
    v.hand = gHand && gHand->getParent() == layer->view() && gHand->isVisible();
    v.box = gBox && gBox->getParent() == layer->view();
    v.tapHint = gTapHint && gTapHint->getParent() == layer->view() && gTapHint->isVisible();
    return v;
}

}  // namespace features
