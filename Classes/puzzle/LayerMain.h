#pragma once
// The main puzzle's layer: board, tray, dragging, clearing, dealing, game over and revive, and
// the round's save and restore. The round (puzzle::Round, the main board's) decides; this layer
// asks it, shows what it reports and animates it. The board cells and tray pieces are views.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/RefPtr.h"
#include "puzzle/BoardModel.h"
#include "puzzle/GenerationPolicy.h"
#include "puzzle/MainScene.h"
#include "puzzle/Round.h"
#include "puzzle/ScoreRules.h"
#include "screens/BoardBackdrop.h"
#include "screens/LayerBase.h"

namespace engine {
class Event;
class Action;
class Node;
class Scene;
class Touch;
enum class KeyCode : int;
}  // namespace engine

class ObjJewel;
class ObjMode;

class LayerMain : public LayerBase, public MainScene {
public:
    static engine::Scene* createScene();
    static LayerMain* create();
    LayerMain();
    ~LayerMain() override;
    const char* getTypeName() const override { return "LayerMain"; }

    void update(float dt) override;
    bool init() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event);
    void menuCloseCallback(engine::Ref* sender, TouchType type) override;
    void menuItemsCallback(engine::Ref* sender, TouchType type) override;

    // The running main layer, or null (the "main-game" layer of the running scene).
    static LayerMain* current();

    // ---- set-up and frame loop ----
    void updateEngine(float dt);
    void menuPauseCallback(engine::Ref* sender, TouchType type);
    void showLayerPause();

    // ---- dragging and placing ----
    bool checkIsIn(bool onRelease);
    void setColorShadow();
    void clearColorShadow();
    void setModeToMap();
    bool canFillToMap(int row, int col, int slot);
    void returnToTray(bool immediate);

    // ---- lines and score ----
    bool CheckDisLinesAndSetShadow(bool collect);
    void addShowScore(int points, const engine::Vec2& point);
    void addDisLineSound();
    void shakeScreen(engine::Node* node);
    void funcScoreDelay(engine::Node* node, int points);
    void updateShowScore();
    void milestoneStep();
    bool clearBlocksIfPossible();
    void onCleared();

    // ---- dealing ----
    void produceMode();
    puzzle::MoveResult tryMove(int shape);
    int tryMove_(int shape, int row, int col, bool positiveMark, bool commit);

    // ---- game over and revive ----
    bool checkGameOver();
    void setOverGray();
    void nomoreMovement();
    void showReviveDialog();
    void updateCountDown(float dt);
    void revive();
    void showGreyDieEffect(const std::function<void()>& callback);
    void showWinScene();
    // The revive dialog's buttons.
    void onReviveButton();
    void onNoThanks();

    // ---- round state ----
    void saveGameData();
    void setBg();
    void resetGame();
    void updateBackgroundByScore();

    // ---- what the features may do (MainScene) ----
    puzzle::Round& round() override;
    bool roundOver() const override { return round_.data().gameOver; }
    void showBoard() override;
    void showCellNow(int row, int col) override;
    void emptyTray() override;
    void putTrayPiece(int slot, const puzzle::Piece& piece) override;
    void dealTray() override { produceMode(); }
    bool testGameOver() override { return checkGameOver(); }
    void endRound() override;
    engine::Node* view() override { return this; }
    engine::Node* layoutNode(const std::string& name) const override { return findLayoutNode(name); }
    engine::Node* spinButtonNode() const override { return spinButton_; }
    const std::array<int, 4>& boardPanel() const override { return boardRect; }
    int teachStep() const override { return teachSubStep_; }
    void setTeachStep(int subStep) override { teachSubStep_ = subStep; }
    void requestVideo(const std::string& tag, std::function<void(MainScene&, bool watched)> answer) override;

    // ---- what other features and tests read ----
    ObjJewel* cellAt(int row, int col) const { return board_[row][col]; }
    const std::vector<std::vector<ObjJewel*>>& boardCells() const { return board_; }
    engine::Node* getLayoutRoot() const { return layoutRoot; }
    engine::Node* findLayoutNode(const std::string& name) const;
    puzzle::BoardIds boardIds() const;
    const std::array<int, 4>& getBoardRect() const { return boardRect; }
    BoardBackdrop* boardBackdrop() const { return boardBackdrop_.get(); }
    // A piece is held or the tray is flying in.
    bool trayBusy() const { return trayBusy_; }
    // The round's lines wait to be cleared on the next engine step.
    bool isClearing() const { return round_.data().clearing; }
    // The revive has not been offered in this round yet.
    bool reviveAvailable() const { return round_.data().reviveAvailable; }
    const puzzle::ScoreDisplay& displayScore() const { return displayScore_; }
    // The saved tray comes back with the first deal.
    bool restorePending() const { return restorePending_; }
    const std::vector<engine::Node*>& greyOverlays() const { return greyOverlays_; }
    int backgroundLevel() const { return backgroundLevel_; }
    engine::Node* reviveDialog() const { return reviveDialog_; }
    // Where the collected diamonds fly; none, as in a layout without the button.
    void setSpinButton(engine::Node* button) { spinButton_ = button; }

private:
    void installRoundInputs();
    void showGameOverTest(const puzzle::GameOverResult& test);
    void showCell(int row, int col, bool animate);
    bool showLinesFound(const puzzle::LineDetection& found, int colorId, bool collect);
    void showLineClear(const std::vector<puzzle::CellOffset>& cells, std::array<int, puzzle::kGridCells> ids,
                       const std::array<bool, puzzle::kGridCells>& diamonds, int lines);
    void placePiece();
    void clearingStep();
    void afterClear();
    void liftSelected();
    void dealPiece(int slot);
    void putPieceInSlot(ObjMode* piece, int slot, bool flyIn);
    void reviveFillStep();
    void closeReviveDialog();
    void closeCantMoveNotice();
    // Drops what is still pending of an ended round: its notice and its wait, the fill, the grey.
    void cancelRoundEnd();
    // Closes the pause dialog if it is open.
    void closePauseDialog();
    void endCountdown();
    void startBoardParticles();
    void writeStateSection();
    BoardBackdrop* createBoardBackdrop();

    puzzle::Round& round_;
    std::vector<std::vector<ObjJewel*>> board_;  // the cells' views, [row][col]
    bool trayBusy_ = false;
    puzzle::ScoreDisplay displayScore_;
    bool restorePending_ = true;
    std::vector<engine::Node*> greyOverlays_;
    int backgroundLevel_ = 0;
    int teachSubStep_ = 0;
    engine::Node* spinButton_ = nullptr;  // diamonds fly to it
    engine::Node* reviveDialog_ = nullptr;
    std::vector<puzzle::CellOffset> clearingCells_;  // the waiting lines' cells, in clearing order
    int shownLines_ = 0;                             // lines of the last clear, for its sound
    int placedAngle_ = 0;                            // the angle of the piece being placed

    engine::Node* layoutRoot = nullptr;
    int selectedSlot = 0;
    engine::Vec2 touchStart;
    engine::Vec2 dragStart;
    bool spinDragStarted = false;
    int placeRow = 0;
    int placeCol = 0;
    engine::Node* scoreLabel = nullptr;  // text atlas labels
    engine::Node* bestLabel = nullptr;
    std::array<int, 4> boardRect{};
    engine::Node* spinDefault = nullptr;
    // The revive dialog's countdown ring.
    engine::Node* countdownRing = nullptr;
    float countdownPercent = 0;
    int countdownEffectId = -1;
    bool countdownEnded = false;

    engine::Node* boardPanel_ = nullptr;
    engine::RefPtr<BoardBackdrop> boardBackdrop_;  // the panel and empty cells, drawn once
    engine::Action* backgroundTimeline_ = nullptr;
    engine::Node* cantMoveShown_ = nullptr;
    bool reviveRequested_ = false;
    engine::Node* countdownSkeleton_ = nullptr;
    engine::Node* reviveButton_ = nullptr;
    engine::RefPtr<engine::Node> pauseDialog_;  // the last one opened; open while it has this parent
};
