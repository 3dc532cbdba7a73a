#pragma once
// A round and the game state the save files are written from: the saved board and tray, the
// score, the best and the weekly best.

#include "puzzle/Round.h"

namespace puzzle {

// Copies the round into uiData (a lost round is stored as no board and no tray). The main
// round's scores are uiData's fields already; another round's are copied in.
void storeRound(const Round& round);
// Only the saved board (with its diamond marks); a board not saved leaves the round's as it is.
void loadBoard(Round& round);
// Reads uiData back into the round: board, diamond marks, tray (plain pieces), and for a round
// other than the main one the scores. The tray is left empty when nothing was saved.
void loadRound(Round& round);

}  // namespace puzzle
