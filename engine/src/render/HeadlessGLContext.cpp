/*
 * Provides an OpenGL ES 2 context that needs no window or display server, using EGL's surfaceless
 * platform. With no surface to draw on, create() makes the context current and then builds a
 * framebuffer object with colour, depth and stencil storage to take its place. resize() replaces
 * only that framebuffer, while destroy() removes both and gives back whichever context was current
 * before. readPixels() copies the colour buffer out, top row first.
 */
#include "engine/render/HeadlessGLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstring>

#include "render/GLInclude.h"
#include "engine/Log.h"

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

namespace engine {

namespace {

void logLine(const char* what) { log("headless GL: %s (EGL error 0x%x)", what, eglGetError()); }

}  // namespace

HeadlessGLContext::~HeadlessGLContext() { destroy(); }

bool HeadlessGLContext::create(int width, int height) {
    // Dropping an earlier context first lets create() be called again on the same object.
    destroy();
    // This is an extension entry point, so it is looked up at run time, and a missing one is
    // reported as a failure.
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (!getPlatformDisplay) {
        logLine("eglGetPlatformDisplayEXT missing");
        return false;
    }
    EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    if (display == EGL_NO_DISPLAY) {
        logLine("no surfaceless display");
        return false;
    }
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) {
        logLine("eglInitialize failed");
        return false;
    }
    // Stored before the context is made because makeCurrent() and destroy() both take the display
    // from this field.
    display_ = display;
    // The surface type is set to 0 explicitly. Left out, it would default to window support, which
    // a surfaceless display need not offer.
    const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT, EGL_SURFACE_TYPE, 0,
                                    EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Finding no matching config is not yet fatal: a null config is passed on, and
    // eglCreateContext() decides whether it can work without one.
    if (!eglChooseConfig(display, configAttribs, &config, 1, &count) || count < 1) config = nullptr;
    // The bound API determines what kind of context eglCreateContext() makes, so this has to come
    // before it.
    eglBindAPI(EGL_OPENGL_ES_API);
    const EGLint contextAttribs[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
    if (context == EGL_NO_CONTEXT) {
        logLine("eglCreateContext failed");
        destroy();
        return false;
    }
    context_ = context;
    // GL calls act on the current context, so this must succeed before createFramebuffer()
    // generates anything.
    if (!makeCurrent()) {
        logLine("eglMakeCurrent failed");
        destroy();
        return false;
    }
    if (!createFramebuffer(width, height)) {
        destroy();
        return false;
    }
    return true;
}

bool HeadlessGLContext::makeCurrent() {
    if (!context_) return false;
    return eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                          static_cast<EGLContext>(context_)) == EGL_TRUE;
}

// Needs the context to be current, and leaves the new framebuffer bound. The size fields are set
// only at the end, so a width_ above 0 means a complete framebuffer exists. Sizes of zero or less
// are refused before any GL object is made.
bool HeadlessGLContext::createFramebuffer(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glGenRenderbuffers(1, &colorBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8_OES, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
    // One packed buffer holds 24 bits of depth and 8 of stencil, and is therefore attached at both
    // points below.
    glGenRenderbuffers(1, &depthStencilBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencilBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthStencilBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencilBuffer_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log("headless GL: framebuffer incomplete");
        destroyFramebuffer();
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

// Also copes with a half-built or absent framebuffer: names of 0 are skipped, and resetting them
// afterwards makes a second call harmless.
void HeadlessGLContext::destroyFramebuffer() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colorBuffer_) glDeleteRenderbuffers(1, &colorBuffer_);
    if (depthStencilBuffer_) glDeleteRenderbuffers(1, &depthStencilBuffer_);
    framebuffer_ = colorBuffer_ = depthStencilBuffer_ = 0;
    width_ = height_ = 0;
}

// The old framebuffer goes before the new one is built. If that fails, the context remains but the
// size is 0 by 0, and readPixels() returns nothing.
bool HeadlessGLContext::resize(int width, int height) {
    if (!makeCurrent()) return false;
    destroyFramebuffer();
    return createFramebuffer(width, height);
}

// whileCurrent is the owner's chance to delete its own GL objects, and it is called before the
// framebuffer and the context go. With no context it is not called at all.
void HeadlessGLContext::destroy(const std::function<void()>& whileCurrent) {
    if (context_) {
        // Another context may be the current one (a newer view); it stays current afterwards.
        EGLContext previous = eglGetCurrentContext();
        EGLDisplay previousDisplay = eglGetCurrentDisplay();
        EGLSurface previousDraw = eglGetCurrentSurface(EGL_DRAW);
        EGLSurface previousRead = eglGetCurrentSurface(EGL_READ);
        makeCurrent();
        if (whileCurrent) whileCurrent();
        destroyFramebuffer();
        EGLDisplay display = static_cast<EGLDisplay>(display_);
        // The context is released before it is destroyed, because EGL puts off destroying a
        // context that is still current.
        eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display, static_cast<EGLContext>(context_));
        // Restores another context together with its own display and surfaces. If the previous one
        // was this context, it has just been destroyed and must not come back.
        if (previous != EGL_NO_CONTEXT && previous != context_) {
            eglMakeCurrent(previousDisplay, previousDraw, previousRead, previous);
        }
        context_ = nullptr;
    }
    // The display stays initialised: EGL displays are shared per process, and terminating it
    // would pull the rug from under any other context.
    display_ = nullptr;
}

std::vector<uint8_t> HeadlessGLContext::readPixels() const {
    std::vector<uint8_t> pixels;
    if (!context_ || width_ <= 0) return pixels;
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> raw(row * static_cast<size_t>(height_));
    // Drawing code may have left another framebuffer bound, so the context's own one is bound
    // again before reading.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    pixels.resize(raw.size());
    // GL's first row is the bottom one. With a height of 3, output rows 0, 1 and 2 come from raw
    // rows 2, 1 and 0.
    for (int y = 0; y < height_; ++y) {
        std::memcpy(&pixels[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(height_ - 1 - y) * row], row);
    }
    return pixels;
}

}  // namespace engine
