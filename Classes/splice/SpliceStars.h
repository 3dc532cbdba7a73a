#pragma once
// Stars earned by the steps used: each threshold allows a percentage of extra steps over the
// piece count (p3 for three stars, p2 for two, p1 for one).

int spliceStarNum(int steps, int pieces, int p3, int p2, int p1);

// The same with the game's thresholds for that piece count.
int spliceStarNumFor(int steps, int pieces);
