#pragma once
// A splice piece: one cell node per shape cell, laid out around the centre of the shape's
// bounding box. Cell nodes come from the game state's round-robin pool.

#include <cstdint>
#include <vector>

#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "splice/SpliceTypes.h"

namespace engine {
class LayoutTimeline;
}

class SpliceObjMode : public engine::Node {
public:
    // Colour offset of the level, so init(shape, value) gives each shape a colour per level.
    static int COLOR_BASE;

    static SpliceObjMode* create(int shape, int color, short value);

    ~SpliceObjMode() override;
    const char* getTypeName() const override { return "SpliceObjMode"; }

    // Sets the opacity of every cell (the piece node itself keeps its own).
    void setOpacity(unsigned char opacity) override;
    bool init() override;
    virtual bool init(int shape, short value);
    virtual bool init(int shape, int color, short value);

    // World position of the reference (first) cell.
    engine::Vec2 getJewelPosition() const;
    // Whether p lies in the pitch x pitch square around any cell.
    bool containsPoint(const engine::Vec2& p) const;
    void setJewelsScale(float s);

    int shapeIndex = 0;
    int colorId = 1;
    int placeRow = 0;
    int placeCol = 0;
    short value = 0;

    const std::vector<engine::Node*>& cells() const { return cells_; }
    // The shape as row/column offsets (empty for an unknown shape).
    const SpliceShapeCells& shapeCells() const { return shape_; }

private:
    std::vector<engine::Node*> cells_;
    std::vector<engine::RefPtr<engine::LayoutTimeline>> timelines_;
    SpliceShapeCells shape_;
};

// The splice shapes of the game state as row/column offsets.
std::vector<SpliceShapeCells> spliceShapeTable();
