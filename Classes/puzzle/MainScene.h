#pragma once
// What the features (props, diamonds, the tutorial, video mode, the new-version notice) may do
// on the main scene: ask and change the round through its operations, with the scene showing
// the change, and a few calls on the scene itself. The main layer is one.

#include <array>
#include <functional>
#include <string>

#include "puzzle/Round.h"

namespace engine {
class Node;
}

class MainScene {
public:
    virtual ~MainScene() = default;

    // ---- the round ----
    // The round, with the values others own brought in (the tutorial step, the day's counters).
    virtual puzzle::Round& round() = 0;
    virtual bool roundOver() const = 0;
    // Every cell, or one, shows the round's board as it stands, without animation.
    virtual void showBoard() = 0;
    virtual void showCellNow(int row, int col) = 0;
    // The tray emptied, a piece put into a slot, a tray dealt (the scene's deal: the tutorial's
    // pieces, a saved tray, the round's deal), each with its pictures.
    virtual void emptyTray() = 0;
    virtual void putTrayPiece(int slot, const puzzle::Piece& piece) = 0;
    virtual void dealTray() = 0;
    // The game-over test shown (dimmed pieces, the hint); true when nothing fits.
    virtual bool testGameOver() = 0;
    // The round is over now: the grey board, the notice, then the revive offer or the end.
    virtual void endRound() = 0;

    // ---- the scene ----
    // The layer the features' pictures go on.
    virtual engine::Node* view() = 0;
    // A node of the scene's layout by name, or null.
    virtual engine::Node* layoutNode(const std::string& name) const = 0;
    virtual engine::Node* spinButtonNode() const = 0;
    // The board panel: x, y of its lower left corner, width, height.
    virtual const std::array<int, 4>& boardPanel() const = 0;
    // The tutorial's step within step 1 (the drag reads it).
    virtual int teachStep() const = 0;
    virtual void setTeachStep(int subStep) = 0;
    // A rewarded video; `answer` runs only while this scene is still the running main scene.
    virtual void requestVideo(const std::string& tag, std::function<void(MainScene&, bool watched)> answer) = 0;
};
