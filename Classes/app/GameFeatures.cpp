/*
 * Joins the puzzle to the screens: GameFeatures answers the puzzle's requests for a pause dialog,
 * a rating decision and a result screen by calling the screens functions, and the launch step
 * installs it before the state registrations.
 */
#include "app/GameFeatures.h"

#include <memory>

#include "puzzle/features/FeatureState.h"
#include "puzzle/features/PuzzleFeatures.h"
#include "screens/ScreenMakers.h"

namespace {

class GameFeatures final : public features::PuzzleFeatures {
public:
    engine::Node* createPauseDialog(LayerMain*) override { return screens::createPauseDialog(); }
    bool needRate() override { return screens::needRate(); }
    engine::Node* createResultScreen(LayerMain* main, bool rate) override {
        return screens::createResultScreen(main, rate);
    }
};

}  // namespace

void installGameFeatures() {
    MainFeatures::install(std::make_shared<GameFeatures>());
    screens::connectSplicePause();
    features::registerFeatureState();
    screens::registerScreenState();
}
