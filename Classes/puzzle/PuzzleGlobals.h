#pragma once
// Process-wide values of the main puzzle: they outlive the scene, and each new main scene
// re-reads or resets them. The round itself is one of them: the values it owns are named here
// as views into it, so whoever reads or writes them reads or writes the round.

#include <array>
#include <vector>

#include "engine/Math.h"
#include "engine/RefPtr.h"
#include "puzzle/GenerationPolicy.h"
#include "puzzle/Placements.h"
#include "puzzle/Round.h"
#include "puzzle/ScoreRules.h"

class ObjMode;

namespace puzzle {

// The main board's round: the truth the main scene shows and animates.
Round& mainRound();

// The angle of each tray slot's piece, read and written in the round.
class TrayAngles {
public:
    int& operator[](int slot) { return mainRound().data().tray[slot].angle; }
    TrayAngles& operator=(const std::array<int, 3>& angles) {
        for (int i = 0; i < 3; ++i) (*this)[i] = angles[i];
        return *this;
    }
};

// The pictures of the tray slots' pieces (or nothing), their angles and their home points.
extern std::vector<engine::RefPtr<ObjMode>> tray;
extern TrayAngles slotAngle;
extern std::array<engine::Vec2, 3> traySlotPos;

// Drag feel.
extern float moveScale;
extern int moveOffset;

// Last legal cell of the current touch.
extern int validI;
extern int validJ;

// Props and diamonds (their buttons and rules live with the props). Spin mode and the spin
// props are the round's.
extern bool& spinMode;
extern int& spinCount;
extern int refreshCount;
extern float itemProgress;
extern int diamondCollectedCount;
extern int pendingDiamonds;

// The round's generation scratch grid, the revive's score mark and fill counter, milestones.
extern States& states;
extern int& revivePolicyScore;
extern int& reviveFillIndex;
extern Milestones& milestones;

// Tutorial targets (reference cell of the guided placement).
constexpr int TEACH_0_I = 5;
constexpr int TEACH_0_J = 4;
constexpr int TEACH_1_I = 4;
constexpr int TEACH_1_J = 4;

// Everything above back to its start value (the round too, but for the scores that uiData
// names), tray emptied, and the board-cell pool of uiData::mainBgObjmap released (tests; a
// fresh start).
void resetProcessState();

// The shape catalogue in rule form, rebuilt from uiData's table when that changes.
const ShapeCatalogue& ruleShapes();
// The same prepared for the current board size.
const PlacementTable& rulePlacements();

}  // namespace puzzle
