#include "XConnectionLoss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include "engine/Log.h"

namespace desktop {

namespace {

// Xlib's handler setters, taken from the Xlib that SDL has loaded, so that the program needs no
// link to Xlib of its own (only its header's types).
using IOErrorHandler = int (*)(Display* display);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);
using ErrorHandler = int (*)(Display* display, XErrorEvent* error);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);

std::function<int()> g_lastSteps;
std::thread::id g_mainThread;
std::atomic<bool> g_lost{false};
Window g_window = 0;                   // the game's window, once known
ErrorHandler g_otherErrors = nullptr;  // the handler before ours (SDL's), for every other error

[[noreturn]] void saveAndEnd(const char* why) {
    if (g_lost.exchange(true)) _exit(1);  // lost again inside the last steps: one of them called X
    engine::log("polyblock: %s; the game saves and ends", why);
    const int code = g_lastSteps ? g_lastSteps() : 0;
    std::fflush(nullptr);
    // not exit(): its handlers would tear down SDL and the GL driver, which call X
    _exit(code);
}

int connectionLost(Display*) {
    if (std::this_thread::get_id() != g_mainThread) {
        // The main thread meets the same loss at its next X call and ends the process from
        // there; the game is not this thread's to save.
        for (;;) pause();
    }
    saveAndEnd("the connection to the X server is gone (killed from outside, or the server ended)");
}

// Another client destroying the window (xdotool windowclose, a forceful window manager) leaves
// the connection up; the game learns of it from the error of its next request on the window,
// which Xlib's default handler answers by ending the process unsaved.
int protocolError(Display* display, XErrorEvent* error) {
    const bool windowGone = g_window != 0 && error->resourceid == g_window &&
                            (error->error_code == BadWindow || error->error_code == BadDrawable);
    if (!windowGone) return g_otherErrors ? g_otherErrors(display, error) : 0;
    if (std::this_thread::get_id() != g_mainThread) return 0;  // the main thread's next call meets it too
    saveAndEnd("the window was destroyed from outside");
}

Window gameWindow() {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
    return info.info.x11.window;
}

}  // namespace

void onXConnectionLoss(std::function<int()> lastSteps) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);  // kept open: the handler lives on
    auto setIO = xlib ? reinterpret_cast<SetIOErrorHandler>(dlsym(xlib, "XSetIOErrorHandler")) : nullptr;
    auto setErrors = xlib ? reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler")) : nullptr;
    if (!setIO || !setErrors) {
        engine::log("polyblock: no Xlib in the process; a lost X connection will end the game unsaved");
        return;
    }
    g_lastSteps = std::move(lastSteps);
    g_mainThread = std::this_thread::get_id();
    setIO(connectionLost);
    if (!g_window) {
        g_window = gameWindow();
        if (!g_window)
            engine::log("polyblock: the window's X id is unknown; its loss will end the game unsaved");
        ErrorHandler previous = setErrors(protocolError);
        if (previous != protocolError) g_otherErrors = previous;
    }
}

}  // namespace desktop
