#include "splice/SpliceFit.h"

#include <algorithm>

#include "splice/SpliceBoard.h"

float spliceLargestBoardSide() {
    return static_cast<float>(SpliceBoard::kMaxSide - 2) * kSplicePitch + 2 * kSpliceFrameReach;
}

SpliceBoardFit spliceFitBoard(const SpliceBoardSpace& space) {
    // cell centres snap to whole points, which may move an edge cell by up to two
    constexpr float kSnapSlack = 2.f;
    const float side = spliceLargestBoardSide() + 2 * kSnapSlack;
    const float band = space.bandTop - space.bandBottom;
    SpliceBoardFit fit;
    // a screen with next to no room still gets cells a finger can tell apart, and a pitch
    // the touch mapping can divide by
    constexpr float kSmallest = 0.25f;
    fit.scale = std::clamp(std::min(band, space.visibleWidth) / side, kSmallest, 1.f);
    const float half = side * fit.scale / 2;
    fit.centre = space.layoutCentre;
    // clamp to the band, and across the screen; a band shorter than the board centres it
    const auto keepWithin = [half](float at, float lo, float hi) {
        if (hi - lo <= 2 * half) return (lo + hi) / 2;
        return std::clamp(at, lo + half, hi - half);
    };
    fit.centre.y = keepWithin(fit.centre.y, space.bandBottom, space.bandTop);
    fit.centre.x = keepWithin(fit.centre.x, space.visibleLeft, space.visibleLeft + space.visibleWidth);
    return fit;
}
