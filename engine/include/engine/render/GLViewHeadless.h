#pragma once
// A view with no window: a GL ES 2 context from EGL on Mesa's surfaceless platform, drawing into
// an offscreen framebuffer of the frame size. Tests and the headless desktop mode draw through
// it and read the frame back (pixels, PNG screenshots).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/GLView.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/HeadlessGLContext.h"

namespace engine {

class GLViewHeadless : public GLView {
public:
    // nullptr (with a log line) when no GL context can be had.
    static GLViewHeadless* create(const std::string& viewName, int width = 720, int height = 1280);
    // Creates a view and makes it the director's view and renderer.
    static GLViewHeadless* install(int width = 720, int height = 1280);
    ~GLViewHeadless() override;

    // Also resizes the framebuffer.
    void setFrameSize(float width, float height) override;
    bool isOpenGLReady() override { return context_.isValid() && renderer_->isReady(); }
    // Nothing to show: waits until the frame is drawn, so a software rasteriser does not queue
    // frames behind the game (memory, and each frame's time counted in its own frame).
    void swapBuffers() override;
    void end() override;

    const std::shared_ptr<GLRenderer>& getRenderer() const { return renderer_; }
    // The last frame: RGBA rows, top row first, frame-size pixels.
    std::vector<uint8_t> readPixels();
    bool saveScreenshot(const std::string& pngPath);

private:
    GLViewHeadless(const std::string& viewName, int width, int height);
    HeadlessGLContext context_;
    std::shared_ptr<GLRenderer> renderer_;
    unsigned int contextId_ = 0;
};

}  // namespace engine
