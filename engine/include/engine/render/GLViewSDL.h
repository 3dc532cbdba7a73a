#pragma once
// A view in an SDL2 window with a GL ES 2 context. The frame size is the window's drawable size
// in pixels; a resize re-applies the design resolution policy. The left mouse button acts as
// the finger. Everything else SDL reports goes to the event hook (keys, for instance).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GLView.h"
#include "engine/render/GLRenderer.h"

union SDL_Event;

namespace engine {

class GLViewSDL : public GLView {
public:
    // nullptr (with a log line) when no window or context can be had.
    static GLViewSDL* create(const std::string& title, int windowWidth, int windowHeight, bool resizable = true);
    ~GLViewSDL() override;

    bool isOpenGLReady() override { return context_ != nullptr && renderer_->isReady(); }
    void swapBuffers() override;
    // Drains SDL's queue: quit, resizes, mouse as touch; each event also goes to the hook first,
    // which may return true to consume it.
    void pollEvents() override;
    bool windowShouldClose() override { return shouldClose_; }
    void end() override;

    using EventHook = std::function<bool(const SDL_Event& event)>;
    void setEventHook(EventHook hook) { hook_ = std::move(hook); }

    const std::shared_ptr<GLRenderer>& getRenderer() const { return renderer_; }
    std::vector<uint8_t> readPixels();
    bool saveScreenshot(const std::string& pngPath);

private:
    GLViewSDL(const std::string& title, int width, int height);
    void updateFrameFromWindow();
    void mouseToPixels(int x, int y, float& px, float& py) const;

    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    std::shared_ptr<GLRenderer> renderer_;
    unsigned int contextId_ = 0;
    EventHook hook_;
    bool shouldClose_ = false;
    bool mouseDown_ = false;
};

}  // namespace engine
