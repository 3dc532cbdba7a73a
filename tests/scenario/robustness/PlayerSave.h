#pragma once
// The saves the robustness runs start from: a new player (no files), a returning one, one with
// a round in progress; all with the same best score and name, so that runs can compare.

#include <string>

#include "support/PlayerSave.h"

namespace robustness {

enum class Save { NewPlayer, Returning, RoundInProgress };

constexpr int kSavedBest = 3400;

// Writes the save into `data` (nothing for a new player); `restoreDir` is the writable folder
// the caller's engine goes back to. With `lostRound`, the round in progress cannot go on.
inline void writeSave(Save save, bool board8x8, const std::string& data, const std::string& restoreDir,
                      bool lostRound = false) {
    if (save == Save::NewPlayer) return;
    testsupport::PlayerSave player;
    player.best = kSavedBest;
    player.board8x8 = board8x8;
    player.userName = "Player7781";  // in place of the random one
    if (save == Save::RoundInProgress)
        player.round = lostRound ? testsupport::SavedRound::Lost : testsupport::SavedRound::InProgress;
    testsupport::writePlayerSave(data, player, restoreDir);
}

}  // namespace robustness
