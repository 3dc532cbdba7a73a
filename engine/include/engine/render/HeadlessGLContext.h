#pragma once
// A GL ES 2 context with no window: EGL on Mesa's surfaceless platform, drawing into a
// framebuffer object with colour and depth+stencil. No display server is needed.

#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class HeadlessGLContext {
public:
    HeadlessGLContext() = default;
    ~HeadlessGLContext();
    HeadlessGLContext(const HeadlessGLContext&) = delete;
    HeadlessGLContext& operator=(const HeadlessGLContext&) = delete;

    // Creates the context and a framebuffer of the given size and makes it current; false (with
    // a log line) when EGL or the driver is not usable.
    bool create(int width, int height);
    // Replaces the framebuffer by one of another size.
    bool resize(int width, int height);
    // `whileCurrent` runs with this context current just before it goes (to free GL objects);
    // whatever context was current before stays current after.
    void destroy(const std::function<void()>& whileCurrent = {});
    bool isValid() const { return context_ != nullptr; }
    bool makeCurrent();

    int width() const { return width_; }
    int height() const { return height_; }

    // RGBA rows, top row first.
    std::vector<uint8_t> readPixels() const;

private:
    bool createFramebuffer(int width, int height);
    void destroyFramebuffer();

    void* display_ = nullptr;
    void* context_ = nullptr;
    unsigned int framebuffer_ = 0;
    unsigned int colorBuffer_ = 0;
    unsigned int depthStencilBuffer_ = 0;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
