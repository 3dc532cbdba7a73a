/*
 * Shows the engine in an SDL window with an OpenGL ES 2 context and turns the left mouse button
 * into touch 0. create() opens the window, the context and the renderer. After that,
 * updateFrameFromWindow() fits a frame of fixed shape into the drawable area whenever the window
 * changes size. Drawing, mouse conversion and pixel reading all rely on that frame's origin and
 * size. pollEvents() moves input and close requests into the view, and end() releases everything
 * while the context still exists.
 */
#include "engine/render/GLViewSDL.h"

#include <SDL2/SDL.h>

#include <cmath>

#include "engine/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "render/GLInclude.h"

namespace engine {

GLViewSDL::GLViewSDL(const std::string& title, int width, int height)
    : GLView(title, Size(static_cast<float>(width), static_cast<float>(height))),
      renderer_(std::make_shared<GLRenderer>()) {}

GLViewSDL* GLViewSDL::create(const std::string& title, int windowWidth, int windowHeight, bool resizable,
                             float frameAspect) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("window: SDL video unavailable: %s", SDL_GetError());
        return nullptr;
    }
    // The GL driver stays loaded for the whole process: SDL would unload it with the last window,
    // so a window opened again would load it anew, and the driver's own allocations would be
    // left unreachable (reported as leaks) once its code is gone.
    static const bool driverPinned = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)driverPinned;
    const GLContextAttrs attrs = GLView::getGLContextAttrs();
    // SDL reads these attributes when it creates the window and the context, so they must all be
    // set before SDL_CreateWindow().
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    // A stencil buffer is requested even when the attributes ask for none: 0 bits becomes 8.
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits > 0 ? attrs.stencilBits : 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          windowWidth, windowHeight, flags);
    if (!window) {
        log("window: cannot create: %s", SDL_GetError());
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        log("window: no GL ES 2 context: %s", SDL_GetError());
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_GL_MakeCurrent(window, context);
    auto* view = new GLViewSDL(title, windowWidth, windowHeight);
    // SDL_GL_SetSwapInterval() returns 0 on success, so vsync_ records whether the driver accepted
    // the setting, not merely that it was asked for.
    view->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
    // With no explicit aspect the window's starting shape is kept: 1280 by 720 gives about 1.78. A
    // height of 0 counts as 1 to avoid dividing by zero.
    view->aspect_ = frameAspect > 0.0f ? frameAspect
                                       : static_cast<float>(windowWidth) / static_cast<float>(windowHeight > 0 ? windowHeight : 1);
    // The view takes over window and context before initGL() is tried, so that on failure deleting
    // the view also destroys them.
    view->window_ = window;
    view->context_ = context;
    if (!view->renderer_->initGL()) {
        log("window: shaders rejected by the driver");
        delete view;
        return nullptr;
    }
    view->contextId_ = Texture2D::onContextCreated();
    // This needs window_ and aspect_ to be set already. It replaces the size passed to the
    // constructor, which was in window points, with one in drawable pixels.
    view->updateFrameFromWindow();
    view->autorelease();
    return view;
}

GLViewSDL::~GLViewSDL() { end(); }

// Can be called more than once: each handle is cleared after it is released, so the destructor
// finds nothing left to do after an explicit end().
void GLViewSDL::end() {
    if (context_) {
        // Another view's context may be the current one; it stays current afterwards.
        SDL_Window* previousWindow = SDL_GL_GetCurrentWindow();
        SDL_GLContext previous = SDL_GL_GetCurrentContext();
        // The renderer's GL objects belong to this context, so it must be current while they are
        // deleted. Both releaseGL() and onContextLost() come before SDL_GL_DeleteContext() for
        // that reason.
        SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), static_cast<SDL_GLContext>(context_));
        renderer_->releaseGL();
        Texture2D::onContextLost(contextId_);
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        // When this view's own context was the current one, there is nothing to restore, and
        // making it current again would use a deleted context.
        if (previous && previous != context_) SDL_GL_MakeCurrent(previousWindow, previous);
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
        window_ = nullptr;
    }
    shouldClose_ = true;
}

// Works in drawable pixels, which outnumber window points on high-density screens. A minimised
// window keeps its last frame, so no zero size reaches the layout.
void GLViewSDL::updateFrameFromWindow() {
    if (!window_) return;
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    if (w <= 0 || h <= 0) return;  // minimised
    drawableWidth_ = w;
    drawableHeight_ = h;
    // the largest frame of the created shape that fits, centred on whole pixels
    float fw = static_cast<float>(w), fh = fw / aspect_;
    // The full width is tried first, and the full height if that turns out too tall. With an
    // aspect of 2, a 1000 by 1000 drawable gives a 1000 by 500 frame at (0, 250). A 1000 by 400
    // one would need a height of 500, so the frame becomes 800 by 400 at (100, 0).
    if (fh > static_cast<float>(h)) {
        fh = static_cast<float>(h);
        fw = fh * aspect_;
    }
    setFrameOrigin(Vec2(std::floor((static_cast<float>(w) - fw) / 2), std::floor((static_cast<float>(h) - fh) / 2)));
    if (fw != getFrameSize().width || fh != getFrameSize().height) setFrameSize(fw, fh);
}

// Converts a mouse position in window points to frame pixels, with y counted down from the frame's
// top edge. Take an 800 by 600 window with a 1600 by 1200 drawable and a 1600 by 800 frame at (0,
// 200). Point (400, 300) scales to (800, 600), top is 1200 - 200 - 800 = 200, and the result is
// (800, 400). Points in the bars outside the frame give values below zero or beyond its size.
Vec2 GLViewSDL::windowToFrame(int x, int y) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &ww, &wh);
    const float px = static_cast<float>(x) * static_cast<float>(drawableWidth_) / static_cast<float>(ww > 0 ? ww : 1);
    const float py = static_cast<float>(y) * static_cast<float>(drawableHeight_) / static_cast<float>(wh > 0 ? wh : 1);
    // the frame's origin is its lower-left corner; window points count y from the top
    const float top = static_cast<float>(drawableHeight_) - getFrameOrigin().y - getFrameSize().height;
    return Vec2(px - getFrameOrigin().x, py - top);
}

void GLViewSDL::swapBuffers() {
    if (window_) SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
}

// Drains the whole SDL queue on each call. mouseDown_ keeps touches paired: a begin is sent only
// when no touch is open, and moves, ends and cancels only while one is.
void GLViewSDL::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The hook sees each event first. When it returns true the event is consumed, and not even
        // a quit or resize is handled below.
        if (hook_ && hook_(e)) continue;
        Vec2 at;
        switch (e.type) {
            case SDL_QUIT:
                shouldClose_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                    updateFrameFromWindow();
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && mouseDown_) {
                    // the button may come up elsewhere: the finger is lifted off, not released
                    mouseDown_ = false;
                    handleTouchCancel(0, 0, 0);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !mouseDown_) {
                    mouseDown_ = true;
                    at = windowToFrame(e.button.x, e.button.y);
                    handleTouchBegin(0, at.x, at.y);
                }
                break;
            case SDL_MOUSEMOTION:
                if (mouseDown_) {
                    at = windowToFrame(e.motion.x, e.motion.y);
                    handleTouchMove(0, at.x, at.y);
                }
                break;
            case SDL_MOUSEBUTTONUP:
                // After a cancel on lost focus mouseDown_ is already false, so a late button
                // release sends no second ending for the same touch.
                if (e.button.button == SDL_BUTTON_LEFT && mouseDown_) {
                    mouseDown_ = false;
                    at = windowToFrame(e.button.x, e.button.y);
                    handleTouchEnd(0, at.x, at.y);
                }
                break;
            default:
                break;
        }
    }
}

// Returns the frame without its surrounding bars, as RGBA with the top row first. It reads from
// the current context, so this view's context must be current, and the read belongs before
// swapBuffers(), since a swap leaves the back buffer's contents undefined.
std::vector<uint8_t> GLViewSDL::readPixels() {
    std::vector<uint8_t> pixels;
    if (!context_) return pixels;
    const int w = static_cast<int>(getFrameSize().width), h = static_cast<int>(getFrameSize().height);
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> raw(row * static_cast<size_t>(h));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(static_cast<int>(getFrameOrigin().x), static_cast<int>(getFrameOrigin().y), w, h, GL_RGBA,
                 GL_UNSIGNED_BYTE, raw.data());
    pixels.resize(raw.size());
    // GL delivers the bottom row first, so the rows are reversed: with h = 3, output row 0 comes
    // from raw row 2.
    for (int y = 0; y < h; ++y) {
        std::copy_n(&raw[static_cast<size_t>(h - 1 - y) * row], row, &pixels[static_cast<size_t>(y) * row]);
    }
    return pixels;
}

bool GLViewSDL::saveScreenshot(const std::string& pngPath) {
    std::vector<uint8_t> pixels = readPixels();
    return !pixels.empty() && writePng(pngPath, static_cast<int>(getFrameSize().width),
                                       static_cast<int>(getFrameSize().height), pixels);
}

}  // namespace engine
