#pragma once
// The one application object of the game: screen and file set-up, the game state, the
// resource class and board size, the launch count and the first scene; saving on the way to
// the background and resuming on the way back.

#include "engine/Application.h"

namespace engine {
class Node;
}

class GameApp : public engine::Application {
public:
    GameApp() = default;
    ~GameApp() override;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The frame aspect (width / height) above which the whole design height is kept.
    static constexpr float kFixedHeightAspect = 0.6f;
    static constexpr float kDesignWidth = 720.0f;
    static constexpr float kDesignHeight = 1280.0f;
};
