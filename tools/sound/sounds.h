#pragma once

#include <string>
#include <vector>

#include "synth.h"

namespace synth {

// Level targets (gated loudness, dBFS): effects share one level; the music sits well below
// them so effects stay clear over it.
constexpr double kEffectLoudness = -16.0;
constexpr double kMusicLoudness = -24.0;

struct Sound {
    std::string name;  // path under the asset root
    Buf pcm;
    double loudness;  // target
    int kbps = 96;
    bool loop = false;  // plays on into its own start: no end fade
};

std::vector<Sound> effects();
Sound music();

}  // namespace synth
