#pragma once
// The "splice" section of the state dump: what a bug report needs to replay an attempt.

#include <rapidjson/document.h>

#include <vector>

#include "splice/SpliceRound.h"
#include "splice/SpliceTypes.h"

struct SpliceDumpInput {
    const SpliceRound* round = nullptr;
    int level = 0;                       // level index
    std::vector<SplicePoint> positions;  // each piece node's position, by piece
    int stars = 0;
    int tips = 0;  // tips held
    bool finished = false;
};

void writeSpliceState(const SpliceDumpInput& in, rapidjson::Value& out,
                      rapidjson::Document::AllocatorType& alloc);
