#include "WindowRunner.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "FramePacer.h"
#include "InputRecorder.h"
#include "Lifecycle.h"
#include "Overlay.h"
#include "Runner.h"
#include "XConnectionLoss.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/render/GLViewSDL.h"

namespace desktop {

namespace {
// The window starts with the frame's shape, as large as fits on the screen. The scale is a
// whole number of sixteenths, so the frame holds the design size exactly (the same layout,
// to the last bit, as a headless run of the frame size).
void initialWindowSize(int frameW, int frameH, int* w, int* h) {
    SDL_Rect usable{0, 0, 1280, 800};
    if (SDL_WasInit(SDL_INIT_VIDEO) || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GetDisplayUsableBounds(0, &usable);
    double scale = std::min(usable.w * 0.9 / frameW, usable.h * 0.9 / frameH);
    scale = std::min(scale, 1.0);
    if (scale >= 1.0 / 16) scale = std::floor(scale * 16) / 16;
    *w = std::max(180, static_cast<int>(frameW * scale));
    *h = std::max(320, static_cast<int>(frameH * scale));
}

// Whether a window can be shown: false with the reason when there is no display. SDL falls
// back to its offscreen driver when no display answers; a window there would run unseen, so
// it counts only when asked for by name (SDL_VIDEODRIVER).
bool displayAvailable(std::string* why) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    auto noDisplay = [&] {
        if ((display && *display) || (wayland && *wayland))
            return std::string("cannot reach the display ") + (display && *display ? display : wayland);
        return std::string("no display (DISPLAY is not set)");
    };
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *why = noDisplay() + ": " + SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const bool unseen = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (unseen && !(asked && std::strcmp(asked, driver) == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        *why = noDisplay();
        return false;
    }
    return true;
}

// The game's input in the window: the left button as the finger, the back keys, minimising
// as going to the background. Each becomes a script event, fed to the game exactly as a
// headless script's would be, and recorded when asked.
class WindowInput {
public:
    WindowInput(engine::GLViewSDL* view, Overlay* overlay, InputRecorder* recorder, DesktopHost* host)
        : view_(view), overlay_(overlay), recorder_(recorder), host_(host) {}

    void setFrame(int frame) { frame_ = frame; }
    bool handle(const SDL_Event& e);
    // The video overlay ended: the host hears it and a recording keeps it.
    void videoEnded(int id, bool watched) {
        record({frame_, watched ? InputEvent::Kind::VideoWatched : InputEvent::Kind::VideoClosed});
        host_->finishVideo(id, watched);
    }

private:
    void feed(InputEvent::Kind kind, float x = 0, float y = 0) {
        InputEvent ev{frame_, kind, x, y};
        record(ev);
        applyInputEvent(ev, host_);
    }
    void record(const InputEvent& ev) {
        if (recorder_) recorder_->write(ev);
    }
    // A window point in script coordinates: design points from the visible origin.
    engine::Vec2 toScript(int x, int y) const {
        return view_->convertScreenToDesign(view_->windowToFrame(x, y)) -
               engine::Director::getInstance()->getVisibleOrigin();
    }
    engine::Vec2 toDesign(int x, int y) const { return view_->convertScreenToDesign(view_->windowToFrame(x, y)); }

    engine::GLViewSDL* view_;
    Overlay* overlay_;
    InputRecorder* recorder_;
    DesktopHost* host_;
    int frame_ = 0;
    bool fingerDown_ = false;
    engine::Vec2 lastPoint_;
};

bool WindowInput::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_Keycode k = e.key.keysym.sym;
        if (k != SDLK_ESCAPE && k != SDLK_BACKSPACE && k != SDLK_AC_BACK) return false;
        // the game acts on the key's release, where a phone's back key reports
        if (e.type == SDL_KEYUP) {
            if (overlay_->isVideoShowing())
                overlay_->closeVideo();  // back closes the video, as on a phone
            else
                feed(InputEvent::Kind::KeyBack);
        }
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button != SDL_BUTTON_LEFT) return true;
        if (overlay_->isVideoShowing()) return true;  // the video covers the game
        if (!fingerDown_) {
            fingerDown_ = true;
            lastPoint_ = toScript(e.button.x, e.button.y);
            feed(InputEvent::Kind::Down, lastPoint_.x, lastPoint_.y);
        }
        return true;
    case SDL_MOUSEMOTION:
        if (fingerDown_) {
            lastPoint_ = toScript(e.motion.x, e.motion.y);
            feed(InputEvent::Kind::Move, lastPoint_.x, lastPoint_.y);
        }
        return true;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button != SDL_BUTTON_LEFT) return true;
        if (fingerDown_) {
            fingerDown_ = false;
            lastPoint_ = toScript(e.button.x, e.button.y);
            feed(InputEvent::Kind::Up, lastPoint_.x, lastPoint_.y);
        } else if (overlay_->isVideoShowing()) {
            overlay_->click(toDesign(e.button.x, e.button.y));
        }
        return true;
    case SDL_WINDOWEVENT:
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // the button may come up in another window: the finger lifts where it was
            if (fingerDown_) {
                fingerDown_ = false;
                feed(InputEvent::Kind::Up, lastPoint_.x, lastPoint_.y);
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            fingerDown_ = false;
            if (!inBackground()) feed(InputEvent::Kind::Background);
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (inBackground()) feed(InputEvent::Kind::Foreground);
            break;
        default: break;
        }
        return false;  // the view follows resizes
    default: return false;
    }
}
}  // namespace

int runWindow(const Options& given) {
    resetLifecycle();
    Options options = given;
    InputRecorder recorder;
    if (!options.record.empty()) {
        // a recording replays only from the same start: a fixed seed and clock
        if (!options.seed) options.seed = static_cast<unsigned>(std::time(nullptr));
        if (!options.clock) options.clock = static_cast<double>(std::time(nullptr));
    }
    Session session;
    std::string error;
    if (!prepareSession(options, &session, &error)) {
        engine::log("polyblock: %s", error.c_str());
        return 2;
    }
    if (!displayAvailable(&error)) {
        engine::log("polyblock: no window can be opened: %s; try --headless", error.c_str());
        return 3;
    }
    if (!options.record.empty() && !recorder.open(options.record, *options.seed, *options.clock, &error)) {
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
    WindowInput input(view, &overlay, recorder.isOpen() ? &recorder : nullptr, session.host.get());
    director->setNotificationNode(overlay.root());
    session.host->onToast = [&overlay](const std::string& text) { overlay.showToast(text); };
    session.host->onVideoRequested = [&overlay, &input, director](int id) {
        // the video covers the game: a finger that was down on it is lifted
        director->getEventDispatcher()->cancelAllTouches();
        overlay.showVideo(id, [&input](int videoId, bool watched) { input.videoEnded(videoId, watched); });
    };
    view->setEventHook([&input](const SDL_Event& e) { return input.handle(e); });
    struct Unhook {
        Session& session;
        engine::GLViewSDL* view;
        ~Unhook() {
            engine::Director::getInstance()->setNotificationNode(nullptr);
            session.host->onToast = nullptr;
            session.host->onVideoRequested = nullptr;
            view->setEventHook(nullptr);
        }
    } unhook{session, view};

    if (!launchGame(createGameApp, options)) return 3;
    director->startAnimation();

    // A recorded game steps 1/60 s a frame, as its headless replay does; otherwise the game
    // follows the real time between frames.
    const bool fixedStep = recorder.isOpen();
    FramePacer pacer(director->getAnimationInterval(), view->hasVsync());
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    int frame = 0;
    // However the run ends, it ends with these: the state dump, the recording, the save point
    // (the game saves as on a phone). They make no X call, so they also serve a window
    // destroyed from outside, which ends the process inside Xlib.
    auto lastSteps = [&] {
        int code = 0;
        if (!options.state.empty() && !writeState(session, frame, options.state)) code = 4;
        recorder.finish(frame);
        saveForQuit();
        return code;
    };
    onXConnectionLoss(lastSteps);
    while (!view->windowShouldClose() && !director->hasEnded() && !quitRequested()) {
        input.setFrame(frame);
        view->pollEvents();
        Uint64 now = SDL_GetPerformanceCounter();
        // after a stall, do not jump the game far ahead
        const double real = std::min(static_cast<double>(now - last) / freq, 0.25);
        last = now;
        const float dt = fixedStep ? 1.0f / 60.0f : static_cast<float>(real);
        overlay.update(dt, director->getVisibleSize(), director->getVisibleOrigin());
        const bool drawing = director->isAnimating();
        if (drawing) director->drawFrame(dt);  // and presents it
        pacer.endFrame(drawing);
        ++frame;
    }

    // the window closed, a signal, or the game asked to quit
    const int code = lastSteps();
    // a connection lost during the teardown that follows loses nothing more
    onXConnectionLoss([code] { return code; });
    return code;
}

void closeWindowSystem() { SDL_Quit(); }

}  // namespace desktop
