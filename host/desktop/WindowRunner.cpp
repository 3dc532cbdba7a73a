#include "WindowRunner.h"

#include <SDL.h>

#include <algorithm>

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
    engine::GLViewSDL* view = engine::GLViewSDL::create("polyblock", w, h, true);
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
                int ww = 0, wh = 0, dw = 0, dh = 0;
                SDL_Window* win = SDL_GetWindowFromID(e.button.windowID);
                if (win) {
                    SDL_GetWindowSize(win, &ww, &wh);
                    SDL_GL_GetDrawableSize(win, &dw, &dh);
                }
                float sx = ww > 0 ? static_cast<float>(dw) / ww : 1, sy = wh > 0 ? static_cast<float>(dh) / wh : 1;
                overlay.click(view->convertScreenToDesign(engine::Vec2(e.button.x * sx, e.button.y * sy)));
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

    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (!view->windowShouldClose() && !director->hasEnded()) {
        view->pollEvents();
        Uint64 now = SDL_GetPerformanceCounter();
        double dt = static_cast<double>(now - last) / freq;
        double interval = director->getAnimationInterval();
        if (dt < interval) {
            SDL_Delay(static_cast<Uint32>((interval - dt) * 1000.0));
            continue;
        }
        last = now;
        dt = std::min(dt, 0.25);  // after a stall, do not jump the game far ahead
        overlay.update(static_cast<float>(dt), director->getVisibleSize(), director->getVisibleOrigin());
        if (director->isAnimating()) director->drawFrame(static_cast<float>(dt));
    }
    director->setNotificationNode(nullptr);
    session.host->onToast = nullptr;
    session.host->onVideoRequested = nullptr;
    view->end();
    return 0;
}

}  // namespace desktop
