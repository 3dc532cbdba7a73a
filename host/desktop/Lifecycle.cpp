/*
 * Keeps two process-wide flags, in the background and quit wanted, and turns each change of the
 * first into one call on the application's handlers. A quit request only sets its flag; the
 * headless run loop polls it between frames and calls saveForQuit after the last one.
 */
#include "Lifecycle.h"

#include <csignal>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"

namespace desktop {
namespace {
bool g_background = false;
// A signal handler may only do a plain store to a variable of this type, so the real quitting work
// waits for the loop.
volatile std::sig_atomic_t g_quit = 0;

extern "C" void onQuitSignal(int) { g_quit = 1; }
}  // namespace

void enterBackground() {
    if (g_background) return;
    g_background = true;
    engine::Director::getInstance()->getEventDispatcher()->cancelAllTouches();
    if (auto* app = engine::Application::getInstance()) app->applicationDidEnterBackground();
}

void enterForeground() {
    if (!g_background) return;
    g_background = false;
    if (auto* app = engine::Application::getInstance()) app->applicationWillEnterForeground();
}

bool inBackground() { return g_background; }

void requestQuit() { g_quit = 1; }
bool quitRequested() { return g_quit != 0; }

void installQuitSignals() {
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void saveForQuit() { enterBackground(); }

void resetLifecycle() {
    g_background = false;
    g_quit = 0;
}

}  // namespace desktop
