#pragma once
// The screens the main puzzle and the splice levels open (the pause dialog, the result screen)
// and the screens' part of the state dump.

namespace engine {
class Node;
}
class LayerMain;

namespace screens {

// The pause dialog, created and initialised.
engine::Node* createPauseDialog();
// The result screen for the rate flag: initialised, next(rate) called, tied to the main scene.
engine::Node* createResultScreen(LayerMain* main, bool rate);
bool needRate();
// The splice levels' pause button opens the same pause dialog.
void connectSplicePause();
void registerScreenState();

}  // namespace screens
