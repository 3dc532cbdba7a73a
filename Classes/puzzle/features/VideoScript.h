#pragma once
// A scripted round over plain data: each step sets the whole board and offers one piece; the
// deal is held back while the script runs.

#include <cstdint>
#include <string>
#include <vector>

namespace features {

struct VideoStep {
    int shapeIndex = 0;
    std::vector<std::int8_t> cells;  // board ids, row-major by the board's column count; at most 100

    // The id of (row, col) on a board of `cols` columns; cells the step does not hold are empty.
    int cellAt(int row, int col, int cols) const;
};

struct VideoScript {
    std::vector<VideoStep> steps;
    int stepIndex = 0;
    bool on = false;

    bool running() const { return on && stepIndex < static_cast<int>(steps.size()); }
};

constexpr int kMaxVideoCells = 100;

// Appends the file's steps and starts from step 0. False (and nothing changed) when the text
// does not parse or holds no step.
bool loadVideoScript(VideoScript& script, const std::string& json);

// The video-mode step: the step to apply next (the index moves past it), or null when the
// script ran out (then it is switched off and emptied) or is off.
const VideoStep* nextVideoStep(VideoScript& script);

// The deal gate: true while a running script holds the deal back; a script that ran out is
// switched off here and the deal goes on.
bool videoDealHeld(VideoScript& script);

// The round the script belongs to is over.
void endVideoScript(VideoScript& script);

}  // namespace features
