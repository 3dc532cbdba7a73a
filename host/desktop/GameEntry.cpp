// The game's side of the desktop program: its entry hook, called once before the launch as a
// phone's native init does, and the seeding of its own generators for --seed.
#include "Runner.h"
#include "app/EntryHook.h"
#include "puzzle/SharedRandom.h"

void desktop::createGameApp() { gameEntryHook(); }

void desktop::seedGame(std::uint32_t seed) { puzzle::seedSharedTwister(seed); }
