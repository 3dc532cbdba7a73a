#pragma once
// PLACEHOLDER for the loading screen: an empty layer in a scene, so that the launch has a first
// scene to start. The screens work replaces this file with the real loading screen.

#include "engine/Layer.h"

namespace engine {
class Scene;
}

class LayerLogo : public engine::Layer {
public:
    static LayerLogo* create();
    static engine::Scene* createScene();
    bool init() override;
};
