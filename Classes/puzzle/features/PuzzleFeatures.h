#pragma once
// The main puzzle's features (props, diamonds, tutorial, quests' reward pieces, video mode, the
// new-version notice) as the main scene's feature set. The game's own set adds the screens to
// it (app/GameFeatures).

#include "puzzle/MainFeatures.h"

namespace features {

class PuzzleFeatures : public MainFeatures {
public:
    void setUpPropButtons(LayerMain* layer) override;
    void updatePropButtons(LayerMain* layer) override;
    void autoSpinModeCheck(LayerMain* layer) override;
    void afterRoundReset(LayerMain* layer) override;
    void createDiamond(LayerMain* layer, engine::Vec2 from, int cellId) override;

    bool createTeachObjects(LayerMain* layer) override;
    void loadTeachBoard(LayerMain* layer, int step) override;
    void onTeachSceneStart(LayerMain* layer) override;
    void onTeachStepPlaced(LayerMain* layer, int step) override;
    void afterClearTeachTransitions(LayerMain* layer) override;
    void addTeach2(LayerMain* layer) override;
    void updateTeachMask(LayerMain* layer, int subStep) override;

    std::optional<puzzle::Piece> rewardPiece(int shape) override;

    bool videoModeGate(LayerMain* layer) override;
    void applyVideoMode(LayerMain* layer) override;
    void roundEnded(LayerMain* layer) override;

    void scheduleNewVersionNotice(LayerMain* layer) override;
};

}  // namespace features
