// The game's entry hook, called once before the launch as a phone's native init does, and the
// shutdown a desktop program owes at exit (a phone's process is simply killed).
#include "Runner.h"
#include "app/EntryHook.h"
#include "engine/Application.h"
#include "engine/Director.h"

void desktop::createGameApp() { gameEntryHook(); }

void desktop::shutDownGame() {
    // the scene first, then the application, which lets go of the audio and the cell pools
    engine::Director::getInstance()->reset();
    delete engine::Application::getInstance();
}
