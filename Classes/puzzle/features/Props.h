#pragma once
// The spin and refresh props of the main scene: their buttons, counters, rewarded videos and
// the automatic spin mode; and the diamonds that fly to the spin button.

#include "engine/Math.h"

namespace engine {
class Node;
}
class MainScene;

namespace features {

// Scene start: the turn markers, leftover progress, the buttons wired.
void setUpPropButtons(MainScene* layer);
void updatePropButtons(MainScene* layer);
void convertItemProgress(MainScene* layer);
void autoSpinModeCheck(MainScene* layer);
// After a round reset: leftover progress re-evaluated and the counters stored.
void afterRoundReset(MainScene* layer);

void onSpinClick(MainScene* layer);
void onRefreshClick(MainScene* layer);
void onSpinVideoWatched(MainScene* layer);
void onRefreshVideoWatched(MainScene* layer);

// One spin prop given by the tutorial (counted as one diamond).
void giveSpinProp(MainScene* layer);

// Diamonds.
void createDiamond(MainScene* layer, engine::Vec2 from, int cellId);
void collectDiamonds(MainScene* layer);

// Where a node sits in scene coordinates (its anchor point).
engine::Node* propNode(MainScene* layer, const char* name);

}  // namespace features
