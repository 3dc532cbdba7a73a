#pragma once
// The spin and refresh props of the main scene: their buttons, counters, rewarded videos and
// the automatic spin mode; and the diamonds that fly to the spin button.

#include "engine/Math.h"

namespace engine {
class Node;
}
class LayerMain;

namespace features {

// Scene start: the turn markers, leftover progress, the buttons wired.
void setUpPropButtons(LayerMain* layer);
void updatePropButtons(LayerMain* layer);
void convertItemProgress(LayerMain* layer);
void autoSpinModeCheck(LayerMain* layer);
// After a round reset: leftover progress re-evaluated and the counters stored.
void afterRoundReset(LayerMain* layer);

void onSpinClick(LayerMain* layer);
void onRefreshClick(LayerMain* layer);
void onSpinVideoWatched(LayerMain* layer);
void onRefreshVideoWatched(LayerMain* layer);

// One spin prop given by the tutorial (counted as one diamond).
void giveSpinProp(LayerMain* layer);

// Diamonds.
void createDiamond(LayerMain* layer, engine::Vec2 from, int cellId);
void collectDiamonds(LayerMain* layer);

// Where a node sits in scene coordinates (its anchor point).
engine::Node* propNode(LayerMain* layer, const char* name);

}  // namespace features
