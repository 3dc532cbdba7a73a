#include "app/EntryHook.h"

#include "app/GameApp.h"
#include "engine/Log.h"

void gameEntryHook() {
    engine::logTag("main", "gameEntryHook: native side up, creating the application");
    if (engine::Application::getInstance() == nullptr) {
        // lives until the process ends
        new GameApp();
    }
}
