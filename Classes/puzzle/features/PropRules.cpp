/*
 * Side-effect-free rules for the prop buttons and the tray: each answer follows from the arguments
 * alone, and Props.cpp supplies the counters and tray state and applies the results to nodes.
 */
#include "puzzle/features/PropRules.h"

#include <algorithm>

namespace features {

PropPress propPress(bool gameOver, int count, int teachIndex, const std::function<bool()>& hasVideo) {
    if (gameOver) return PropPress::Ignored;
    if (count > 0) return PropPress::Use;
    if (teachIndex != 4) return PropPress::Nothing;
    return hasVideo() ? PropPress::AskVideo : PropPress::NoVideo;
}

PropButtonLook propButtonLook(int count) {
    PropButtonLook look;
    if (count >= 1) {
        look.badge = true;
        look.label = std::to_string(count);
        look.icon = true;
        look.disabled = false;
        look.videoAd = false;
    }
    return look;
}

float badgeLabelScale(float labelWidth, float badgeWidth) {
    constexpr float kMargin = 4;  // each side, inside the badge's rim
    const float room = badgeWidth - 2 * kMargin;
    // With a badge 40 wide the room is 32, so a label 64 wide gets 0.5 and one 32 wide keeps 1.
    // The max stops a badge narrower than 8 from giving a negative scale.
    return labelWidth > room && labelWidth > 0 ? std::max(0.0f, room) / labelWidth : 1.0f;
}

bool autoSpinWanted(int spinCount, int teachIndex, const std::array<bool, 3>& present,
                    const std::array<bool, 3>& bright) {
    if (spinCount < 1 || teachIndex != 4) return false;
    bool any = false;
    for (int i = 0; i < 3; ++i) {
        if (!present[i]) continue;
        any = true;
        if (bright[i]) return false;
    }
    return any;  // an empty tray has nothing to turn
}

std::array<bool, 3> turnMarkersShown(bool spinMode, const std::array<bool, 3>& present) {
    if (!spinMode) return {false, false, false};
    return present;
}

}  // namespace features
