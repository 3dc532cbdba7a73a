/*
 * Sets up a splice level in a simulated game and plays it by sending touches and stepping frames.
 * The constructor makes the harness first, then the optional view, the host and the board size,
 * and creates the scene only after level and tips are set; the destructor takes the scene away
 * before the things it runs on. Dragging computes finger positions from the layer's current
 * geometry, and solving is a series of such drags. Board size, level and tips live in static game
 * state that outlasts a driver.
 */
#include "SpliceDriver.h"

#include <cmath>
#include <filesystem>

#include "app/ZelkSDK.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "splice/SpliceBoard.h"
#include "splice/SpliceObjJewel.h"
#include "splice/SpliceObjMode.h"
#include "state/uiData.h"

namespace splicetest {

std::vector<SpliceLevelData>& gameLevels() {
    if (uiData::getInstance()->spliceLevels.empty()) {
        testsupport::Harness assets;  // the shipped assets while the tables load
        // The call above has already created an instance without levels, so it is destroyed to
        // make the next getInstance() load the tables while the harness is alive.
        uiData::destroyInstance();
        uiData::getInstance();
    }
    return uiData::getInstance()->spliceLevels;
}

SpliceDriver::SpliceDriver(int level, int tips, bool render)
    : SpliceDriver(SpliceDriverOptions{.level = level, .tips = tips, .render = render}) {}

SpliceDriver::SpliceDriver(const SpliceDriverOptions& options) {
    testsupport::HarnessOptions harnessOptions;
    harnessOptions.frameSize = engine::Size(static_cast<float>(options.frameWidth),
                                            static_cast<float>(options.frameHeight));
    harnessOptions.policy = options.policy;
    harness_ = std::make_unique<testsupport::Harness>(harnessOptions);
    if (options.render) {
        view_ = engine::GLViewHeadless::install(options.frameWidth, options.frameHeight);
        // Without a GL view the scene still runs; view_ stays null and screenshot() returns an
        // empty path.
        if (view_ != nullptr)
            view_->setDesignResolutionSize(720, 1280, options.policy);
    }
    engine::FileUtils::getInstance()->addSearchPath("res");
    host_ = std::make_shared<engine::ScriptedHost>();
    engine::setHostBackend(host_);
    ZelkSDK::reset();  // the game state itself is the test's, which may have prepared a level
    smallBoard_ = options.smallBoard;
    if (smallBoard_) {
        // as the launch sets it when the host asks for the small board
        uiData::engineRow = uiData::engineCol = 8;
        uiData::engineSpaceW = uiData::engineSpaceH = 84.0f;
    }
    uiData::getInstance();
    uiData::spliceLevel = options.level;
    uiData::spliceTipNum = options.tips;
    harness_->runScene(LayerSplice::createScene());
    harness_->step(10);
}

SpliceDriver::~SpliceDriver() {
    // The scene goes first, with two frames to leave, while harness and host still exist; the
    // harness is released last because those frames need it.
    harness_->runScene(nullptr);
    harness_->step(2);
    releaseSpliceBoardCells();
    // These statics would otherwise carry the 8 x 8 board into the next test of the process.
    if (smallBoard_) {
        uiData::engineRow = uiData::engineCol = 10;
        uiData::engineSpaceW = uiData::engineSpaceH = 67.0f;
    }
    engine::setHostBackend(nullptr);
    harness_.reset();
}

// Searches the running scene on each call, so a changed scene leaves no stale pointer here; null
// when there is no scene or no such layer.
LayerSplice* SpliceDriver::layer() const {
    engine::Scene* scene = harness_->scene();
    if (scene == nullptr) return nullptr;
    for (engine::Node* child : scene->getChildren()) {
        if (auto* layer = dynamic_cast<LayerSplice*>(child)) return layer;
    }
    return nullptr;
}

void SpliceDriver::dragPiece(int i, int row, int col, engine::Vec2 offset) {
    LayerSplice* l = layer();
    SpliceObjMode* piece = l->piece(i);
    const float pitch = l->boardPitch();
    // Aiming uses the shape's first real cell, since the shape's origin may itself be a gap.
    const SpliceCellOffset first = piece->shapeCells().front();
    const SplicePoint cell =
        spliceCellCenter(uiData::engineStarX, uiData::engineStarY, pitch, row + first.row, col + first.col);
    // where the reference cell sits relative to the piece once lifted to the board's scale
    const engine::Vec2 reference = piece->cells().front()->getPosition() * l->boardScale();
    // The position the piece must have for its first cell to hit the target. The offset counts in
    // cells: at a pitch of 67, (0.5, 0) adds 33.5 to x.
    const engine::Vec2 wanted = engine::Vec2(cell.x, cell.y) + offset * pitch - reference;

    const bool placed = l->round().pieces()[static_cast<std::size_t>(i)].placed;
    const engine::Vec2 from = placed ? piece->getJewelPosition() : l->trayPosition(i);
    const engine::Vec2 lifted =
        placed ? piece->getPosition() + engine::Vec2(0, 100) : l->trayPosition(i) + engine::Vec2(0, 100);
    // The finger travels the remaining distance divided by 1.456, so 291.2 becomes 200. Rounding
    // to whole units then shifts it by at most 0.5 per axis, or 0.728 for the piece.
    const engine::Vec2 d = (wanted - lifted) / 1.456f;
    const engine::Vec2 to = from + engine::Vec2(std::round(d.x), std::round(d.y));
    harness_->touchDown(from);
    harness_->step();
    harness_->touchMove(to);
    harness_->step();
    harness_->touchUp(to);
    harness_->stepSeconds(0.3f);
}

// A piece without a stored tip is skipped; one already placed is lifted and dropped on its spot
// again.
void SpliceDriver::solveFromSolution() {
    LayerSplice* l = layer();
    for (int i = 0; i < l->round().pieceCount(); ++i) {
        const auto& tip = l->round().pieces()[static_cast<std::size_t>(i)].tip;
        if (tip) dragPiece(i, tip->y, tip->x);
    }
}

std::string SpliceDriver::screenshot(const std::string& name) {
    if (view_ == nullptr) return "";
    harness_->step();
    const std::string dir = POLYBLOCK_BINARY_DIR "/screenshots";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/" + name + ".png";
    return view_->saveScreenshot(path) ? path : "";
}

// A position is given in the parent's space, so the parent converts it. A null node is ignored
// silently, and callers must check their lookup themselves.
void SpliceDriver::tapNode(engine::Node* node) {
    if (node == nullptr) return;
    engine::Node* parent = node->getParent();
    const engine::Vec2 p =
        parent != nullptr ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    harness_->touchDown(p);
    harness_->step();
    harness_->touchUp(p);
    harness_->step();
}

// True means that the button was found and tapped, not that the tap had an effect.
bool SpliceDriver::tapSuccessButton(const std::string& name) {
    engine::Node* dialog = layer()->successDialog();
    if (dialog == nullptr) return false;
    engine::Node* button = testsupport::Harness::find(dialog, name);
    if (button == nullptr) return false;
    tapNode(button);
    return true;
}

}  // namespace splicetest
