#pragma once
// Score milestones, the score label's count-up and the background stage.

namespace puzzle {

struct Milestones {
    int nextMilestone = 500;
    int milestoneCount = 0;
    int lastMilestone = 0;

    // One step when `score` has reached the next milestone; true when it stepped.
    bool step(int score);
    void reset() { *this = Milestones{}; }
    bool operator==(const Milestones&) const = default;
};

// Milestone value after `count` steps (count 0 gives 500).
int milestoneAfter(int count);

// The value the score label moves toward the score. After a milestone step it jumps to the new
// milestone and falls back by 10 per frame to the milestone just passed (the label stands still),
// then counts up by 2 per frame to the score (the label shows each value).
struct ScoreDisplay {
    int value = -1;
    bool falling = false;

    void reset() { *this = ScoreDisplay{}; }
    void fallFrom(int milestone) {
        value = milestone;
        falling = true;
    }
};

struct ScoreTick {
    bool labelChanged = false;  // show value
    bool stageCheck = false;    // the background stage may have changed
};
ScoreTick tickDisplayScore(ScoreDisplay& display, int score, int lastMilestone);

// Background stage 0..3 for the score S and best H.
int backgroundStage(int score, int highScore, bool firstGame);

struct TimelineRange {
    int from = 0;
    int to = 0;
};
TimelineRange backgroundFrames(int stage);

}  // namespace puzzle
