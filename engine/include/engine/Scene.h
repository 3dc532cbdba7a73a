#pragma once
// The root of what the director runs. Sized to the design resolution as adjusted by the view.

#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    const char* getTypeName() const override { return "Scene"; }
};

}  // namespace engine
