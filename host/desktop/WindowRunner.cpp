#include "WindowRunner.h"

#include <SDL.h>

#include <algorithm>

#include "FramePacer.h"
#include "Overlay.h"
#include "Runner.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/KeyCode.h"
#include "engine/Log.h"
#include "engine/render/GLViewSDL.h"

namespace desktop {

namespace {
// The window starts with the frame's shape, as large as fits on the screen.
void initialWindowSize(int frameW, int frameH, int* w, int* h) {
    SDL_Rect usable{0, 0, 1280, 800};
    if (SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GetDisplayUsableBounds(0, &usable);
    double scale = std::min(usable.w * 0.9 / frameW, usable.h * 0.9 / frameH);
    scale = std::min(scale, 1.0);
    *w = std::max(180, static_cast<int>(frameW * scale));
    *h = std::max(320, static_cast<int>(frameH * scale));
}
}  // namespace

int runWindow(const Options& options) {
    Session session;
    std::string error;
    if (!prepareSession(options, &session, &error)) {
        engine::log("polyblock: %s", error.c_str());
        return 2;
    }
    int w = 0, h = 0;
    initialWindowSize(session.frameWidth, session.frameHeight, &w, &h);
    engine::GLViewSDL* view = engine::GLViewSDL::create(
        "polyblock", w, h, true, static_cast<float>(session.frameWidth) / static_cast<float>(session.frameHeight));
    if (!view) {
        engine::log("polyblock: cannot open a window (try --headless)");
        return 3;
    }
    engine::Director* director = engine::Director::getInstance();
    director->setOpenGLView(view);
    director->setRenderer(view->getRenderer());

    Overlay overlay;
    director->setNotificationNode(overlay.root());
    session.host->onToast = [&overlay](const std::string& text) { overlay.showToast(text); };
    auto host = session.host;
    session.host->onVideoRequested = [&overlay, host, director](int id) {
        // the video covers the game: a finger that was down on it is lifted
        director->getEventDispatcher()->cancelAllTouches();
        overlay.showVideo(id, [host](int videoId, bool watched) { host->finishVideo(videoId, watched); });
    };

    bool minimized = false;
    view->setEventHook([&](const SDL_Event& e) {
        auto* app = engine::Application::getInstance();
        switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_BACKSPACE || e.key.keysym.sym == SDLK_AC_BACK) {
                if (e.type == SDL_KEYDOWN && e.key.repeat) return true;
                if (overlay.isVideoShowing()) {
                    // back closes the video, as on a phone
                    if (e.type == SDL_KEYUP) overlay.closeVideo();
                    return true;
                }
                director->getEventDispatcher()->dispatchKey(engine::KeyCode::KEY_BACK, e.type == SDL_KEYDOWN);
                return true;
            }
            return false;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            if (!overlay.isVideoShowing()) return false;
            if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
                overlay.click(view->convertScreenToDesign(view->windowToFrame(e.button.x, e.button.y)));
            }
            return true;  // the video covers the game
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimized && app) {
                minimized = true;
                director->getEventDispatcher()->cancelAllTouches();
                app->applicationDidEnterBackground();
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && minimized && app) {
                minimized = false;
                app->applicationWillEnterForeground();
            }
            return false;
        default: return false;
        }
    });

    createGameApp();
    engine::Application* app = engine::Application::getInstance();
    if (!app) {
        engine::log("polyblock: the game made no application object");
        director->setNotificationNode(nullptr);
        session.host->onToast = nullptr;
        session.host->onVideoRequested = nullptr;
        return 3;
    }
    app->initGLContextAttrs();
    app->applicationDidFinishLaunching();
    if (options.seed) std::srand(*options.seed);
    director->startAnimation();

    FramePacer pacer(director->getAnimationInterval(), view->hasVsync());
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!view->windowShouldClose() && !director->hasEnded()) {
        view->pollEvents();
        Uint64 now = SDL_GetPerformanceCounter();
        // after a stall, do not jump the game far ahead
        const double dt = std::min(static_cast<double>(now - last) / freq, 0.25);
        last = now;
        overlay.update(static_cast<float>(dt), director->getVisibleSize(), director->getVisibleOrigin());
        const bool drawing = director->isAnimating();
        if (drawing) director->drawFrame(static_cast<float>(dt));  // and presents it
        pacer.endFrame(drawing);
    }
    director->setNotificationNode(nullptr);
    session.host->onToast = nullptr;
    session.host->onVideoRequested = nullptr;
    view->end();
    return 0;
}

}  // namespace desktop
