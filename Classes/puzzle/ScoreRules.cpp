/*
 * Holds the score arithmetic: the milestone sequence, the per-frame movement of the displayed
 * score, and the background stage with its frame range. Milestones feed the display, whose fall
 * stops at lastMilestone.
 */
#include "puzzle/ScoreRules.h"

#include <algorithm>

namespace puzzle {

int milestoneAfter(int count) {
    if (count <= 0) return 500;
    const int m = count;
    const int q = m / 3;
    const int h = 300 * q;
    // The gap grows by 300 every third step: counts 0 to 6 give 500, 1000, 1500, 2300, 3100, 3900,
    // 5000. For 3, q = 1 and h = 300: 1500 - 600 + 900 + 500.
    return 500 * m - h * (2 - m % 3) + 3 * (h + h * (q - 1) / 2) + 500;
}

bool Milestones::step(int score) {
    // Steps at most once per call, so a score that passes two milestones needs a second call.
    if (score < nextMilestone) return false;
    lastMilestone = nextMilestone;
    milestoneCount += 1;
    nextMilestone = milestoneAfter(milestoneCount);
    return true;
}

ScoreTick tickDisplayScore(ScoreDisplay& display, int score, int lastMilestone) {
    ScoreTick t;
    // Falling only toward the score would leave the label on its old value whenever the fall
    // lands on the score exactly; the fall goes on to the milestone passed, then the count-up.
    if (display.falling) {
        display.value = std::max(display.value - 10, lastMilestone);
        if (display.value <= lastMilestone) display.falling = false;
        t.stageCheck = true;
        return t;
    }
    if (display.value < score) {
        display.value = std::min(score, display.value + 2);
        t.labelChanged = true;
        t.stageCheck = true;
    }
    if (score < display.value) {
        display.value = std::max(display.value - 10, lastMilestone);
        t.stageCheck = true;
    }
    return t;
}

int backgroundStage(int score, int highScore, bool firstGame) {
    if (firstGame) {
        if (score < 300) return 0;
        if (score < 600) return 1;
        if (score < 900) return 2;
        return 3;
    }
    // Integer division: a best of 1000 starts the stages at 333, 666 and 1000. A best of 0 gives
    // stage 3 at once.
    const int t = highScore / 3;
    if (score < t) return 0;
    if (score < 2 * t) return 1;
    if (score < highScore) return 2;
    return 3;
}

TimelineRange backgroundFrames(int stage) {
    switch (stage) {
        case 1:
            return {0, 40};
        case 2:
            return {40, 80};
        case 3:
            return {80, 120};
        default:
            return {0, 0};
    }
}

}  // namespace puzzle
