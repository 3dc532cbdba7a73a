// The game's entry hook, called once before the launch as a phone's native init does.
#include "Runner.h"
#include "app/EntryHook.h"

void desktop::createGameApp() { gameEntryHook(); }
