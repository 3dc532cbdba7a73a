#pragma once
// The save files a player brings to a launch of the program, written by the game's own writers
// into a data folder: a returning player (the tutorial behind them, a best score), with no
// round, a round in progress, or a lost round.

#include <string>

namespace testsupport {

enum class SavedRound {
    None,
    InProgress,   // a few cells set and two pieces in the tray
    Lost,         // a full board whose one tray piece, a 3 x 3 square, fits nowhere: it ends at once
    LineToClear,  // 490 points; every row full but for its two middle cells, a 1 x 2 piece in the middle slot
};

struct PlayerSave {
    int best = 5120;  // the best score
    SavedRound round = SavedRound::None;
    bool board8x8 = false;  // a saved round belongs to its board size
    std::string userName;   // empty: the game draws its own random name
};

// Writes `save` into `dir` (created when missing); the engine's writable folder then goes back
// to `restoreDir`. False, with a test failure, when the files could not be written.
bool writePlayerSave(const std::string& dir, const PlayerSave& save, const std::string& restoreDir);

// A fresh install holding a prepared save: `data` emptied and filled with a copy of `saved`.
void copySave(const std::string& saved, const std::string& data);

}  // namespace testsupport
