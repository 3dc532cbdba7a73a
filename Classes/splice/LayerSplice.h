#pragma once
// The scene layer of the splice levels: the board of the current level above a tray of its
// pieces; drag a piece onto open cells (or back off the board), each accepted drop is a step;
// tips show where a piece belongs; a solved level opens the success dialog.
// The rules live in SpliceRound and friends; this layer shows and animates them.

#include <rapidjson/document.h>

#include <functional>
#include <vector>

#include "engine/KeyCode.h"
#include "engine/Math.h"
#include "engine/RefPtr.h"
#include "screens/BoardBackdrop.h"
#include "screens/LayerBase.h"
#include "splice/SpliceLevelPlan.h"
#include "splice/SpliceRound.h"
#include "state/SpliceLevelData.h"

namespace engine {
class Scene;
namespace ui {
class Widget;
}
}  // namespace engine
class SpliceObjJewel;
class SpliceObjMode;

class LayerSplice : public LayerBase {
public:
    static engine::Scene* createScene();
    static LayerSplice* create();
    ~LayerSplice() override;
    const char* getTypeName() const override { return "LayerSplice"; }

    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event);

    // Plays the level start sound (each level start, and the home screen after switching here).
    static void onSpliceStart(engine::Node* node);

    // ---- level and board ----
    void resetGame();
    void resetData();
    void clearData();
    void setBg();
    static int getBgId(const std::vector<std::vector<int>>& grid, int width, int height, int row, int col);
    int getStarNum();

    // ---- play ----
    void produceMode();
    bool checkIsIn();
    void resetBgColor();
    void setSetpAndStarUI();
    bool checkSuccess();
    void showLayerPause();

    // ---- tips and success ----
    void updateTipUI();
    bool showTipMode();
    void showSuccessDialog();
    void onTipClicked();

    // The pause dialog is the screens' business: they install the maker (null keeps the
    // pause button and back key inert, with a log line).
    using PauseDialogMaker = std::function<engine::Node*()>;
    static void setPauseDialogMaker(PauseDialogMaker maker);

    // ---- what a test or the state dump reads ----
    const SpliceRound& round() const { return round_; }
    const SplicePlan& plan() const { return plan_; }
    SpliceObjMode* piece(int i) const;
    SpliceObjMode* tipGhost(int i) const;
    engine::Vec2 trayPosition(int i) const;
    bool isFinished() const { return finished; }
    bool isDragging() const { return dragging; }
    engine::Node* tipButton() const { return tip_; }
    BoardBackdrop* boardBackdrop() const { return backdrop_.get(); }
    engine::Node* trayImage() const { return tray_; }
    // The board's scale on this screen (1 where the layout has room for it) and its cell pitch.
    float boardScale() const { return boardScale_; }
    float boardPitch() const;
    engine::Node* successDialog() const;

    SpliceLevelData curLevel;
    int stepCount = 0;
    int pieceCount = 0;
    int starNum = 3;
    int boardCols = 0;
    int boardRows = 0;
    int selIndex = -1;
    bool dragging = false;
    bool finished = false;
    engine::Vec2 touchStart;
    engine::Vec2 dragStart;
    int placeRow = 0;
    int placeCol = 0;

private:
    void pickFromTray(int i);
    void pickFromBoard(int i);
    void dropSelected();
    // Shows the model's ids on the pool cells under piece i.
    void showPieceCells(int i);
    void onPiecePainted(int i);
    void grantVideoTips();
    void onSuccessButton(engine::Node* dialog, bool again);
    void writeState(rapidjson::Value& out, rapidjson::Document::AllocatorType& alloc) const;
    // Shrinks and moves the board panel when the screen has no room for the largest board.
    void fitBoard();
    // Shows `id` on a board cell at the board's scale.
    void showCell(SpliceObjJewel* cell, int id) const;

    int tipsInFlight_ = 0;  // rewarded tips still flying to the button
    float boardScale_ = 1.f;
    engine::Node* bg_ = nullptr;
    engine::Node* tray_ = nullptr;
    engine::Node* levelLabel_ = nullptr;
    engine::Node* stepLabel_ = nullptr;
    engine::Node* starDisabled_[3] = {nullptr, nullptr, nullptr};
    engine::Node* tip_ = nullptr;
    engine::Node* tipDefault_ = nullptr;
    engine::Node* tipDisable_ = nullptr;
    engine::Node* tipVideo_ = nullptr;
    engine::Node* tipPropsBg_ = nullptr;
    engine::Node* tipCount_ = nullptr;

    SplicePlan plan_;
    SpliceRound round_;
    std::vector<engine::RefPtr<SpliceObjMode>> modeList;
    std::vector<engine::RefPtr<SpliceObjMode>> tipModeList;
    engine::RefPtr<BoardBackdrop> backdrop_;  // the level's figure as it starts, drawn once
    std::vector<engine::Vec2> modeStartPos;

    static PauseDialogMaker pauseDialogMaker_;
};

// The pause dialog's replay for the splice mode: when `parent` (the layer the dialog was
// shown on) is the splice layer, the same level starts again with zero steps; false otherwise.
bool spliceReplayFromPause(engine::Node* parent);
