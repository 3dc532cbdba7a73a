#pragma once
// The home screen: the best score and the splice level reached, and a button for each mode.

#include "screens/LayerBase.h"

namespace engine {
class Scene;
enum class KeyCode : int;
}  // namespace engine

class LayerHome : public LayerBase {
public:
    static LayerHome* create();
    static engine::Scene* createScene();

    bool init() override;
    const char* getTypeName() const override { return "LayerHome"; }
    virtual void onKeyReleased(engine::KeyCode key, engine::Event* event);
    void menuCloseCallback(engine::Ref* sender, TouchType type) override;
};
