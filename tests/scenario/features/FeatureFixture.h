#pragma once
// The main scene with the features plugged in: the puzzle's scene fixture, plus the features'
// process-wide state set back around each test.

#include "../puzzle/PuzzleFixture.h"
#include "app/GameFeatures.h"
#include "puzzle/features/QuestMaster.h"
#include "puzzle/features/Tutorial.h"
#include "puzzle/features/VideoMode.h"
#include "puzzle/features/VideoScript.h"
#include "state/Settings.h"
#include "state/SettingsKeys.h"

namespace featuretest {

class FeatureScene : public puzzletest::PuzzleScene {
protected:
    void SetUp() override {
        PuzzleScene::SetUp();
        engine::FileUtils::getInstance()->addSearchPath("res", false);  // the layouts, as at launch
        installGameFeatures();
        endVideoMode();
    }
    void TearDown() override {
        endScene();
        endVideoMode();
        PuzzleScene::TearDown();
    }

    engine::Node* node(const char* name) const { return layer ? layer->findLayoutNode(name) : nullptr; }
    bool tapButton(const char* name) {
        const bool ok = harness->tapNode(node(name));
        harness->step();
        return ok;
    }
    // A press and release on a tray piece without moving: in spin mode it turns.
    void tapSlot(int slot) {
        harness->tap(puzzle::traySlotPos[slot]);
        harness->step();
    }
    int flyingDiamonds() const {
        int n = 0;
        for (engine::Node* child : layer->getChildren()) n += child->getName() == "flying_diamond";
        return n;
    }
    const Quest* quest(const std::string& key) const {
        for (const Quest* q : QuestMaster::shared()->getQuests())
            if (q->key == key) return q;
        return nullptr;
    }
};

}  // namespace featuretest
