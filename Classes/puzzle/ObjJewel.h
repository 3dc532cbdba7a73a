#pragma once
// One main-board cell: its state id (also its look) and its picture. Cells are made once per
// process (the pool of uiData::mainBgObjmap) and their pictures are re-added to every main scene.

#include "engine/RefPtr.h"

namespace engine {
class Action;
class Node;
}  // namespace engine

class ObjJewel {
public:
    ObjJewel();
    ~ObjJewel();
    ObjJewel(const ObjJewel&) = delete;
    ObjJewel& operator=(const ObjJewel&) = delete;

    int cellId = 1;
    int shadowId = -1;
    int centerX = 0;
    int centerY = 0;
    int shadowX = 0;
    int shadowY = 0;
    bool isDiamond = false;

    void setID(int id, bool animate, int delay);
    void setIdImmediate(int id, bool withEffect);
    void setShadowID(int id);
    void setShadowXY(bool on, bool force);
    void setXY(int x, int y);
    int getCenterX() const { return centerX; }
    int getCenterY() const { return centerY; }
    void setDisExp(int delay);

    engine::Node* picture() const { return picture_.get(); }
    engine::Action* timeline() const { return timeline_.get(); }
    // The look shown now (frame / 5 of the picture's timeline).
    int look() const { return look_; }

    // Scale of a cell picture at rest: 1.2 on the 8 x 8 board, else 1.0.
    static float normalScale();
    // Shows look k on a cell picture's timeline (frame 5 k).
    static void showLook(engine::Action* timeline, int look);

private:
    void setLook(int look);
    void flyOff();

    engine::RefPtr<engine::Node> picture_;
    engine::RefPtr<engine::Action> timeline_;
    int look_ = 0;
};

// A cell picture ("Node_Pic_BaoShi.csb" with its timeline running on it). When the layout is
// missing a bare node stands in, so the board still works (and logs why).
struct CellPicture {
    engine::Node* node = nullptr;
    engine::Action* timeline = nullptr;
};
CellPicture createCellPicture();
