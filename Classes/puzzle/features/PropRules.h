#pragma once
// The props' decisions over plain values: what a button press does, what the buttons show,
// turning collected diamonds into spin props, and the automatic spin mode.

#include <array>
#include <functional>
#include <string>

namespace features {

// What pressing a prop button leads to.
enum class PropPress {
    Ignored,   // the game-over sequence runs
    Use,       // a prop is held: use it (spin: toggle spin mode; refresh: deal again)
    AskVideo,  // none held, a video can be watched
    NoVideo,   // none held and no video: the toast
    Nothing,   // none held during the tutorial
};
// `hasVideo` asks the host; it is called only when the answer decides.
PropPress propPress(bool gameOver, int count, int teachIndex, const std::function<bool()>& hasVideo);

// What one prop button shows for a count.
struct PropButtonLook {
    bool badge = false;  // "..._Props_bg" with its label
    std::string label = "0";
    bool icon = false;     // "..._default"
    bool disabled = true;  // "..._Disable"
    bool videoAd = true;   // "..._video_ad"
};
PropButtonLook propButtonLook(int count);

// The count's label keeps its size in the round badge while it fits, and shrinks to fit (up to
// three digits stay readable).
float badgeLabelScale(float labelWidth, float badgeWidth);

// Spin mode switches itself on when spin props are held after the tutorial and no tray piece
// present fits in its current orientation.
bool autoSpinWanted(int spinCount, int teachIndex, const std::array<bool, 3>& present,
                    const std::array<bool, 3>& bright);

// The turn markers shown over the tray slots.
std::array<bool, 3> turnMarkersShown(bool spinMode, const std::array<bool, 3>& present);

}  // namespace features
