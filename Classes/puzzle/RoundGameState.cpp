#include "puzzle/RoundGameState.h"

#include "state/uiData.h"

namespace puzzle {

void storeRound(const Round& round) {
    const SavedRound saved = round.save();
    const int n = round.data().size;
    uiData::gridData_.assign(n, std::vector<int>(n, -1));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) uiData::gridData_[r][c] = saved.grid.at(r, c);
    uiData::waitGroupData_.assign(saved.tray.begin(), saved.tray.end());
    storeScores(round);
}

void storeScores(const Round& round) {
    const RoundData& d = round.data();
    uiData::curScore = d.score;
    uiData::highScore = d.highScore;
    uiData::weekhighScore = d.weekBest;
    uiData::currWeek = d.currWeek;
}

void loadScores(Round& round) {
    RoundData& d = round.data();
    d.score = uiData::curScore;
    d.highScore = uiData::highScore;
    d.weekBest = uiData::weekhighScore;
    d.currWeek = uiData::currWeek;
}

namespace {

SavedRound savedRound(int n) {
    SavedRound saved;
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

void loadBoard(Round& round) {
    round.restoreBoard(savedRound(round.data().size).grid);
}

void loadRound(Round& round) {
    round.restore(savedRound(round.data().size));
    loadScores(round);
}

}  // namespace puzzle
