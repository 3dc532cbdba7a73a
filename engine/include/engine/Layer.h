#pragma once
// A full-screen container: sized to the window, anchored at the bottom-left.

#include "engine/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    const char* getTypeName() const override { return "Layer"; }
};

}  // namespace engine
