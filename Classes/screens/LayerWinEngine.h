#pragma once
// The result screen over the main puzzle at the end of a round: the score counts up beside the
// best score, then the player plays again, opens the leaderboard or rates the game.

#include <vector>

#include "engine/RefPtr.h"
#include "screens/LayerBase.h"

namespace engine {
enum class KeyCode : int;
namespace ui {
class Button;
}
}  // namespace engine
class LayerMain;

class LayerWinEngine : public LayerBase {
public:
    LayerWinEngine();
    ~LayerWinEngine() override;

    bool init() override;
    const char* getTypeName() const override { return "LayerWinEngine"; }
    void update(float dt) override;
    void onExit() override;
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event);
    void menuItemsCallback(engine::Ref* sender, TouchType type) override;

    // Queues the rate dialog when `rate`, then starts the count-up.
    void next(bool rate);
    // Whether this finished round should bring up the rate dialog (updates the day counters).
    static bool needRate();

    // Play again: a new round on the main scene, and this layer goes away.
    void showHomeScene();
    // Opens the rate dialog; false when none opens (the "TT" class offers none).
    bool showLayerRate(bool saveResult);
    void updateShowScore();
    void uiEffectEnterIn();

    void setMainScene(LayerMain* main) { mainScene_ = main; }
    int shownScore() const { return shownScore_; }
    int shownBest() const { return shownBest_; }
    bool isClosing() const { return closing_; }

private:
    void rateStep();

    LayerMain* mainScene_ = nullptr;
    std::vector<engine::RefPtr<engine::ui::Button>> buttons_;
    engine::Node* bestLabel_ = nullptr;
    engine::Node* scoreLabel_ = nullptr;
    int shownScore_ = 0;
    int shownBest_ = 0;
    int step_ = 1;
    int countSound_ = -1;
    bool entered_ = false;
    bool closing_ = false;
};
