#pragma once
// Process-wide values of the main puzzle: they outlive the scene, and each new main scene
// re-reads or resets them.

#include <array>
#include <vector>

#include "engine/Math.h"
#include "engine/RefPtr.h"
#include "puzzle/GenerationPolicy.h"
#include "puzzle/Placements.h"
#include "puzzle/ScoreRules.h"

class ObjMode;

namespace puzzle {

// The three tray slots: the piece each holds (or nothing).
extern std::vector<engine::RefPtr<ObjMode>> tray;
extern std::array<int, 3> slotAngle;
extern std::array<engine::Vec2, 3> traySlotPos;

// Drag feel.
extern float moveScale;
extern int moveOffset;

// Last legal cell of the current touch.
extern int validI;
extern int validJ;

// Props and diamonds (their buttons and rules live with the props).
extern bool spinMode;
extern int spinCount;
extern int refreshCount;
extern float itemProgress;
extern int diamondCollectedCount;
extern int pendingDiamonds;

// Generation scratch grid, the revive's score mark and fill counter.
extern States states;
extern int revivePolicyScore;
extern int reviveFillIndex;

extern Milestones milestones;

// Tutorial targets (reference cell of the guided placement).
constexpr int TEACH_0_I = 5;
constexpr int TEACH_0_J = 4;
constexpr int TEACH_1_I = 4;
constexpr int TEACH_1_J = 4;

// Everything above back to its start value, tray emptied, and the board-cell pool of
// uiData::mainBgObjmap released (tests; a fresh start).
void resetProcessState();

// The shape catalogue in rule form, rebuilt from uiData's table when that changes.
const ShapeCatalogue& ruleShapes();
// The same prepared for the current board size.
const PlacementTable& rulePlacements();

}  // namespace puzzle
