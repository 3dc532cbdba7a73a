#pragma once
// The two-step tutorial of the main puzzle: the guide (mask, hand, marker box, tap hint), the
// step layers with their skip buttons, the hand-over between the steps and the end with the
// daily gift.

class LayerMain;

namespace features {

void createTeachObjects(LayerMain* layer);
void loadTeachBoard(LayerMain* layer, int step);
void onTeachSceneStart(LayerMain* layer);
void onTeachStepPlaced(LayerMain* layer, int step);
void afterClearTeachTransitions(LayerMain* layer);

void createTeachMask(LayerMain* layer);
void updateTeachMask(LayerMain* layer, int subStep);
void addTeach2(LayerMain* layer);
void menuJump1Callback(LayerMain* layer);
void menuJump2Callback(LayerMain* layer);
void addGameMap(LayerMain* layer, bool full);
void showLayerProcess(LayerMain* layer);

// A spin press during step 1 counts only in sub-step 0, where it moves the guide on.
bool spinPressAllowedByTutorial(LayerMain* layer);

// Tutorial pictures alive now (for the state dump and tests).
struct TeachView {
    bool mask = false;
    bool hand = false;
    bool box = false;
    bool tapHint = false;
};
TeachView teachView(LayerMain* layer);

// Drops the process-wide pictures (tests; a fresh start).
void resetTeachObjects();

}  // namespace features
