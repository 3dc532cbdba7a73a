#pragma once
// The rate dialog: one to five stars. A low rating thanks the player and opens the feedback
// form; a high one opens the store's rating page. Every way out advances the flow queue once.

#include "screens/LayerBase.h"

// Touches go to the base handlers, which claim every touch: nothing below the dialog gets one.
class LayerRate : public LayerBase {
public:
    static LayerRate* create();
    ~LayerRate() override;

    bool init() override;
    const char* getTypeName() const override { return "LayerRate"; }
    void menuCloseCallback(engine::Ref* sender, TouchType type) override;

    // The stars chosen (5 until the player picks) and the star the attract animation lights next.
    static int rateStarNum;
    static int rateLightIndex;

    // When set, the chosen rating is written to the settings store.
    bool saveResult = false;

    void onStarChosen(engine::Node* starButton);
    void onSubmit();

private:
    engine::Node* star(int i) const;  // "Star_i", 1..5
    void showStarsUpTo(int n);
    void lightNext();
    void allOff();
    void finishAttract();
    void askFeedbackOrStore(bool feedback);
    void closeAndContinue();

    engine::Node* panel_ = nullptr;
    engine::Node* closeButton_ = nullptr;
};
