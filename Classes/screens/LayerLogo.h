#pragma once
// The loading screen, the first scene of the process: over 120 frames it fills the cell pools,
// preloads the common sounds and the sprite sheets and prepares the next scene (the home screen,
// or the main puzzle while the tutorial is unfinished), then switches to it.

#include "screens/LayerBase.h"

namespace engine {
class Scene;
namespace ui {
class LoadingBar;
}
}  // namespace engine

class LayerLogo : public LayerBase {
public:
    static constexpr int kFrames = 120;

    static LayerLogo* create();
    static engine::Scene* createScene();
    ~LayerLogo() override;

    bool init() override;
    const char* getTypeName() const override { return "LayerLogo"; }
    void update(float dt) override;

    int frameCounter() const { return frames_; }
    engine::ui::LoadingBar* loadingBar() const { return loadingBar_; }

    // One preparation step per call (sounds and quests; sprite sheets; the next scene); the
    // prepared scene, or null before the last step.
    static engine::Scene* loadMainScene();
    // Forgets the loading sequence's progress (a test that launches twice in one process), and
    // gives decoding its usual time per frame again.
    static void resetSequence();
    // Decoding time per loading frame: a smaller one stands for a slower device.
    static void setPreloadBudgetMs(double ms);

    // The loading bar's percentage after `framesDone` updates.
    static float progressPercent(int framesDone) { return (framesDone + 1) * 100.0f / kFrames; }
    // The language type for a device language code: Chinese 1, Japanese 3, anything else 2.
    static int languageTypeFor(const std::string& languageCode);

private:
    void requestSignIn();

    int frames_ = 0;
    engine::ui::LoadingBar* loadingBar_ = nullptr;
};
