#include "app/EntryHook.h"

#include "app/GameApp.h"
#include "app/ZelkSDK.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "engine/net/HttpClient.h"
#include "puzzle/PuzzleGlobals.h"
#include "state/uiData.h"

void gameEntryHook() {
    engine::logTag("main", "gameEntryHook: native side up, creating the application");
    if (engine::Application::getInstance() == nullptr) {
        // lives until the process ends
        new GameApp();
    }
}

void gameExitHook() {
    // Nothing from outside reaches the game any more. The request listeners go first: one may
    // be the last owner of a layer (a prop awaiting its video keeps the main layer), which must
    // go while the cell pools it points into still exist.
    engine::net::HttpClient::shared().cancelAll();
    ZelkSDK::reset();
    // The scenes end: exit and cleanup, actions and timelines, timers, listeners, queued
    // callbacks, the release pool.
    engine::Director::getInstance()->reset();
    // The tray's pieces outlive scenes; the pools their cells came from go after them.
    puzzle::resetProcessState();
    uiData::releasePools();
    // The application owns the sound: its destructor ends the audio front end and the player.
    delete engine::Application::getInstance();
    engine::UserDefault::destroyInstance();
}
