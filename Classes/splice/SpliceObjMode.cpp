#include "splice/SpliceObjMode.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/ui/LayoutTimeline.h"
#include "splice/SpliceBoard.h"
#include "splice/SpliceObjJewel.h"
#include "state/uiData.h"

int SpliceObjMode::COLOR_BASE = 0;

namespace {

// A pooled cell node, or a new one when the pool is empty or its next node is still in use:
// a level with more cells than the pool must not take cells away from a live piece.
engine::Node* takeCellNode() {
    if (!uiData::moduleMap.empty()) {
        for (std::size_t tries = 0; tries < uiData::moduleMap.size(); ++tries) {
            engine::Node* node = uiData::getOneModule();
            if (node != nullptr && node->getParent() == nullptr) return node;
        }
    }
    return createSpliceCellNode(1, nullptr);
}

}  // namespace

std::vector<SpliceShapeCells> spliceShapeTable() {
    const ShapeTable& shapes = uiData::getInstance()->spliceShapes;
    std::vector<SpliceShapeCells> table;
    table.reserve(shapes.size());
    for (const auto& shape : shapes) {
        SpliceShapeCells cells;
        for (const auto& cell : shape) cells.push_back({cell.row, cell.col});
        table.push_back(std::move(cells));
    }
    return table;
}

SpliceObjMode* SpliceObjMode::create(int shape, int color, short value) {
    auto* mode = new SpliceObjMode();
    if (mode->init(shape, color, value)) {
        mode->autorelease();
        return mode;
    }
    delete mode;
    return nullptr;
}

SpliceObjMode::~SpliceObjMode() {
    for (engine::Node* cell : cells_) {
        if (cell->getParent() == this) removeChild(cell, true);
    }
    cells_.clear();
    timelines_.clear();
}

bool SpliceObjMode::init() {
    return engine::Node::init();
}

bool SpliceObjMode::init(int shape, short v) {
    return init(shape, -1, v);
}

bool SpliceObjMode::init(int shape, int color, short v) {
    if (!engine::Node::init()) return false;
    if (color == -1) color = ((shape + COLOR_BASE) % 6 + 6) % 6 + 1;
    colorId = color;
    shapeIndex = shape;
    value = v;

    const ShapeTable& shapes = uiData::getInstance()->spliceShapes;
    if (shape < 0 || static_cast<std::size_t>(shape) >= shapes.size()) {
        engine::log("splice shape %d does not exist", shape);
        return false;
    }
    const float w = kSplicePitch;
    const float h = kSplicePitch;
    for (const RowColData& cell : shapes[static_cast<std::size_t>(shape)]) {
        engine::Node* node = takeCellNode();
        node->setOpacity(255);
        timelines_.emplace_back(showSpliceCellLook(node, colorId));
        addChild(node);
        cells_.push_back(node);
        node->setPosition((static_cast<float>(cell.col) + cell.offsetX) * w,
                          (cell.offsetY - static_cast<float>(cell.row)) * h);
        shape_.push_back({cell.row, cell.col});
    }
    setScale(0.f);
    return true;
}

void SpliceObjMode::setOpacity(unsigned char opacity) {
    for (engine::Node* cell : cells_) cell->setOpacity(opacity);
}

engine::Vec2 SpliceObjMode::getJewelPosition() const {
    if (cells_.empty()) return convertToWorldSpace(engine::Vec2::ZERO);
    return cells_.front()->convertToWorldSpace(engine::Vec2::ZERO);
}

bool SpliceObjMode::containsPoint(const engine::Vec2& p) const {
    // the square of one cell as drawn: a piece on a shrunken board has a smaller pitch
    const float pitch = convertToWorldSpace(engine::Vec2(kSplicePitch, 0)).distance(convertToWorldSpace(engine::Vec2::ZERO));
    const float halfW = pitch / 2;
    const float halfH = pitch / 2;
    for (engine::Node* cell : cells_) {
        const engine::Vec2 c = cell->getParent()->convertToWorldSpace(cell->getPosition());
        if (std::fabs(p.x - c.x) <= halfW && std::fabs(p.y - c.y) <= halfH) return true;
    }
    return false;
}

void SpliceObjMode::setJewelsScale(float s) {
    // the cells keep the splice pitch on the 8 x 8 variant too, so they are not enlarged there
    for (engine::Node* cell : cells_) cell->setScale(s);
}
