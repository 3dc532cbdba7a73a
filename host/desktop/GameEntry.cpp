// The game's entry hook, called once before the launch as a phone's native init does, and the
// shutdown a desktop program owes at exit (a phone's process is simply killed).
#include "Runner.h"
#include "app/EntryHook.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "state/uiData.h"

void desktop::createGameApp() { gameEntryHook(); }

void desktop::shutDownGame() {
    // the scene first, then the cells it showed, then the application (which ends the audio)
    engine::Director::getInstance()->reset();
    uiData::releasePools();
    delete engine::Application::getInstance();
}
