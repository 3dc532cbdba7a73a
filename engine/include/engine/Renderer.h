#pragma once
// What the director draws each frame through. The GL ES renderer implements it; NullRenderer
// draws nothing and serves logic tests.

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;
    // Draw calls issued in the last complete frame.
    virtual int drawCallCount() const = 0;
};

class NullRenderer : public Renderer {
public:
    void beginFrame() override {}
    void endFrame() override {}
    int drawCallCount() const override { return 0; }
};

}  // namespace engine
