/*
 * Fits a design-sized coordinate space into a window frame and forwards touches in design
 * coordinates to the event dispatcher. updateDesignResolution() derives the design size and both
 * scales from the frame size, the requested size and the policy. The viewport and the conversions
 * in both directions build on these values, so a change to any of the inputs has to run it again.
 */
#include "engine/GLView.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/EventDispatcher.h"

namespace engine {
namespace {
GLView::Factory& factory() {
    // Built on first use, so other files can install a factory even while static objects are being
    // set up.
    static GLView::Factory f;
    return f;
}
GLContextAttrs& contextAttrs() {
    static GLContextAttrs attrs;
    return attrs;
}
}  // namespace

GLView* GLView::create(const std::string& viewName) {
    // The view is autoreleased below, so a factory has to hand over a new reference of its own. A
    // null result is passed on to the caller.
    GLView* view = factory() ? factory()(viewName) : new GLView(viewName);
    if (view) view->autorelease();
    return view;
}

void GLView::setFactory(Factory f) {
    factory() = std::move(f);
}
void GLView::setGLContextAttrs(const GLContextAttrs& attrs) {
    contextAttrs() = attrs;
}
GLContextAttrs GLView::getGLContextAttrs() {
    return contextAttrs();
}

GLView::GLView(const std::string& viewName, const Size& frameSize)
    : _viewName(viewName), _frameSize(frameSize) {
    _designSize = frameSize;
}

void GLView::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.0f || height <= 0.0f) return;
    // Kept apart from _designSize, which some policies change: after a resize the calculation
    // starts from the request again, not from the last result.
    _requestedDesignSize = Size(width, height);
    _policy = policy;
    _hasDesign = true;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    // Without a requested design, or with an empty frame, one design unit is one pixel. This also
    // keeps the scales from becoming zero, as the conversions divide by them.
    if (!_hasDesign || _frameSize.width <= 0.0f || _frameSize.height <= 0.0f) {
        _designSize = _frameSize;
        _scaleX = _scaleY = 1.0f;
        return;
    }
    _designSize = _requestedDesignSize;
    _scaleX = _frameSize.width / _designSize.width;
    _scaleY = _frameSize.height / _designSize.height;
    // Take a frame of 2000x1000 and a design of 800x500, so the scales start at 2.5 and 2.
    // FIXED_HEIGHT uses 2 and widens the design to 1000x500. FIXED_WIDTH uses 2.5 and shortens it
    // to 800x400. SHOW_ALL uses 2 and leaves bars at the sides. NO_BORDER uses 2.5 and cuts off
    // top and bottom. EXACT_FIT keeps both scales and stretches the picture.
    switch (_policy) {
        case ResolutionPolicy::FIXED_HEIGHT:
            _scaleX = _scaleY;
            _designSize.width = _frameSize.width / _scaleX;
            break;
        case ResolutionPolicy::FIXED_WIDTH:
            _scaleY = _scaleX;
            _designSize.height = _frameSize.height / _scaleY;
            break;
        case ResolutionPolicy::SHOW_ALL:
            _scaleX = _scaleY = std::min(_scaleX, _scaleY);
            break;
        case ResolutionPolicy::NO_BORDER:
            _scaleX = _scaleY = std::max(_scaleX, _scaleY);
            break;
        case ResolutionPolicy::EXACT_FIT:
            break;
    }
}

Size GLView::getVisibleSize() const {
    if (_policy == ResolutionPolicy::NO_BORDER && _hasDesign)
        return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
    return _designSize;
}

Vec2 GLView::getVisibleOrigin() const {
    if (_policy == ResolutionPolicy::NO_BORDER && _hasDesign) {
        Size v = getVisibleSize();
        // In that NO_BORDER case 800x400 of the 800x500 design is visible, so the origin is (0,
        // 50).
        return Vec2((_designSize.width - v.width) / 2, (_designSize.height - v.height) / 2);
    }
    return Vec2::ZERO;
}

// Centres the scaled design in the frame. For NO_BORDER the origin can be negative: 1250 pixels of
// height in a frame of 1000 start at -125.
Rect GLView::frameViewport() const {
    float w = _designSize.width * _scaleX, h = _designSize.height * _scaleY;
    return Rect((_frameSize.width - w) / 2, (_frameSize.height - h) / 2, w, h);
}

Rect GLView::getViewportRect() const {
    Rect vp = frameViewport();
    // Only the drawing viewport is moved by the frame origin. The conversions leave it out, so
    // their screen points count from the corner of the frame itself.
    vp.origin += _frameOrigin;
    return vp;
}

Vec2 GLView::convertScreenToDesign(const Vec2& screenPixels) const {
    Rect vp = frameViewport();
    // screens count y from the top, the design from the bottom
    float yUp = _frameSize.height - screenPixels.y;
    // With SHOW_ALL in a 2000x1000 frame and bars 200 wide, pixel (200, 1000) is design point (0,
    // 0). A touch on a bar falls outside the design: x = 0 gives -100.
    return Vec2((screenPixels.x - vp.origin.x) / _scaleX, (yUp - vp.origin.y) / _scaleY);
}

// Undoes convertScreenToDesign(), apart from rounding.
Vec2 GLView::convertDesignToScreen(const Vec2& designPoint) const {
    Rect vp = frameViewport();
    float x = designPoint.x * _scaleX + vp.origin.x;
    float yUp = designPoint.y * _scaleY + vp.origin.y;
    return Vec2(x, _frameSize.height - yUp);
}

// `x` and `y` are pixels from the top left of the frame. The id must stay the same until the
// finger ends or is cancelled, as the dispatcher finds the touch by it.
void GLView::handleTouchBegin(int id, float x, float y) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(EventTouch::EventCode::BEGAN, id,
                                                                 convertScreenToDesign(Vec2(x, y)));
}
void GLView::handleTouchMove(int id, float x, float y) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(EventTouch::EventCode::MOVED, id,
                                                                 convertScreenToDesign(Vec2(x, y)));
}
void GLView::handleTouchEnd(int id, float x, float y) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(EventTouch::EventCode::ENDED, id,
                                                                 convertScreenToDesign(Vec2(x, y)));
}
void GLView::handleTouchCancel(int id, float x, float y) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(EventTouch::EventCode::CANCELLED, id,
                                                                 convertScreenToDesign(Vec2(x, y)));
}

}  // namespace engine
