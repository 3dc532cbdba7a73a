#pragma once
// The application's trips to the background and back, and quitting, as the desktop program
// drives them. Each trip is made once: a second background in a row does nothing.
// Every way of quitting (the window closed, SIGINT or SIGTERM, the game asking the host to
// quit) ends in saveForQuit, the background step a phone takes before its process dies.

namespace desktop {

// Lifts any finger still down, then runs the application's background handler.
void enterBackground();
void enterForeground();
bool inBackground();

// May be called from a signal handler.
void requestQuit();
bool quitRequested();
// SIGINT and SIGTERM request a quit instead of killing the program.
void installQuitSignals();

// The background step unless the game is already in the background.
void saveForQuit();

// A new run: in the foreground, no quit requested.
void resetLifecycle();

}  // namespace desktop
