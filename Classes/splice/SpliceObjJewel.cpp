#include "splice/SpliceObjJewel.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutTimeline.h"
#include "state/uiData.h"

namespace {
// The cell timeline runs under this tag so it can be found again on a reused node.
constexpr int kCellTimelineTag = 0x5c11;
// setIdImmediate stops whatever runs under this tag (a cell's pop or flash).
constexpr int kCellEffectTag = 1;
}  // namespace

engine::LayoutTimeline* showSpliceCellLook(engine::Node* node, int id) {
    if (node == nullptr) return nullptr;
    auto* timeline = dynamic_cast<engine::LayoutTimeline*>(node->getActionByTag(kCellTimelineTag));
    if (timeline == nullptr) {
        timeline = engine::LayoutLoader::createTimeline(kSpliceCellLayout);
        if (timeline == nullptr) return nullptr;
        timeline->setTag(kCellTimelineTag);
        node->runAction(timeline);
    }
    timeline->gotoFrameAndPause(id * 5);
    return timeline;
}

engine::Node* createSpliceCellNode(int id, engine::RefPtr<engine::LayoutTimeline>* timeline) {
    engine::Node* node = engine::LayoutLoader::createNode(kSpliceCellLayout);
    if (node == nullptr) {
        engine::log("splice cell layout %s is missing", kSpliceCellLayout);
        node = engine::Node::create();
    }
    engine::LayoutTimeline* t = showSpliceCellLook(node, id);
    if (timeline != nullptr) *timeline = t;
    return node;
}

SpliceObjJewel::SpliceObjJewel() {
    node = createSpliceCellNode(cellId, &timeline);
}

SpliceObjJewel::~SpliceObjJewel() {
    if (node && node->getParent() != nullptr) node->removeFromParent();
}

void SpliceObjJewel::setXY(int x, int y) {
    centerX = x;
    centerY = y;
    node->setPosition(static_cast<float>(x), static_cast<float>(y));
}

void SpliceObjJewel::setIdImmediate(int id, bool) {
    cellId = id;
    node->stopActionByTag(kCellEffectTag);
    node->setScale(1.0f);
    // the pause dialog or a scene change may have stopped the timeline: start it again
    engine::LayoutTimeline* t = showSpliceCellLook(node.get(), id);
    if (t != nullptr) timeline = t;
    node->setRotation(0);
    node->setLocalZOrder(0);
    node->setPosition(static_cast<float>(centerX), static_cast<float>(centerY));
}

void releaseSpliceBoardCells() {
    for (auto& line : uiData::bgobjmap) {
        for (auto& cell : line) {
            delete cell;
            cell = nullptr;
        }
    }
}
