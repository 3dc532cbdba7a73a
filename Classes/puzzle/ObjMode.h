#pragma once
// One main-puzzle piece: a node with one cell picture per shape cell (in shape order), each with
// a hidden grey overlay; some cells may be diamonds (bit i of the mask for cell i).

#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"

namespace engine {
class Action;
}  // namespace engine

class ObjMode : public engine::Node {
public:
    // Colour base of the round: the colour of shape k is (k + COLOR_BASE) mod 6 + 1.
    static int COLOR_BASE;
    static int getColorId(int shapeIndex);

    static ObjMode* create(int shapeIndex, int diamondMask);
    // colorId -1: the shape's colour. diamondMask -1: one random diamond cell.
    static ObjMode* create(int shapeIndex, int colorId, int diamondMask);

    virtual bool init(int shapeIndex, int diamondMask);
    virtual bool init(int shapeIndex, int colorId, int diamondMask);
    const char* getTypeName() const override { return "ObjMode"; }

    int shapeIndex = 0;
    int colorId = 1;
    std::uint16_t diamondMask = 0;
    bool isBright = true;

    // World position of the first cell picture's origin.
    engine::Vec2 getJewelPosition() const;
    void setJewelsBright(bool bright);
    void setJewelsScale(float s);

    const std::vector<engine::Node*>& cellPictures() const { return cells_; }
    const std::vector<engine::Action*>& cellTimelines() const { return timelines_; }
    // The look each cell shows now.
    const std::vector<int>& cellLooks() const { return looks_; }
    const std::vector<engine::Node*>& greyOverlays() const { return greys_; }

private:
    std::vector<engine::Node*> cells_;  // children of this node
    std::vector<engine::Action*> timelines_;
    std::vector<int> looks_;
    std::vector<engine::Node*> greys_;  // children of the cell pictures
};
