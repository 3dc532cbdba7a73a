#pragma once
// How big the splice board may be on a given screen: the largest board fits between the tray
// and the score panel, and across the visible width, at its drawn size or smaller, never larger.

#include "splice/SpliceTypes.h"

// How far a frame tile draws past the figure it surrounds, in design points at scale 1.
inline constexpr float kSpliceFrameReach = 11.f;

// The drawn side of the largest board: every level keeps a ring of frame tiles inside its grid,
// so an 11-cell grid shows at most 9 figure cells and the inner edge of its frame.
float spliceLargestBoardSide();

struct SpliceBoardFit {
    float scale = 1.f;    // of the board and its pitch
    SplicePoint centre;   // where the board's centre goes, in the world
};

// The space the board has: its centre as the layout places it, and the free band between the
// tray's top edge (bandBottom) and the score panel's bottom edge (bandTop), in world points.
struct SpliceBoardSpace {
    SplicePoint layoutCentre;
    float bandBottom = 0.f;
    float bandTop = 0.f;
    float visibleLeft = 0.f;
    float visibleWidth = 0.f;
};

// The board keeps scale 1 and the layout's centre wherever it fits there; it shrinks only when
// the band or the width is short of the largest board, and moves only as far as it must to
// clear the tray and the panel.
SpliceBoardFit spliceFitBoard(const SpliceBoardSpace& space);
