#pragma once
// One attempt at a splice level as plain data: the board ids, the pieces and where they lie,
// steps, stars and tips. The scene shows and animates it.

#include <optional>
#include <vector>

#include "splice/SpliceBoard.h"
#include "splice/SpliceDrop.h"
#include "splice/SpliceLevelPlan.h"

struct SplicePieceState {
    int shape = 0;
    int entry = 0;  // position in the level's piece list
    int colorId = 1;
    SpliceShapeCells cells;
    std::optional<SpliceGridPos> tip;
    bool placed = false;
    bool tipped = false;
    int placeRow = 0;
    int placeCol = 0;
};

class SpliceRound {
public:
    // Starts an attempt: board from the plan's figure, pieces in plan order with the given
    // colours (missing colours read as 1), no steps.
    void start(const SplicePlan& plan, const std::vector<int>& colors);

    const SpliceBoard& board() const { return board_; }
    const std::vector<SplicePieceState>& pieces() const { return pieces_; }
    int pieceCount() const { return static_cast<int>(pieces_.size()); }
    int steps() const { return steps_; }

    // The drop of piece i with its reference cell at `reference`. An accepted drop covers the
    // cells at once (so a second drop cannot take them while the first one still slides in)
    // and counts a step; a refused one changes nothing.
    SpliceDrop drop(int i, SplicePoint reference, int originX, int originY, float pitch);

    // Lifts a placed piece off the board: its cells are open again.
    bool pickUp(int i);

    // The next piece to tip: the first one neither placed nor tipped that has a solution
    // position; marks it tipped. None when no piece qualifies.
    std::optional<int> takeTip();

    // Every piece lies on the board (true for a level without pieces).
    bool solved() const;

    // Stars for the steps so far, with the thresholds in percent for three, two and one stars.
    int stars(int p3, int p2, int p1) const;

private:
    bool valid(int i) const { return i >= 0 && i < pieceCount(); }

    SpliceBoard board_;
    std::vector<SplicePieceState> pieces_;
    int steps_ = 0;
};
