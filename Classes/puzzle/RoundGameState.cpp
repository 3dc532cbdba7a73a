/*
 * Carries a round to and from the grid and tray vectors in uiData. Storing goes through
 * Round::save(); loading rebuilds a SavedRound from the vectors and hands it to the round's
 * restore methods. Scores pass through mainRound().
 */
#include "puzzle/RoundGameState.h"

#include "puzzle/PuzzleGlobals.h"
#include "state/uiData.h"

namespace puzzle {

namespace {

// The main round's scores are uiData's own fields; another round (a simulation's, a test's)
// carries its own and trades them with the files' through uiData.
void copyScores(const RoundData& from, RoundData& to) {
    to.score = from.score;
    to.highScore = from.highScore;
    to.weekBest = from.weekBest;
    to.currWeek = from.currWeek;
}

SavedRound savedRound(int n) {
    SavedRound saved;
    // Starting from -1 lets missing rows, short rows and missing slots read as not saved.
    for (int& v : saved.grid.id) v = -1;
    saved.tray = {-1, -1, -1};
    saved.grid.rows = saved.grid.cols = n;
    for (int r = 0; r < n && r < static_cast<int>(uiData::gridData_.size()); ++r)
        for (int c = 0; c < n && c < static_cast<int>(uiData::gridData_[r].size()); ++c)
            saved.grid.at(r, c) = uiData::gridData_[r][c];
    for (int i = 0; i < 3 && i < static_cast<int>(uiData::waitGroupData_.size()); ++i)
        saved.tray[i] = uiData::waitGroupData_[i];
    return saved;
}

}  // namespace

void storeRound(const Round& round) {
    const SavedRound saved = round.save();
    const int n = round.data().size;
    // Rebuilt at the round's size, so nothing of a larger board stays behind.
    uiData::gridData_.assign(n, std::vector<int>(n, -1));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) uiData::gridData_[r][c] = saved.grid.at(r, c);
    uiData::waitGroupData_.assign(saved.tray.begin(), saved.tray.end());
    if (&round != &mainRound()) copyScores(round.data(), mainRound().data());
}

void loadBoard(Round& round) {
    round.restoreBoard(savedRound(round.data().size).grid);
}

void loadRound(Round& round) {
    // The round's size decides how much is read, so it must be set beforehand.
    round.restore(savedRound(round.data().size));
    if (&round != &mainRound()) copyScores(mainRound().data(), round.data());
}

}  // namespace puzzle
