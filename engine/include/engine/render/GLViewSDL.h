#pragma once
// A view in an SDL2 window with a GL ES 2 context. The frame keeps the shape the window was
// created with: it is the largest rectangle of that shape inside the window's drawable, centred,
// with the clear colour as bars beside or above it. The left mouse button acts as the finger.
// Everything else SDL reports goes to the event hook (keys, for instance).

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
    // frameAspect (width / height) is the frame's shape; 0 takes the window's.
    static GLViewSDL* create(const std::string& title, int windowWidth, int windowHeight, bool resizable = true,
                             float frameAspect = 0.0f);
    ~GLViewSDL() override;

    bool isOpenGLReady() override { return context_ != nullptr && renderer_->isReady(); }
    // Presents the frame; with vsync it waits for the display.
    void swapBuffers() override;
    // Whether the driver accepted a swap interval of one (swaps may still not wait: a
    // software driver without a display's refresh accepts it and returns at once).
    bool hasVsync() const { return vsync_; }
    // Drains SDL's queue: quit, resizes, mouse as touch; each event also goes to the hook first,
    // which may return true to consume it.
    void pollEvents() override;
    bool windowShouldClose() override { return shouldClose_; }
    void end() override;

    using EventHook = std::function<bool(const SDL_Event& event)>;
    void setEventHook(EventHook hook) { hook_ = std::move(hook); }

    const std::shared_ptr<GLRenderer>& getRenderer() const { return renderer_; }
    // A point of the window (SDL's window coordinates) in frame pixels, as handleTouch* take them.
    Vec2 windowToFrame(int x, int y) const;
    // The frame's pixels (not the bars): RGBA rows, top row first.
    std::vector<uint8_t> readPixels();
    bool saveScreenshot(const std::string& pngPath);

private:
    GLViewSDL(const std::string& title, int width, int height);
    void updateFrameFromWindow();

    void* window_ = nullptr;   // SDL_Window
    void* context_ = nullptr;  // SDL_GLContext
    std::shared_ptr<GLRenderer> renderer_;
    unsigned int contextId_ = 0;
    EventHook hook_;
    float aspect_ = 1.0f;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    bool vsync_ = false;
    bool shouldClose_ = false;
    bool mouseDown_ = false;
};

}  // namespace engine
