#pragma once
// The two-step tutorial of the main puzzle: the guide (mask, hand, marker box, tap hint), the
// step layers with their skip buttons, the hand-over between the steps and the end with the
// daily gift.

class MainScene;

namespace features {

void createTeachObjects(MainScene* layer);
void loadTeachBoard(MainScene* layer, int step);
void onTeachSceneStart(MainScene* layer);
void onTeachStepPlaced(MainScene* layer, int step);
void afterClearTeachTransitions(MainScene* layer);

void createTeachMask(MainScene* layer);
void updateTeachMask(MainScene* layer, int subStep);
void addTeach2(MainScene* layer);
void menuJump1Callback(MainScene* layer);
void menuJump2Callback(MainScene* layer);
void addGameMap(MainScene* layer, bool full);
void showLayerProcess(MainScene* layer);

// A spin press during step 1 counts only in sub-step 0, where it moves the guide on.
bool spinPressAllowedByTutorial(MainScene* layer);

// Tutorial pictures alive now (for the state dump and tests).
struct TeachView {
    bool mask = false;
    bool hand = false;
    bool box = false;
    bool tapHint = false;
};
TeachView teachView(MainScene* layer);

// Drops the process-wide pictures (tests; a fresh start).
void resetTeachObjects();

}  // namespace features
