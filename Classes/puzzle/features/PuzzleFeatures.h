#pragma once
// The main puzzle's features (props, diamonds, tutorial, quests' reward pieces, video mode, the
// new-version notice) as the main scene's feature set. The game's own set adds the screens to
// it (app/GameFeatures).

#include "puzzle/MainFeatures.h"

namespace features {

class PuzzleFeatures : public MainFeatures {
public:
    void setUpPropButtons(MainScene* layer) override;
    void updatePropButtons(MainScene* layer) override;
    void autoSpinModeCheck(MainScene* layer) override;
    void afterRoundReset(MainScene* layer) override;
    void createDiamond(MainScene* layer, engine::Vec2 from, int cellId) override;

    bool createTeachObjects(MainScene* layer) override;
    void loadTeachBoard(MainScene* layer, int step) override;
    void onTeachSceneStart(MainScene* layer) override;
    void onTeachStepPlaced(MainScene* layer, int step) override;
    void afterClearTeachTransitions(MainScene* layer) override;
    void addTeach2(MainScene* layer) override;
    void updateTeachMask(MainScene* layer, int subStep) override;

    std::optional<puzzle::Piece> rewardPiece(int shape) override;

    bool videoModeGate(MainScene* layer) override;
    void applyVideoMode(MainScene* layer) override;
    void roundEnded(MainScene* layer) override;

    void scheduleNewVersionNotice(MainScene* layer) override;
};

}  // namespace features
