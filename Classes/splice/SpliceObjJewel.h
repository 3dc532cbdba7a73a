#pragma once
// One cell of the splice board: an instance of the cell layout whose timeline shows one cell
// id (open cell, fixed cell, frame tile, or a piece colour). Plain object, built once into the
// game state's 11 x 11 pool and kept for the process; its node is what a board adds.

#include "engine/RefPtr.h"

namespace engine {
class Node;
class LayoutTimeline;
}  // namespace engine

class SpliceObjJewel {
public:
    SpliceObjJewel();
    ~SpliceObjJewel();
    SpliceObjJewel(const SpliceObjJewel&) = delete;
    SpliceObjJewel& operator=(const SpliceObjJewel&) = delete;

    void setXY(int x, int y);
    void setIdImmediate(int id, bool unused = false);

    engine::Node* getNode() const { return node.get(); }

    int cellId = 1;
    int centerX = 0;
    int centerY = 0;
    engine::RefPtr<engine::Node> node;
    engine::RefPtr<engine::LayoutTimeline> timeline;
};

// The layout every splice cell and piece cell is an instance of; look k at frame k x 5.
inline constexpr const char* kSpliceCellLayout = "Node_Pic_Block.csb";

// A fresh cell node showing look `id`, with its timeline (stored in `timeline` when given).
// Never null: without the layout the node is an empty placeholder (logged), so play goes on.
engine::Node* createSpliceCellNode(int id, engine::RefPtr<engine::LayoutTimeline>* timeline);

// Starts (or reuses) the cell timeline on `node` and holds it at look `id`.
engine::LayoutTimeline* showSpliceCellLook(engine::Node* node, int id);

// Deletes every cell of the game state's board pool (tests, a clean shutdown); a later board
// builds what it needs again.
void releaseSpliceBoardCells();
