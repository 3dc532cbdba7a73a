#pragma once
// A board's still parts drawn once: the board panel and every cell's look at rest are composed
// into one picture, and a cell showing its look at rest draws nothing of its own. Where a cell
// shows anything else (a piece, its preview, a clear flying off) the panel alone is shown under
// it, from a second composed picture, so every look is drawn as before.

#include <vector>

#include "engine/Node.h"
#include "engine/Rect.h"
#include "engine/RefPtr.h"

namespace engine {
class ComposedPicture;
}

class BoardBackdrop : public engine::Node {
public:
    struct Cell {
        engine::Node* picture = nullptr;   // the live cell, a child of the backdrop's parent
        engine::Node* restLook = nullptr;  // a node that draws as the cell at rest (the backdrop keeps it)
        engine::Rect slot;                 // the cell's square of the board, in the parent's space
    };
    // `panel` is the board panel's sprite (its children still draw themselves); the backdrop is
    // to be added to `layer`, right before the cells in drawing order. nullptr without a panel.
    static BoardBackdrop* create(engine::Node* panel, const std::vector<Cell>& cells, engine::Node* layer);

    const char* getTypeName() const override { return "BoardBackdrop"; }
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld) override;
    void onEnter() override;
    void onExit() override;
    // Off, the panel and every cell draw themselves as if there were no backdrop (on by default).
    void setComposing(bool on);
    bool isComposing() const { return composing_; }

    // For tests: the cells the backdrop drew in the last frame, in the order given.
    const std::vector<bool>& cellsShown() const { return shown_; }
    engine::ComposedPicture* withCells() const { return withCells_; }

private:
    BoardBackdrop() = default;
    bool atRest(const Cell& cell) const;
    // While on the stage the backdrop draws the panel's own picture; off, everything draws itself.
    void drawInstead(bool on);

    engine::RefPtr<engine::Node> panel_;
    std::vector<Cell> cells_;
    engine::ComposedPicture* withCells_ = nullptr;  // the panel and every look at rest
    engine::ComposedPicture* panelOnly_ = nullptr;
    std::vector<bool> shown_;
    bool composing_ = true;
};
