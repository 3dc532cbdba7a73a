#include "XConnectionLoss.h"

#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

#include "engine/Log.h"

namespace desktop {

namespace {

// Xlib's XIOErrorHandler and XSetIOErrorHandler, with the Display left opaque: the program
// takes them from the Xlib that SDL has loaded, so it needs no link to Xlib of its own.
using IOErrorHandler = int (*)(void* display);
using SetIOErrorHandler = IOErrorHandler (*)(IOErrorHandler);

std::function<int()> g_lastSteps;
std::thread::id g_mainThread;
std::atomic<bool> g_lost{false};

int connectionLost(void*) {
    if (std::this_thread::get_id() != g_mainThread) {
        // The main thread meets the same loss at its next X call and ends the process from
        // there; the game is not this thread's to save.
        for (;;) pause();
    }
    if (g_lost.exchange(true)) _exit(1);  // lost again inside the last steps: one of them called X
    engine::log(
        "polyblock: the connection to the X server is gone (the window destroyed from outside, "
        "or the server ended); the game saves and ends");
    const int code = g_lastSteps ? g_lastSteps() : 0;
    std::fflush(nullptr);
    // not exit(): its handlers would tear down SDL and the GL driver, which call X
    _exit(code);
}

}  // namespace

void onXConnectionLoss(std::function<int()> lastSteps) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);  // kept open: the handler lives on
    auto set = xlib ? reinterpret_cast<SetIOErrorHandler>(dlsym(xlib, "XSetIOErrorHandler")) : nullptr;
    if (!set) {
        engine::log("polyblock: no Xlib in the process; a lost X connection will end the game unsaved");
        return;
    }
    g_lastSteps = std::move(lastSteps);
    g_mainThread = std::this_thread::get_id();
    set(connectionLost);
}

}  // namespace desktop
