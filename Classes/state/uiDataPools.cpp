// The pools of prebuilt nodes and cells that the loading screen fills, one step per frame.
#include "state/uiData.h"

#include "engine/Node.h"
#include "engine/ui/LayoutLoader.h"

#include "puzzle/ObjJewel.h"
#include "splice/SpliceObjJewel.h"

namespace {
constexpr int kLastPoolStep = 100;
constexpr const char* kBlockLayout = "Node_Pic_Block.csb";
}  // namespace

// Each call up to step 100 adds one node, so steps 1 to 100 give 100 nodes, and running the steps
// again adds more. When the layout gives no node, the pool is simply one shorter.
void uiData::loadObj(int step) {
    if (step > kLastPoolStep) {
        return;
    }
    if (engine::Node* node = engine::LayoutLoader::createNode(kBlockLayout)) {
        node->retain();  // the pool's reference, for the whole process
        moduleMap.push_back(node);
    }
    if (step != kLastPoolStep) {
        return;
    }
    if (bgobjmap.empty()) {
        bgobjmap.assign(11, std::vector<SpliceObjJewel*>(11, nullptr));
    }
    if (mainBgObjmap.empty()) {
        mainBgObjmap.assign(10, std::vector<ObjJewel*>(10, nullptr));
    }
    // Only null slots are filled, so repeating the last step keeps the cells that are already
    // there.
    for (auto& row : bgobjmap) {
        for (auto& cell : row) {
            if (cell == nullptr) {
                cell = new SpliceObjJewel();
            }
        }
    }
    for (auto& row : mainBgObjmap) {
        for (auto& cell : row) {
            if (cell == nullptr) {
                cell = new ObjJewel();
            }
        }
    }
}

// Undoes loadObj: gives back the reference taken on each node and deletes the cells. Emptying the
// grids also matters for a later load, which sizes them only when they are empty.
void uiData::releasePools() {
    for (engine::Node* node : moduleMap) {
        node->release();
    }
    moduleMap.clear();
    moduleIdx = 0;
    for (auto& row : bgobjmap) {
        for (auto* cell : row) {
            delete cell;
        }
    }
    for (auto& row : mainBgObjmap) {
        for (auto* cell : row) {
            delete cell;
        }
    }
    bgobjmap.clear();
    mainBgObjmap.clear();
}
