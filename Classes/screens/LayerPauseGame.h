#pragma once
// The pause dialog of both modes: continue, sound on/off, replay, rate, home, and the online
// leaderboard when the remote flag "free_version" is set. It tells the modes apart by the
// type of the layer that opened it.

#include "engine/RefPtr.h"
#include "screens/LayerBase.h"

namespace engine::ui {
class Button;
}

// Touches go to the base handlers, which claim every touch: nothing below the dialog gets one.
class LayerPauseGame : public LayerBase {
public:
    static LayerPauseGame* create();
    ~LayerPauseGame() override;

    bool init() override;
    const char* getTypeName() const override { return "LayerPauseGame"; }
    void menuCloseCallback(engine::Ref* sender, TouchType type) override;
    void menuSoundCallback(engine::Ref* sender, TouchType type);
    void menuResetCallback(engine::Ref* sender, TouchType type);

    // Which layout was chosen ("Scene_Pause.csb" or "Scene_Pause_Quest.csb").
    const std::string& layoutName() const { return layoutName_; }

private:
    void onRate();
    void onHome();
    void showSoundState(bool on);

    engine::Node* panel_ = nullptr;
    engine::Size visibleSize_;
    engine::RefPtr<engine::ui::Button> soundButton_;
    engine::RefPtr<engine::ui::Button> replayButton_;
    std::string layoutName_;
};
