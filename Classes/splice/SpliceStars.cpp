/*
 * Turns a step count into zero to three stars, testing the three-star threshold first so that the
 * first one met decides.
 */
#include "splice/SpliceStars.h"

#include "state/uiData.h"

int spliceStarNum(int steps, int pieces, int p3, int p2, int p1) {
    // integer products, floating division: 3 pieces at 34% allow 4.02 steps
    auto within = [&](int percent) { return steps <= pieces * (percent + 100) / 100.0; };
    if (within(p3)) return 3;
    if (within(p2)) return 2;
    if (within(p1)) return 1;
    return 0;
}

int spliceStarNumFor(int steps, int pieces) {
    const std::vector<int> p = uiData::loadPercentage(pieces);
    // With fewer than three thresholds the result is three stars.
    if (p.size() < 3) return 3;
    return spliceStarNum(steps, pieces, p[0], p[1], p[2]);
}
