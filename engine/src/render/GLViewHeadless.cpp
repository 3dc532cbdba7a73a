/*
 * Renders without a window: drawing goes into the framebuffer of a HeadlessGLContext and comes
 * back as pixels or a PNG. create() sets up the context first and the renderer's GL objects
 * second, and install() hands both view and renderer to the Director. end() takes them down in the
 * opposite order, and the destructor calls it too.
 */
#include "engine/render/GLViewHeadless.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "render/GLInclude.h"

namespace engine {

GLViewHeadless::GLViewHeadless(const std::string& viewName, int width, int height)
    : GLView(viewName, Size(static_cast<float>(width), static_cast<float>(height))),
      renderer_(std::make_shared<GLRenderer>()) {}

GLViewHeadless* GLViewHeadless::create(const std::string& viewName, int width, int height) {
    auto* view = new GLViewHeadless(viewName, width, height);
    // The order matters: initGL() needs the context that create() has just made current. If the
    // context fails, || skips initGL(), and deleting the view cleans up through end().
    if (!view->context_.create(width, height) || !view->renderer_->initGL()) {
        log("headless view: no GL context (%dx%d)", width, height);
        delete view;
        return nullptr;
    }
    view->contextId_ = Texture2D::onContextCreated();
    view->autorelease();
    return view;
}

GLViewHeadless* GLViewHeadless::install(int width, int height) {
    GLViewHeadless* view = create("headless", width, height);
    if (!view) return nullptr;
    Director::getInstance()->setOpenGLView(view);
    Director::getInstance()->setRenderer(view->getRenderer());
    return view;
}

GLViewHeadless::~GLViewHeadless() { end(); }

void GLViewHeadless::end() {
    if (!context_.isValid()) return;
    // releaseGL() runs as a callback because GL objects can only be deleted while their context is
    // current, and destroy() arranges that.
    context_.destroy([this] { renderer_->releaseGL(); });
    Texture2D::onContextLost(contextId_);
}

void GLViewHeadless::swapBuffers() {
    // There is no surface to swap, so the end of a frame just waits for the GPU to finish the
    // commands issued so far.
    if (context_.isValid()) glFinish();
}

void GLViewHeadless::setFrameSize(float width, float height) {
    GLView::setFrameSize(width, height);
    // Sizes are compared as whole pixels, so going from 640.0 to 640.5 keeps the present
    // framebuffer, as both truncate to 640.
    if (context_.isValid() &&
        (context_.width() != static_cast<int>(width) || context_.height() != static_cast<int>(height))) {
        if (!context_.resize(static_cast<int>(width), static_cast<int>(height))) {
            log("headless view: cannot resize to %dx%d", static_cast<int>(width), static_cast<int>(height));
        }
    }
}

std::vector<uint8_t> GLViewHeadless::readPixels() {
    if (!context_.isValid()) return {};
    context_.makeCurrent();
    return context_.readPixels();
}

bool GLViewHeadless::saveScreenshot(const std::string& pngPath) {
    std::vector<uint8_t> pixels = readPixels();
    if (pixels.empty()) return false;
    if (!writePng(pngPath, context_.width(), context_.height(), pixels)) {
        log("screenshot: cannot write %s", pngPath.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
