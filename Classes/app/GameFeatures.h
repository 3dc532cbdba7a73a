#pragma once
// The feature set the game runs with: the main puzzle's features and the screens it opens.
// Installed once at launch; tests that play the game with its features install it the same way.

void installGameFeatures();
