/*
 * Builds a tray piece from the shape table as a node with one picture per cell, and switches it
 * between bright and grey. Pictures, timelines, looks and grey overlays sit in parallel vectors
 * filled together by init, and later calls rely on a shared index. Colour and diamond mask are
 * settled before the cells are made, since each cell's look depends on both.
 */
#include "puzzle/ObjMode.h"

#include "puzzle/DataNode.h"
#include "puzzle/ObjJewel.h"
#include "puzzle/PuzzleServices.h"
#include "puzzle/SharedRandom.h"
#include "state/uiData.h"

using namespace engine;

int ObjMode::COLOR_BASE = 0;

// Gives 1 to 6 for a non-negative sum: shape 7 with base 2 is 9 % 6 + 1 = 4.
int ObjMode::getColorId(int shapeIndex) { return (shapeIndex + COLOR_BASE) % 6 + 1; }

ObjMode* ObjMode::create(int shapeIndex, int diamondMask) { return create(shapeIndex, -1, diamondMask); }

ObjMode* ObjMode::create(int shapeIndex, int colorId, int diamondMask) {
    auto* piece = new ObjMode();
    if (piece->init(shapeIndex, colorId, diamondMask)) {
        // The caller gets no reference of its own and must add or retain the piece to keep it.
        piece->autorelease();
        return piece;
    }
    delete piece;
    return nullptr;
}

bool ObjMode::init(int shape, int mask) { return init(shape, -1, mask); }

bool ObjMode::init(int shape, int color, int mask) {
    if (!Node::init()) return false;
    if (color == -1) color = getColorId(shape);
    colorId = color;
    shapeIndex = shape;

    const auto& shapes = uiData::getInstance()->modeShapes;
    static const std::vector<RowColData> kNoCells;
    // An index outside the table gives a piece with no cells; init still succeeds.
    const auto& cells = shape >= 0 && shape < static_cast<int>(shapes.size()) ? shapes[shape] : kNoCells;
    const int n = static_cast<int>(cells.size());
    diamondMask = puzzle::resolveDiamondMask(mask, n);

    const std::string& greyImage = DataNode::shared()->blockGrey();
    for (int i = 0; i < n; ++i) {
        const RowColData& c = cells[i];
        const CellPicture pic = createCellPicture();
        const bool diamond = (diamondMask >> i) & 1;
        // Diamond looks lie 7 above the plain ones: colour 3 shows look 3, or 10 as a diamond.
        ObjJewel::showLook(pic.timeline, diamond ? colorId + 7 : colorId);
        looks_.push_back(diamond ? colorId + 7 : colorId);
        addChild(pic.node);
        // Rows count downwards while y grows upwards, so the row is subtracted.
        pic.node->setPosition(Vec2((c.col + c.offsetX) * uiData::engineSpaceW, (c.offsetY - c.row) * uiData::engineSpaceH));
        pic.node->setScale(ObjJewel::normalScale());
        Node* grey = puzzle::services::makeImageSprite(greyImage);
        grey->setName("grey");
        grey->setVisible(false);
        pic.node->addChild(grey);
        cells_.push_back(pic.node);
        timelines_.push_back(pic.timeline);
        greys_.push_back(grey);
    }
    // The piece starts invisible; whoever shows it must scale it up.
    setScale(0);
    return true;
}

Vec2 ObjMode::getJewelPosition() const {
    if (cells_.empty()) return convertToWorldSpace(Vec2(0, 0));
    return convertToWorldSpace(cells_[0]->getPosition());
}

void ObjMode::setJewelsBright(bool bright) {
    isBright = bright;
    for (size_t i = 0; i < cells_.size(); ++i) {
        greys_[i]->setVisible(!bright);
        ObjJewel::showLook(timelines_[i], bright ? colorId : 20);
        looks_[i] = bright ? colorId : 20;
    }
}

void ObjMode::setJewelsScale(float s) {
    const float k = uiData::engineCol == 8 ? 1.2f : 1.0f;
    // The 8-column factor is applied again because setScale replaces the cell's scale: s = 0.5
    // gives 0.6 there, 0.5 otherwise.
    for (Node* c : cells_) c->setScale(s * k);
}
