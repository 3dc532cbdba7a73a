/*
 * Runs one splice level as a scene layer. init() loads the layout and fits the board panel to the
 * screen, then calls resetGame(), which plans the level and draws its board, and produceMode(),
 * which colours the pieces and puts them in the tray; that order is required, because
 * produceMode() starts the round from the plan resetGame() made. Touches drag a piece, the drop is
 * judged by round_, and the picture follows the model once the snap animation ends, when the level
 * is also tested for success. The board cells and the board origin live in static uiData, shared
 * with other splice layers, so cleanup touches only the cells parented here.
 */
#include "splice/LayerSplice.h"

#include <algorithm>
#include <cmath>

#include "app/HostBridge.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Touch.h"
#include "engine/debug/StateReport.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Widget.h"
#include "screens/BoardBackdrop.h"
#include "screens/ScreenUi.h"
#include "splice/SpliceFit.h"
#include "splice/SpliceFrame.h"
#include "splice/SpliceObjJewel.h"
#include "splice/SpliceObjMode.h"
#include "splice/SpliceSound.h"
#include "splice/SpliceStars.h"
#include "splice/SpliceStateDump.h"
#include "splice/SpliceTray.h"
#include "state/Tools.h"
#include "state/uiData.h"

namespace {

// The size of the shared cell pool, not of the current level; loops that must catch leftovers of a
// larger level run over all of it.
constexpr int kBoardSide = SpliceBoard::kMaxSide;
constexpr int kPieceZ = 1008;
constexpr int kDragZ = 99999;
constexpr float kTrayScale = kSpliceTrayScale;
// The piece moves farther than the finger: 100 points of finger travel move it 145.6.
constexpr float kDragGain = 1.456f;
constexpr float kLift = 100.f;
constexpr float kTrayHit = 100.f;  // half the side of the square a tray piece answers in

// The one splice layer the state dump describes.
LayerSplice* g_dumped = nullptr;

// Grows the pool to 11 x 11 on demand and creates the cell if it is absent, so the result is null
// only for a position outside the pool.
SpliceObjJewel* boardCell(int row, int col) {
    if (row < 0 || col < 0 || row >= kBoardSide || col >= kBoardSide) return nullptr;
    auto& grid = uiData::bgobjmap;
    if (grid.size() < static_cast<std::size_t>(kBoardSide)) grid.resize(kBoardSide);
    auto& line = grid[static_cast<std::size_t>(row)];
    if (line.size() < static_cast<std::size_t>(kBoardSide)) line.resize(kBoardSide, nullptr);
    // the loading screen fills the pool; a scene started without it builds what it needs
    if (line[static_cast<std::size_t>(col)] == nullptr)
        line[static_cast<std::size_t>(col)] = new SpliceObjJewel();
    return line[static_cast<std::size_t>(col)];
}

// Lookup without side effects: a cell that was never made comes back as null. The clearing code
// uses it so that wiping the board does not build the pool.
SpliceObjJewel* existingBoardCell(int row, int col) {
    if (row < 0 || col < 0 || static_cast<std::size_t>(row) >= uiData::bgobjmap.size()) return nullptr;
    const auto& line = uiData::bgobjmap[static_cast<std::size_t>(row)];
    if (static_cast<std::size_t>(col) >= line.size()) return nullptr;
    return line[static_cast<std::size_t>(col)];
}

// A node's position is relative to its parent, so the parent does the conversion. A node without a
// parent gives its own position, and null gives the default vector.
engine::Vec2 worldAnchor(engine::Node* node) {
    if (node == nullptr) return {};
    engine::Node* parent = node->getParent();
    return parent != nullptr ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

engine::Vec2 toVec(SplicePoint p) {
    return {p.x, p.y};
}
SplicePoint toPoint(engine::Vec2 v) {
    return {v.x, v.y};
}

}  // namespace

LayerSplice::PauseDialogMaker LayerSplice::pauseDialogMaker_;

void LayerSplice::setPauseDialogMaker(PauseDialogMaker maker) {
    pauseDialogMaker_ = std::move(maker);
}

// If the layer cannot be created the scene is still returned, only empty.
engine::Scene* LayerSplice::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (LayerSplice* layer = LayerSplice::create()) scene->addChild(layer);
    return scene;
}

// A layer whose init() fails is deleted here, so the destructor has to cope with a partly built
// layer: lists may be empty and g_dumped is not yet set to it.
LayerSplice* LayerSplice::create() {
    auto* layer = new LayerSplice();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

// Tips whose flight to the button has not ended are granted now, since the layer goes away before
// they arrive. The dump section is removed only if it still describes this layer; a newer splice
// layer may have taken it over, and its registration must stay.
LayerSplice::~LayerSplice() {
    while (tipsInFlight_ > 0) {
        --tipsInFlight_;
        grantVideoTips();
    }
    clearData();
    if (g_dumped == this) {
        g_dumped = nullptr;
        engine::unregisterStateSection("splice");
    }
}

void LayerSplice::onSpliceStart(engine::Node*) {
    splicePlayEffect("sound/ready.mp3");
}

bool LayerSplice::init() {
    if (!LayerBase::init()) return false;

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event* event) { onKeyReleased(key, event); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    root_ = engine::LayoutLoader::createNode("Scene_Main_Block.csb");
    if (root_ == nullptr) {
        engine::log("splice scene layout Scene_Main_Block.csb is missing");
        return false;
    }
    // The layout must have its final size before fitBoard() and the tray slots measure positions
    // in it.
    engine::LayoutLoader::layoutToSize(root_, engine::Director::getInstance()->getVisibleSize());
    addChild(root_);

    bg_ = screenui::findNode(root_, {"bg"});
    tray_ = screenui::findNode(bg_, {"Image_3"});
    levelLabel_ = screenui::findNode(bg_, {"Panel_score", "Level", "Level_number"});
    stepLabel_ = screenui::findNode(bg_, {"Panel_score", "score_bg_best", "Step", "Step_number"});
    starDisabled_[0] = screenui::findNode(bg_, {"Panel_score", "score_bg_best", "Star_1", "Star_1_Disable"});
    starDisabled_[1] = screenui::findNode(bg_, {"Panel_score", "score_bg_best", "Star_2", "Star_2_Disable"});
    starDisabled_[2] = screenui::findNode(bg_, {"Panel_score", "score_bg_best", "Star_3", "Star_3_Disable"});
    tip_ = screenui::findNode(bg_, {"Tip"});
    tipDefault_ = screenui::findNode(tip_, {"Tip_default"});
    tipDisable_ = screenui::findNode(tip_, {"Tip_Disable"});
    tipVideo_ = screenui::findNode(tip_, {"Tip_video_ad"});
    tipPropsBg_ = screenui::findNode(tip_, {"Tip_Props_bg"});
    tipCount_ = screenui::findNode(tipPropsBg_, {"AtlasLabel_High_Score"});
    // Has to come before resetGame(): the board origin, the cell pitch and the cell scale all
    // depend on the panel as fitted here.
    fitBoard();

    updateTipUI();
    screenui::onClick(tip_, [this] { onTipClicked(); });
    screenui::onClick(screenui::findNode(bg_, {"Panel_score", "Button_Pause"}), [this] {
        if (finished) return;
        splicePlayEffect("sound/click.mp3");
        showLayerPause();
    });

    // The callback goes through g_dumped rather than capturing this layer, so it describes
    // whichever layer was initialised last and does nothing once the pointer is null.
    g_dumped = this;
    engine::registerStateSection("splice",
                                 [](rapidjson::Value& out, rapidjson::Document::AllocatorType& alloc) {
                                     if (g_dumped != nullptr) g_dumped->writeState(out, alloc);
                                 });

    resetGame();
    produceMode();
    return true;
}

// ---------------------------------------------------------------- level and board

float LayerSplice::boardPitch() const {
    // The distance between cell centres on this screen; a board scale of 0.9 turns 67 into 60.3.
    // Origin, cell positions and drop test must all use this same value, or pieces would land
    // beside their cells.
    return kSplicePitch * boardScale_;
}

// Measures, in world space, the free band between the tray's top edge and the score panel's bottom
// edge, and lets spliceFitBoard() choose a scale and centre within it. If a needed node is
// missing, the panel stays as the layout put it.
void LayerSplice::fitBoard() {
    engine::Node* panel = screenui::findNode(bg_, {"Sprite_map_title"});
    engine::Node* score = screenui::findNode(bg_, {"Panel_score"});
    if (panel == nullptr || score == nullptr || tray_ == nullptr || panel->getParent() == nullptr) return;
    engine::Director* director = engine::Director::getInstance();
    const engine::Vec2 trayTop = tray_->convertToWorldSpace(engine::Vec2(0, tray_->getContentSize().height));
    const engine::Vec2 scoreBottom = score->convertToWorldSpace(engine::Vec2::ZERO);
    SpliceBoardSpace space;
    space.layoutCentre = toPoint(worldAnchor(panel));
    space.bandBottom = trayTop.y;
    space.bandTop = scoreBottom.y;
    space.visibleLeft = director->getVisibleOrigin().x;
    space.visibleWidth = director->getVisibleSize().width;
    const SpliceBoardFit fit = spliceFitBoard(space);
    // An unchanged fit leaves the panel untouched and boardScale_ at its initial 1.
    if (fit.scale == 1.f && fit.centre.x == space.layoutCentre.x && fit.centre.y == space.layoutCentre.y)
        return;
    // START_POS is the panel's child, so the board origin follows the panel
    boardScale_ = fit.scale;
    // The fit multiplies the scale the layout gave: 0.8 with a fit of 0.9 becomes 0.72. A second
    // run with a fit other than 1 would multiply again, so run this once per loaded layout.
    panel->setScale(panel->getScale() * fit.scale);
    // The fitted centre is in world space, while setPosition() expects the parent's space.
    panel->setPosition(panel->getParent()->convertToNodeSpace(toVec(fit.centre)));
}

// The scale is set on every show because pool cells outlive a layer and may carry the scale of
// another one. The cell must not be null.
void LayerSplice::showCell(SpliceObjJewel* cell, int id) const {
    cell->setIdImmediate(id);
    cell->getNode()->setScale(boardScale_);
}

// Restarts the level at uiData::spliceLevel, which counts from 0 while the label and the problem
// log count from 1. The plan must exist before resetData(), which starts the round from it, and
// the origin must be stored before setBg(), which places cells by it. The tray stays empty until
// produceMode() is called.
void LayerSplice::resetGame() {
    const auto& levels = uiData::getInstance()->spliceLevels;
    const int index = uiData::spliceLevel;
    if (index >= 0 && static_cast<std::size_t>(index) < levels.size()) {
        curLevel = levels[static_cast<std::size_t>(index)];
    } else {
        // nothing to lay: the level counts as solved and play moves on
        engine::log("splice level %d does not exist (%zu levels)", index, levels.size());
        curLevel = SpliceLevelData{};
    }
    plan_ = planSpliceLevel({curLevel.Width_, curLevel.Height_, &curLevel.DataArray_, curLevel.SelectModes_,
                             curLevel.SelectBlockStartXY},
                            spliceShapeTable());
    for (const auto& problem : plan_.problems) engine::log("splice level %d: %s", index + 1, problem.c_str());

    resetData();

    engine::Node* start = screenui::findNode(bg_, {"Sprite_map_title", "START_POS"});
    const SpliceGridPos origin =
        spliceBoardOrigin(toPoint(worldAnchor(start)), curLevel.Width_, curLevel.Height_, boardPitch());
    uiData::engineStarX = origin.x;
    uiData::engineStarY = origin.y;

    SpliceObjMode::COLOR_BASE = Tools::getRandomInt(6);
    boardCols = plan_.cols;
    boardRows = plan_.rows;
    setBg();
    onSpliceStart(this);
}

// Returns round, counters and screen to the start of plan_. The round is started without colours
// here so that the board model and the piece count are valid for setBg() and the labels;
// produceMode() starts it again with colours.
void LayerSplice::resetData() {
    stepCount = 0;
    finished = false;
    dragging = false;
    selIndex = -1;
    round_.start(plan_, {});
    // Must be set before setSetpAndStarUI() below, as the stars are worked out from the step count
    // and the piece count.
    pieceCount = round_.pieceCount();
    screenui::setLabelText(levelLabel_, std::to_string(uiData::spliceLevel + 1));
    setSetpAndStarUI();
    for (int r = 0; r < kBoardSide; ++r) {
        for (int c = 0; c < kBoardSide; ++c) {
            if (SpliceObjJewel* cell = existingBoardCell(r, c)) cell->setIdImmediate(kSpliceIdNone);
        }
    }
    for (auto& piece : modeList)
        if (piece) piece->removeFromParent();
    for (auto& ghost : tipModeList)
        if (ghost) ghost->removeFromParent();
    modeList.clear();
    tipModeList.clear();
    modeStartPos.clear();
}

// Detaches this layer's cells from the scene but leaves them in the pool for the next splice
// layer. Unlike resetData() it does not touch the round or the labels.
void LayerSplice::clearData() {
    for (int r = 0; r < kBoardSide; ++r) {
        for (int c = 0; c < kBoardSide; ++c) {
            SpliceObjJewel* cell = existingBoardCell(r, c);
            // another splice scene may already have adopted the cell
            if (cell != nullptr && cell->getNode()->getParent() == this) cell->getNode()->removeFromParent();
        }
    }
    for (auto& piece : modeList)
        if (piece) piece->removeFromParent();
    for (auto& ghost : tipModeList)
        if (ghost) ghost->removeFromParent();
    modeList.clear();
    tipModeList.clear();
    modeStartPos.clear();
}

int LayerSplice::getBgId(const std::vector<std::vector<int>>& grid, int width, int height, int row, int col) {
    return spliceFrameCode(grid, width, height, row, col);
}

// Places the pool cells of the level and builds the backdrop from them. Cells with no id are
// skipped; resetData() has already blanked them.
void LayerSplice::setBg() {
    const SpliceBoard& board = round_.board();
    // The level's figure as it starts (open cells, fixed cells, outline) is drawn once, by a
    // backdrop right under the cells; a cell showing anything else draws itself.
    std::vector<BoardBackdrop::Cell> still;
    const float pitch = boardPitch();
    for (int r = 0; r < board.rows(); ++r) {
        for (int c = 0; c < board.cols(); ++c) {
            const int id = board.id(r, c);
            if (id == kSpliceIdNone) continue;
            SpliceObjJewel* cell = boardCell(r, c);
            engine::Node* node = cell->getNode();
            // A cell held by another layer still gets its place and id, but it is not taken from
            // that layer and is left out of this backdrop.
            const bool ours = node->getParent() == nullptr || node->getParent() == this;
            if (node->getParent() == this) removeChild(node, false);  // back after the backdrop
            const SplicePoint p = spliceCellCenter(uiData::engineStarX, uiData::engineStarY, pitch, r, c);
            // spliceCellCenter() already gives whole points, so the casts lose nothing.
            cell->setXY(static_cast<int>(p.x), static_cast<int>(p.y));
            showCell(cell, id);
            if (!ours) continue;
            // The backdrop gets a separate picture of the cell at rest, with the same position and
            // scale, because the pool cell itself changes its id during play.
            engine::Node* rest = createSpliceCellNode(id, nullptr);
            rest->setPosition(node->getPosition());
            rest->setScale(boardScale_);
            // The rectangle is one pitch wide and centred on the cell: a centre at x 200 with
            // pitch 67 starts at 166.5.
            still.push_back({node, rest, engine::Rect(p.x - pitch / 2, p.y - pitch / 2, pitch, pitch)});
        }
    }
    // On a replay the previous backdrop is still attached and has to go before the new one is
    // added.
    if (backdrop_ && backdrop_->getParent()) backdrop_->removeFromParent();
    backdrop_ = BoardBackdrop::create(screenui::findNode(bg_, {"Sprite_map_title"}), still, this);
    if (backdrop_) addChild(backdrop_.get());
    for (const BoardBackdrop::Cell& cell : still) addChild(cell.picture);
    HostBridge::track("round_all_start_today");
}

int LayerSplice::getStarNum() {
    return spliceStarNumFor(stepCount, pieceCount);
}

// ---------------------------------------------------------------- play

void LayerSplice::produceMode() {
    // One colour is drawn per piece, and the count comes from the start made in resetData(), so
    // resetGame() has to run first. Starting the round again with these colours also clears
    // whatever it held.
    std::vector<int> colors;
    for (int i = 0; i < round_.pieceCount(); ++i) colors.push_back(Tools::getRandomInt(6) + 1);
    round_.start(plan_, colors);
    pieceCount = round_.pieceCount();

    // The lists are filled with nulls to full length so that index i means the same piece here, in
    // modeStartPos and in round_.pieces(), even if creating one piece fails.
    modeList.assign(static_cast<std::size_t>(pieceCount), nullptr);
    tipModeList.assign(static_cast<std::size_t>(pieceCount), nullptr);
    const engine::Vec2 c = worldAnchor(tray_);
    const engine::Size size = tray_ != nullptr ? tray_->getContentSize() : engine::Size();
    const auto slots = spliceTraySlots(pieceCount, toPoint(c), size.width, size.height);
    modeStartPos.clear();
    for (const auto& slot : slots) modeStartPos.push_back(toVec(slot));

    for (int i = 0; i < pieceCount; ++i) {
        const SplicePieceState& state = round_.pieces()[static_cast<std::size_t>(i)];
        SpliceObjMode* piece = SpliceObjMode::create(state.shape, state.colorId, 0);
        if (piece == nullptr) continue;
        piece->runAction(engine::ScaleTo::create(0.1f, kTrayScale));
        addChild(piece, kPieceZ);
        modeList[static_cast<std::size_t>(i)] = piece;
        piece->setPosition(modeStartPos[static_cast<std::size_t>(i)]);
    }
    setSetpAndStarUI();

    // a level without a piece to lay is solved as it stands
    if (pieceCount == 0 && checkSuccess()) {
        finished = true;
        runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                           engine::CallFunc::create([this] { showSuccessDialog(); })));
    }
}

// Null for an index out of range, including the -1 selIndex has before the first pick, as well as
// for a piece that could not be created. Callers rely on this instead of checking the index.
SpliceObjMode* LayerSplice::piece(int i) const {
    return i >= 0 && static_cast<std::size_t>(i) < modeList.size()
               ? modeList[static_cast<std::size_t>(i)].get()
               : nullptr;
}

SpliceObjMode* LayerSplice::tipGhost(int i) const {
    return i >= 0 && static_cast<std::size_t>(i) < tipModeList.size()
               ? tipModeList[static_cast<std::size_t>(i)].get()
               : nullptr;
}

engine::Vec2 LayerSplice::trayPosition(int i) const {
    return i >= 0 && static_cast<std::size_t>(i) < modeStartPos.size()
               ? modeStartPos[static_cast<std::size_t>(i)]
               : engine::Vec2();
}

// Looks for an unplaced piece first, then for one lying on the board. Tray pieces are tested
// against their slot, not their current position: a slot at x 300 answers from 200 to 400, even
// while the piece is still sliding back. If two squares overlap, the lower index wins. A second
// touch during a drag is refused.
bool LayerSplice::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (dragging || finished) return false;
    touchStart = touch->getLocation();
    for (int i = 0; i < pieceCount; ++i) {
        SpliceObjMode* p = piece(i);
        if (p == nullptr || round_.pieces()[static_cast<std::size_t>(i)].placed) continue;
        const engine::Vec2 slot = trayPosition(i);
        if (std::fabs(touchStart.x - slot.x) <= kTrayHit && std::fabs(touchStart.y - slot.y) <= kTrayHit) {
            pickFromTray(i);
            return true;
        }
    }
    for (int i = 0; i < pieceCount; ++i) {
        SpliceObjMode* p = piece(i);
        if (p == nullptr || !round_.pieces()[static_cast<std::size_t>(i)].placed) continue;
        if (p->containsPoint(touchStart)) {
            pickFromBoard(i);
            return true;
        }
    }
    // The touch is claimed even when it hits nothing; moves and the release then do nothing
    // because dragging is false.
    return true;
}

void LayerSplice::pickFromTray(int i) {
    SpliceObjMode* p = piece(i);
    selIndex = i;
    dragging = true;
    // a piece still sliding back (or popping in) must not fight the finger
    p->stopAllActions();
    p->setPosition(trayPosition(i) + engine::Vec2(0, kLift));
    // Taken after the lift, so the raised position is the base onTouchMoved() adds the finger's
    // travel to.
    dragStart = p->getPosition();
    p->setScale(boardScale_);
    p->setJewelsScale(1.0f);
    p->setLocalZOrder(kDragZ);
}

// Like the tray pick, but the piece's cells are released first. selIndex must be set before
// resetBgColor(), which reads it. Stopping the actions also cancels a pending onPiecePainted() if
// the piece is grabbed again before its snap has ended.
void LayerSplice::pickFromBoard(int i) {
    SpliceObjMode* p = piece(i);
    selIndex = i;
    resetBgColor();
    dragging = true;
    p->stopAllActions();
    p->setPosition(p->getPosition() + engine::Vec2(0, kLift));
    dragStart = p->getPosition();
    p->setScale(boardScale_);
    p->setJewelsScale(1.0f);
    p->setLocalZOrder(kDragZ);
}

// The model gives up the piece first, then its former cells are redrawn from the model. The redraw
// uses the piece's placeRow and placeCol, so they must still hold the old spot after pickUp().
void LayerSplice::resetBgColor() {
    if (round_.pickUp(selIndex)) showPieceCells(selIndex);
}

void LayerSplice::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!dragging) return;
    SpliceObjMode* p = piece(selIndex);
    if (p == nullptr) return;
    const engine::Vec2 d = touch->getLocation() - touchStart;
    // Worked out from the whole travel since the touch began, so rounding does not add up over
    // many moves. A travel of (50.7, -20.2) is cut to (50, -20) and moves the piece by (72.8,
    // -29.12).
    engine::Vec2 pos = dragStart + engine::Vec2(std::trunc(d.x), std::trunc(d.y)) * kDragGain;
    // A piece cannot be dragged below its tray slot. Starting 100 above it, a finger travel of 80
    // downwards would give 116.48 and end 16.48 under the slot, so it stops at the slot's height.
    pos.y = std::max(pos.y, trayPosition(selIndex).y);
    p->setPosition(pos);
}

void LayerSplice::onTouchEnded(engine::Touch*, engine::Event*) {
    if (!dragging) return;
    dragging = false;
    dropSelected();
}

// A cancelled touch counts as a drop where the piece is, so the piece is never left hanging in
// mid-drag.
void LayerSplice::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    onTouchEnded(touch, event);
}

// More than a test: round_.drop() records the piece in the model when it accepts it, so call this
// once per drop. placeRow and placeCol are overwritten even when the drop is refused.
bool LayerSplice::checkIsIn() {
    SpliceObjMode* p = piece(selIndex);
    if (p == nullptr) return false;
    const SpliceDrop drop = round_.drop(selIndex, toPoint(p->getJewelPosition()), uiData::engineStarX,
                                        uiData::engineStarY, boardPitch());
    placeRow = drop.row;
    placeCol = drop.col;
    return drop.accepted;
}

void LayerSplice::dropSelected() {
    SpliceObjMode* p = piece(selIndex);
    if (p == nullptr) return;
    // Copied because the callback below runs later, when selIndex may already name another piece.
    const int i = selIndex;
    p->setLocalZOrder(kPieceZ);
    p->stopAllActions();
    // A refused piece goes back to its tray slot, even if it was picked up from the board, and the
    // step display is not updated.
    if (!checkIsIn()) {
        p->setScale(kTrayScale);
        p->setJewelsScale(1.0f);
        p->runAction(engine::MoveTo::create(0.25f, trayPosition(i)));
        return;
    }
    p->placeRow = placeRow;
    p->placeCol = placeCol;
    // The piece is aligned by its first cell: placed at (2, 3) with a first offset of (0, 1), it
    // aims at the centre of cell (2, 4). An empty shape uses the default offset.
    const SpliceCellOffset first = p->shapeCells().empty() ? SpliceCellOffset{} : p->shapeCells().front();
    const SplicePoint target = spliceCellCenter(uiData::engineStarX, uiData::engineStarY, boardPitch(),
                                                placeRow + first.row, placeCol + first.col);
    const engine::Vec2 delta = toVec(target) - p->getJewelPosition();
    // The model holds the piece already; only the pool cells wait until the 0.1 second snap is
    // over, so the colour does not appear ahead of the piece.
    p->runAction(engine::Sequence::create(engine::MoveBy::create(0.1f, delta),
                                          engine::CallFunc::create([this, i] { onPiecePainted(i); })));
    stepCount = round_.steps();
    setSetpAndStarUI();
}

// Copies ids from the model to the screen and never the other way, so it serves both for laying a
// piece and for lifting it. It stops at the first cell outside the level, the same rule as
// SpliceBoard::paint(), and skips cells the pool does not have.
void LayerSplice::showPieceCells(int i) {
    if (i < 0 || i >= round_.pieceCount()) return;
    const SplicePieceState& state = round_.pieces()[static_cast<std::size_t>(i)];
    for (const auto& cell : state.cells) {
        const int r = state.placeRow + cell.row;
        const int c = state.placeCol + cell.col;
        if (!round_.board().inside(r, c)) return;
        if (SpliceObjJewel* jewel = existingBoardCell(r, c)) showCell(jewel, round_.board().id(r, c));
    }
}

void LayerSplice::onPiecePainted(int i) {
    showPieceCells(i);
    if (!finished && checkSuccess()) {
        // Set at once, not when the dialog opens: during the half second of delay it blocks
        // touches, the pause button and the back key, and keeps another piece's callback from
        // opening a second dialog.
        finished = true;
        runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                           engine::CallFunc::create([this] { showSuccessDialog(); })));
    }
}

bool LayerSplice::checkSuccess() {
    return round_.solved();
}

// Call after any change of stepCount or pieceCount. The grey picture covers each star not earned:
// with starNum 2 the tests are 2 < 1, 2 < 2 and 2 < 3, so only the third star is grey.
void LayerSplice::setSetpAndStarUI() {
    screenui::setLabelText(stepLabel_, std::to_string(stepCount));
    starNum = getStarNum();
    for (int k = 0; k < 3; ++k) {
        if (starDisabled_[k] != nullptr) starDisabled_[k]->setVisible(starNum < k + 1);
    }
}

// The back key closes an open popup first and opens the pause dialog only when there is none.
void LayerSplice::onKeyReleased(engine::KeyCode key, engine::Event*) {
    if (key != engine::KeyCode::KEY_BACK || finished) return;
    if (engine::Node* popup = getChildByTag(kPopupTag)) {
        closePopupWindow(popup);
        return;
    }
    showLayerPause();
}

void LayerSplice::showLayerPause() {
    if (!pauseDialogMaker_) {
        engine::log("splice: no pause dialog installed");
        return;
    }
    // The dialog is made before the host is paused, so a maker that returns null does not leave
    // the game paused with nothing on screen to resume it.
    engine::Node* dialog = pauseDialogMaker_();
    if (dialog == nullptr) return;
    HostBridge::pauseGame();
    HostBridge::track("pause_click");
    showPopupWindow(this, dialog, 0.5f);
}

// A null parent also fails the cast and returns false. The board is not fitted again, as the
// loaded layout and its scale stay in use.
bool spliceReplayFromPause(engine::Node* parent) {
    auto* layer = dynamic_cast<LayerSplice*>(parent);
    if (layer == nullptr) return false;
    layer->resetGame();
    layer->produceMode();
    return true;
}

// Adds one position per piece of the round, with a default point for a piece that has no node, so
// that positions and pieces keep matching by index.
void LayerSplice::writeState(rapidjson::Value& out, rapidjson::Document::AllocatorType& alloc) const {
    SpliceDumpInput in;
    in.round = &round_;
    in.level = uiData::spliceLevel;
    for (int i = 0; i < round_.pieceCount(); ++i) {
        SpliceObjMode* p = piece(i);
        in.positions.push_back(p != nullptr ? toPoint(p->getPosition()) : SplicePoint{});
    }
    in.stars = starNum;
    in.tips = uiData::spliceTipNum;
    in.finished = finished;
    writeSpliceState(in, out, alloc);
}
