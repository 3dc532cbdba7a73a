// The game's entry hook, called once before the launch as a phone's native init does, and the
// end a desktop program owes at exit (a phone's process is simply killed).
#include "Runner.h"
#include "app/EntryHook.h"

void desktop::createGameApp() { gameEntryHook(); }

void desktop::shutDownGame() { gameExitHook(); }
