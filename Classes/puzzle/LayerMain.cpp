// Scene set-up, the frame loop and the engine step, the back key and the pause button.
#include "puzzle/LayerMain.h"

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "state/GameClock.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListener.h"
#include "engine/KeyCode.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "puzzle/MainFeatures.h"
#include "puzzle/ObjJewel.h"
#include "puzzle/ObjMode.h"
#include "puzzle/PuzzleGlobals.h"
#include "puzzle/PuzzleServices.h"
#include "state/DayCounters.h"
#include "state/Settings.h"
#include "state/SettingsKeys.h"
#include "state/Tools.h"
#include "state/uiData.h"
#include "state/uiRms.h"
#include "state/uiTools.h"

using namespace engine;
using namespace puzzle;

namespace puzzle {
Node* praiseSkeleton();
}

namespace {

// Set by init and cleared by onExit or the destructor, in both cases only while it still points at
// that layer, so a layer that goes late cannot wipe out its successor.
LayerMain* gCurrent = nullptr;

// Depth first: each child is tested before its own descendants, so the first match in that order
// wins when names repeat. The root's own name is not tested.
Node* findByName(Node* root, const std::string& name) {
    if (!root) return nullptr;
    for (Node* child : root->getChildren()) {
        if (child->getName() == name) return child;
        if (Node* n = findByName(child, name)) return n;
    }
    return nullptr;
}

// Takes one direct child per name and gives null at the first one missing, so callers test only
// the end result.
Node* childPath(Node* root, std::initializer_list<const char*> names) {
    Node* n = root;
    for (const char* name : names) {
        if (!n) return nullptr;
        n = n->getChildByName(name);
    }
    return n;
}

// A node's position is in its parent's space, so the parent converts it. A node without a parent
// gives its position as it stands, a null node (0, 0).
Vec2 scenePosition(Node* node) {
    if (!node) return Vec2(0, 0);
    Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

void setLabel(Node* label, int value) { services::setLabelText(label, std::to_string(value)); }

}  // namespace

LayerMain* LayerMain::current() { return gCurrent; }

// The scene comes back even when the layer could not be created; it is then empty.
Scene* LayerMain::createScene() {
    Scene* scene = Scene::create();
    LayerMain* layer = LayerMain::create();
    if (layer) {
        layer->setName("main-game");
        scene->addChild(layer);
    }
    return scene;
}

LayerMain* LayerMain::create() { return createWithInit<LayerMain>(); }

LayerMain::LayerMain()
    : round_(mainRound()) {
    trayBusy_ = false;
    restorePending_ = true;
    // A new scene's round: nothing waits, nothing is over, the revive is there, the tray empty.
    RoundData& d = round_.data();
    d.clearing = false;
    d.gameOver = false;
    d.reviveAvailable = true;
    d.lineFlags = {};
    round_.emptyTray();
    tray.resize(3);
    // A piece still attached to some parent is detached first; emptying the slot alone would leave
    // it in that parent's child list.
    for (auto& piece : tray) {
        if (piece && piece->getParent()) piece->removeFromParent();
        piece = nullptr;
    }
    // The cells come from the process-wide pool (each a view of its cell of the round); a pool
    // not yet built is built here.
    auto& pool = uiData::mainBgObjmap;
    // The pool is 10 x 10 whatever the board size, and resizing only ever grows it, so cells built
    // earlier are reused.
    if (pool.size() < 10) pool.resize(10);
    for (int r = 0; r < 10; ++r) {
        if (pool[r].size() < 10) pool[r].resize(10, nullptr);
        for (int c = 0; c < 10; ++c) {
            if (!pool[r][c]) pool[r][c] = new ObjJewel();
            // The stride stays 10 on the 8 x 8 board too: cell (2, 3) is index 23 on both boards.
            pool[r][c]->viewOf(d.ids[r * kGridStride + c], d.diamond[r * kGridStride + c]);
        }
    }
    // Holds just the part in play, as pointers to the same pool cells. The layer does not own
    // them; uiData::releasePools ends them.
    board_.assign(uiData::engineRow, std::vector<ObjJewel*>(uiData::engineCol, nullptr));
    for (int r = 0; r < uiData::engineRow; ++r)
        for (int c = 0; c < uiData::engineCol; ++c) board_[r][c] = pool[r][c];

    // With no saved grid, or one whose first entry is -1, the score starts at 0; otherwise
    // curScore is kept. The emptiness tests must come first, since the last one indexes the grid.
    if (uiData::gridData_.empty() || uiData::gridData_[0].empty() || uiData::gridData_[0][0] == -1)
        uiData::curScore = 0;
    displayScore_.reset();

    // These are starting values: init replaces each slot for which the layout has a node.
    if (uiTools::isandroidPad() || uiTools::isFullScreenPhone()) {
        const float g = uiTools::isandroidPad() ? 200.0f : 360.0f;
        traySlotPos = {Vec2(160, g), Vec2(400, g), Vec2(640, g)};
    }

    // -1 means nothing is stored yet. The answer is then worked out once and saved: a first scene
    // with teachIndex 0 stores 1 and uses 1.456, and later scenes keep that even after teachIndex
    // reaches 4.
    const int newUser = Settings::getInt(SettingsKeys::kNewUser, -1);
    if (newUser == 1) {
        moveScale = 1.456f;
    } else if (newUser == -1) {
        if (uiData::teachIndex == 4) {
            Settings::setInt(SettingsKeys::kNewUser, 0);
            moveScale = 1.0f;
        } else {
            Settings::setInt(SettingsKeys::kNewUser, 1);
            moveScale = 1.456f;
        }
    } else {
        moveScale = 1.0f;
    }
    // A positive remote value overrides the stored choice: 1 gives scale 1.0, 2 gives 1.456, and 3
    // or more gives 1.0 with an offset of 200. Zero or less changes nothing.
    const int moveType = services::remoteInt("move_scale_type");
    if (moveType > 0) {
        if (moveType == 2) {
            moveScale = 1.456f;
        } else if (moveType == 1) {
            moveScale = 1.0f;
        } else {
            moveScale = 1.0f;
            moveOffset = 200;
        }
    }
}

LayerMain::~LayerMain() {
    if (gCurrent == this) gCurrent = nullptr;
}

// The scene leaves the stage: the pool cells and the tray go back, and late answers (a video,
// the countdown) find this layer no longer current. A late callback may keep the layer alive
// past the next main scene and past the pool itself, so the destructor touches neither.
void LayerMain::onExit() {
    // back to the pool with their timelines: a cleaned-up picture no longer changes its look
    for (auto& row : board_)
        for (ObjJewel* cell : row)
            if (cell->picture()->getParent() == this) cell->picture()->removeFromParentAndCleanup(false);
    // Only slots whose piece hangs from this layer are emptied; a piece already attached elsewhere
    // keeps its slot.
    for (auto& piece : tray)
        if (piece && piece->getParent() == this) piece = nullptr;
    // Done before the base class runs its exit, so code reached from there no longer finds this
    // layer through current().
    if (gCurrent == this) gCurrent = nullptr;
    LayerBase::onExit();
}

Node* LayerMain::findLayoutNode(const std::string& name) const { return findByName(layoutRoot, name); }

bool LayerMain::init() {
    if (!LayerBase::init()) return false;
    // Set before the hooks run, so that anything they call can already find this layer through
    // current(). From here on init tolerates missing layout parts and ends with true.
    gCurrent = this;
    writeStateSection();
    MainFeatures& hooks = MainFeatures::installed();
    round_.usePlacements(rulePlacements());
    installRoundInputs();

    slotAngle = {0, 0, 0};
    spinMode = false;
    spinButton_ = nullptr;
    spinDefault = nullptr;

    // A scene entered at 2 moves on to 4 and saves that at once. Left at 2, showLayerPause would
    // return before opening its dialog, as it needs at least 4.
    if (uiData::teachIndex == 2) {
        uiData::teachIndex = 4;
        uiRms::writeRMS();
    }
    if (uiData::teachIndex == 0 || uiData::teachIndex == 1) {
        // Static, so the objects are made once per process. It stays false while
        // createTeachObjects returns false, and the next scene in the tutorial tries again.
        static bool teachObjectsMade = false;
        if (!teachObjectsMade) teachObjectsMade = hooks.createTeachObjects(this);
    }

    praiseSkeleton();

    uiData::isBackFromWin = false;

    services::leaderboardLoginIfWanted();
    services::closeNativeBanner("pause_native");

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode key, Event* e) { onKeyReleased(key, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    uiData::_LanguageType = 2;
    const char* layoutName = uiData::engineRow == 8 ? "Scene_Main_8x8.csb" : "Scene_Main.csb";
    layoutRoot = services::loadLayout(layoutName);
    if (!layoutRoot) {
        log("main layout %s missing: the board keeps its default place", layoutName);
        // An empty node takes the layout's place, so the searches below find nothing and the
        // default positions apply.
        layoutRoot = Node::create();
    }
    // Sizing and attaching the layout come before any position is read below, because scene
    // positions depend on the parents' final placement.
    services::layoutToSize(layoutRoot, Director::getInstance()->getVisibleSize());
    addChild(layoutRoot);
    root_ = layoutRoot;

    boardPanel_ = findLayoutNode("Sprite_map_title");
    if (boardPanel_) {
        const char* slotNodes[] = {"Node_1", "Node_2", "Node_3"};
        for (int i = 0; i < 3; ++i) {
            if (Node* n = childPath(boardPanel_, {"Image_3", slotNodes[i]})) {
                const Vec2 p = scenePosition(n);
                // Coordinates are cut to whole numbers, so 160.7 becomes 160. A missing node
                // leaves the slot as the constructor had it.
                traySlotPos[i] = Vec2(static_cast<int>(p.x), static_cast<int>(p.y));
            }
        }
        if (Node* start = boardPanel_->getChildByName("START_POS")) {
            const Vec2 p = scenePosition(start);
            uiData::engineStarX = static_cast<int>(p.x);
            uiData::engineStarY = static_cast<int>(p.y);
        }
        const Vec2 p = scenePosition(boardPanel_);
        const Size s = boardPanel_->getContentSize();
        boardRect = {static_cast<int>(p.x), static_cast<int>(p.y), static_cast<int>(s.width),
                     static_cast<int>(s.height)};
    } else {
        const float pitch = uiData::engineSpaceW;
        // Row 0 is at the top and y points up, so the lower edge is rows - 0.5 pitches below the
        // first cell's centre. With a first cell at (58, 1005), pitch 67 and 10 rows: x = 24.5,
        // cut to 24, y = 1005 - 636.5 = 368.5, cut to 368, and both sides are 670.
        boardRect = {static_cast<int>(uiData::engineStarX - pitch / 2),
                     static_cast<int>(uiData::engineStarY - pitch * (uiData::engineRow - 0.5f)),
                     static_cast<int>(pitch * uiData::engineCol), static_cast<int>(pitch * uiData::engineRow)};
        if (traySlotPos[0] == Vec2(0, 0)) traySlotPos = {Vec2(160, 200), Vec2(360, 200), Vec2(560, 200)};
    }

    if (Node* panel = findLayoutNode("Panel_score")) {
        Node* pause = panel->getChildByName("Button_Pause");
        services::onWidgetTouch(pause, [this, pause](int type) { menuPauseCallback(pause, type); });
        // Both labels carry the same name, so each is reached through its own parent; a search by
        // name would give the first one for both.
        bestLabel = childPath(panel, {"score_bg_best", "AtlasLabel_High_Score"});
        scoreLabel = childPath(panel, {"score_bg_score", "AtlasLabel_High_Score"});
    }

    backgroundLevel_ = 0;
    if (Node* bg = findLayoutNode("background_change")) {
        backgroundTimeline_ = services::createTimeline("Node_Background_Main.csb");
        if (backgroundTimeline_) {
            // The timeline is attached to its node before frame 0, the look of level 0, is shown.
            bg->runAction(backgroundTimeline_);
            services::timelineShowFrame(backgroundTimeline_, 0);
        }
    }

    scheduleOnce([this](float) { startBoardParticles(); }, 5.0f, "board_particles");

    ObjMode::COLOR_BASE = Tools::getRandomInt(6);
    // The same draw, 0 to 5, goes to the static and to the round, so both work from one base
    // colour.
    round_.data().colorBase = ObjMode::COLOR_BASE;

    // The engine step, with clearing and the game-over test, runs about 12 times a second;
    // scheduleUpdate adds the per-frame update, which only moves the shown score.
    schedule([this](float dt) { updateEngine(dt); }, 0.08f, "update_engine");
    scheduleUpdate();

    // Round start: angles and spin mode are reset above; the round's clock and counters.
    if (Settings::getInt(SettingsKeys::kStartTime, 0) == 0) {
        // A stored 0 means no start was recorded. Stamping it makes later scenes skip this block,
        // so the free version's counters are zeroed only along with a new start time.
        Settings::setInt(SettingsKeys::kStartTime, static_cast<int>(GameClock::now()));
        if (services::remoteBool("free_version")) {
            Settings::setInt(SettingsKeys::kCollectedItemCount, 0);
            Settings::setInt(SettingsKeys::kCollectedRefreshCount, 0);
            Settings::setInt(SettingsKeys::kCollectedCount, 0);
            Settings::setInt(SettingsKeys::kDiamondCollectedCount, 0);
        }
    }
    // Read after the block above, so a fresh start sees the zeroed counters.
    spinCount = Settings::getInt(SettingsKeys::kCollectedItemCount, 0);
    refreshCount = Settings::getInt(SettingsKeys::kCollectedRefreshCount, 0);
    itemProgress = static_cast<float>(Settings::getInt(SettingsKeys::kCollectedCount, 0));
    diamondCollectedCount = Settings::getInt(SettingsKeys::kDiamondCollectedCount, 0);

    hooks.roundEnded(this);  // a new main scene starts its own round
    setBg();

    // Looked up before setUpPropButtons, which receives only the layer. Either may be null when
    // the layout lacks the node.
    spinButton_ = findLayoutNode("Spin");
    spinDefault = findLayoutNode("Spin_default");
    hooks.setUpPropButtons(this);

    checkTodayPlayTimes();

    hooks.scheduleNewVersionNotice(this);

    milestoneStep();

    RoundData& d = round_.data();
    // Raised before the labels are set: a score of 1200 over a best of 1000 shows 1200 in both.
    if (d.score > d.highScore) d.highScore = d.score;
    setLabel(scoreLabel, d.score);
    setLabel(bestLabel, d.highScore);

    // Last on purpose: a waiting step started here finds the layer fully built.
    services::flowNext();
    return true;
}

// None of these functions captures the layer; they read their sources at each call, so they stay
// usable after this layer is gone and follow later changes.
void LayerMain::installRoundInputs() {
    RoundInputs in;
    in.remote = {[](const std::string& k) { return services::remoteBool(k); },
                 [](const std::string& k) { return services::remoteInt(k); }};
    in.randomInt = [](int n) { return Tools::getRandomInt(n); };
    in.now = [] { return static_cast<std::int64_t>(GameClock::now()); };
    in.week = [] { return std::atoi(uiData::currentWeek().c_str()); };
    in.reward = [](int shape) { return MainFeatures::installed().rewardPiece(shape); };
    // The scene deals itself (produceMode), the props switch spin mode on, and a diamond counts
    // once its flight lands.
    in.dealHeld = [] { return true; };
    in.autoSpin = false;
    in.creditDiamonds = false;
    round_.inputs() = std::move(in);
}

// Copies the tutorial step and policy values into the round before handing it out. Code using
// round_ directly sees them as of the last call here.
Round& LayerMain::round() {
    RoundData& d = round_.data();
    d.teachIndex = uiData::teachIndex;
    d.todayPlayTimes = todayPlayTimes;
    d.policyStartTime = policyStartTime;
    const PlacementTable& placements = rulePlacements();
    // Compares addresses, not contents: the round is switched only when rulePlacements() returns a
    // different table object.
    if (&round_.placements() != &placements) round_.usePlacements(placements);
    return round_;
}

void LayerMain::startBoardParticles() {
    if (!boardPanel_) return;
    const Vec2 p = boardPanel_->getPosition();
    const Size s = boardPanel_->getContentSize();
    services::playParticlesBeside(layoutRoot, "enginegame/slowdown.plist", Vec2(0, p.y + s.height / 2 + 20));
    Node* glow = services::playParticlesBeside(layoutRoot, "enginegame/liuguang.plist",
                                               Vec2(p.x - s.width / 2 + 20, p.y - s.height / 2 + 10));
    if (!glow) return;
    const float w = s.width, h = s.height;
    // The four moves add up to zero, so the glow ends each 6-second lap where it began and does
    // not drift. On a 670-wide panel it goes 630 right and later 630 back.
    glow->runAction(RepeatForever::create(Sequence::create(
        MoveBy::create(1.5f, Vec2(w - 40, 0)), MoveBy::create(1.5f, Vec2(0, h - 40)),
        MoveBy::create(1.5f, Vec2(40 - w, 0)), MoveBy::create(1.5f, Vec2(0, 40 - h)))));
}

void LayerMain::update(float) { updateShowScore(); }

void LayerMain::updateEngine(float) {
    if (uiData::isPauseMusic) {
        // The flag is a one-time request: dropped here so the music starts once, not at every
        // step.
        uiData::isPauseMusic = false;
        services::playMusic("sound/bgbird3.mp3", true);
    }
    if (round_.data().clearing) {
        // Clearing goes first, so afterClear tests the board as this step left it.
        clearingStep();
        afterClear();
    }
    if (uiData::isEnterNext1) {
        round_.data().highScore = 0;
        MainFeatures::installed().addTeach2(this);
        uiData::isEnterNext1 = false;
    }
}

void LayerMain::afterClear() {
    MainFeatures& hooks = MainFeatures::installed();
    // The hooks come before the game-over test so that it judges the state they leave. Spin mode
    // is considered only when the game goes on.
    hooks.afterClearTeachTransitions(this);
    hooks.applyVideoMode(this);
    if (checkGameOver()) {
        round_.data().gameOver = true;
        setOverGray();
    } else {
        hooks.autoSpinModeCheck(this);
    }
}

void LayerMain::onKeyReleased(KeyCode key, Event*) {
    if (key != KeyCode::KEY_BACK) return;
    // An open popup uses up the key press: it closes and no pause dialog opens.
    if (Node* popup = getChildByTag(kPopupTag)) {
        // The backdrop is a sibling found through the popup's parent, so it must go before the
        // popup is detached.
        if (Node* parent = popup->getParent()) parent->removeChildByName(kPopupBackdropName, true);
        popup->removeFromParent();
        return;
    }
    // The revive offer is answered with its own buttons; a pause dialog would open under it.
    if (reviveDialog_) return;
    showLayerPause();
}

void LayerMain::menuCloseCallback(Ref*, TouchType) {}
void LayerMain::menuItemsCallback(Ref*, TouchType) {}

void LayerMain::menuPauseCallback(Ref*, TouchType type) {
    // These conditions hold for the button only; the back key reaches showLayerPause without them.
    if (round_.data().gameOver || trayBusy_) return;
    if (type == 0) services::playEffect("sound/click.mp3");
    if (type == 2) showLayerPause();
}

void LayerMain::showLayerPause() {
    // Saved before either early return, so the round is kept even when no dialog opens.
    saveGameData();
    if (uiData::teachIndex < 4) return;
    MainFeatures& hooks = MainFeatures::installed();
    Node* dialog = hooks.createPauseDialog(this);
    if (!dialog) return;  // no pause screen in this build: the round is saved
    // The host is paused only once a dialog exists, so a missing pause screen does not leave the
    // game paused with nothing to resume it.
    services::pauseGame();
    services::track("pause_click");
    showPopupWindow(this, dialog, 0.5f);
    pauseDialog_ = dialog;
}

void LayerMain::closePauseDialog() {
    // A dialog already taken off this layer, as the back key does with a tagged popup, is not
    // closed again; only the reference is dropped.
    if (pauseDialog_ && pauseDialog_->getParent() == this) closePopupWindow(pauseDialog_.get());
    pauseDialog_ = nullptr;
}
