#pragma once
// The main board's still parts drawn once: the board panel and every cell's empty look are
// composed into one picture, and a cell at rest in its empty look draws nothing of its own.
// Where a cell shows anything else (a piece, its preview, a clear flying off) the panel alone
// is shown under it, from a second composed picture, so every look is drawn as before.

#include <vector>

#include "engine/Node.h"
#include "engine/RefPtr.h"

namespace engine {
class ComposedPicture;
}
class ObjJewel;

class BoardBackdrop : public engine::Node {
public:
    // `panel` is the board panel's sprite (its children still draw themselves); `cells` are the
    // board's cells, placed at their centres, to be children of `layer` as the backdrop is.
    static BoardBackdrop* create(engine::Node* panel, const std::vector<std::vector<ObjJewel*>>& cells,
                                 engine::Node* layer);

    const char* getTypeName() const override { return "BoardBackdrop"; }
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld) override;
    // Off, the panel and every cell draw themselves as if there were no backdrop (on by default).
    void setComposing(bool on);
    bool isComposing() const { return composing_; }
    void onEnter() override;
    void onExit() override;

    // For tests: the cells drawn by the backdrop in the last frame ([row][col], row by row).
    const std::vector<bool>& cellsShown() const { return shown_; }
    engine::ComposedPicture* withCells() const { return withCells_; }

private:
    BoardBackdrop() = default;
    bool atRest(const ObjJewel& cell, engine::Node* look) const;
    // While on the stage the backdrop draws the panel's own picture; off, everything draws itself.
    void drawInstead(bool on);

    engine::RefPtr<engine::Node> panel_;
    std::vector<ObjJewel*> cells_;      // row by row
    std::vector<engine::Node*> looks_;  // each cell's empty look at rest, in withCells_
    int columns_ = 0;
    engine::ComposedPicture* withCells_ = nullptr;  // the panel and every empty look
    engine::ComposedPicture* panelOnly_ = nullptr;
    engine::Rect area_;
    engine::Size pitch_;
    std::vector<bool> shown_;
    bool composing_ = true;
};
