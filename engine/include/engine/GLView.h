#pragma once
// The drawing surface: its frame size in pixels, and how the design resolution maps onto it.
// This base class is a surface with no window (headless); the render and host code subclass it
// for real contexts. Touches arrive in screen pixels (y down) and leave in design points (y up).

#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Ref.h"

namespace engine {

enum class ResolutionPolicy {
    // The whole design height is shown; the visible width follows the frame's aspect.
    FIXED_HEIGHT,
    // The whole design width is shown; the visible height follows the frame's aspect.
    FIXED_WIDTH,
    // Stretched to the frame.
    EXACT_FIT,
    // Everything shown, letterboxed.
    SHOW_ALL,
    // The frame filled, the design cropped.
    NO_BORDER,
};

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 8;
};

class GLView : public Ref {
public:
    // Made by the installed factory (the host's window), or a headless view of 720 x 1280.
    static GLView* create(const std::string& viewName);
    using Factory = std::function<GLView*(const std::string& viewName)>;
    static void setFactory(Factory factory);
    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    explicit GLView(const std::string& viewName = "", const Size& frameSize = Size(720, 1280));

    const std::string& getViewName() const { return _viewName; }
    virtual void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return _frameSize; }
    // Where the frame's lower-left corner lies on the drawing surface, in pixels: a window
    // larger than the frame's shape shows it centred, with bars around it.
    const Vec2& getFrameOrigin() const { return _frameOrigin; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The design size as the policy adjusted it (the director's window size).
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Where the design area lies on the drawing surface, in pixels (bottom-left origin).
    Rect getViewportRect() const;

    // Screen pixels are measured from the frame's top-left corner, y down.
    Vec2 convertScreenToDesign(const Vec2& screenPixels) const;
    Vec2 convertDesignToScreen(const Vec2& designPoint) const;

    // Touch input from the host, in screen pixels; forwarded to the director's dispatcher.
    void handleTouchBegin(int id, float x, float y);
    void handleTouchMove(int id, float x, float y);
    void handleTouchEnd(int id, float x, float y);
    void handleTouchCancel(int id, float x, float y);

    virtual bool isOpenGLReady() { return true; }
    virtual void swapBuffers() {}
    virtual void pollEvents() {}
    virtual bool windowShouldClose() { return false; }
    virtual void end() {}

protected:
    void setFrameOrigin(const Vec2& origin) { _frameOrigin = origin; }

private:
    void updateDesignResolution();
    // The design area on the frame (without the frame's origin).
    Rect frameViewport() const;

    std::string _viewName;
    Size _frameSize;
    Vec2 _frameOrigin;
    Size _requestedDesignSize;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::FIXED_WIDTH;
    bool _hasDesign = false;
    float _scaleX = 1.0f, _scaleY = 1.0f;
};

}  // namespace engine
