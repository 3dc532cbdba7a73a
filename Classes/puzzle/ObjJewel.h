#pragma once
// One main-board cell: its state id (also its look) and its picture. Cells are made once per
// process (the pool of uiData::mainBgObjmap) and their pictures are re-added to every main scene.
// A pool cell's id and diamond mark are views of the main round's cell: the round holds them.

// A value held elsewhere, read and written as a plain field.
template <typename T>
class HeldValue {
public:
    explicit HeldValue(T* at) : at_(at) {}
    HeldValue(const HeldValue&) = delete;
    operator T() const { return *at_; }
    HeldValue& operator=(T v) {
        *at_ = v;
        return *this;
    }
    HeldValue& operator=(const HeldValue& other) { return *this = T(other); }
    void holdAt(T* at) { at_ = at; }

private:
    T* at_;
};

#include "engine/RefPtr.h"

namespace engine {
class Action;
class Node;
}  // namespace engine

class ObjJewel {
public:
    ObjJewel();  // holds its own id (1) and mark until it is made a view
    ~ObjJewel();
    ObjJewel(const ObjJewel&) = delete;
    ObjJewel& operator=(const ObjJewel&) = delete;

    // From now on the cell's id and diamond mark are these.
    void viewOf(int& id, bool& diamond);

private:
    int ownId_ = 1;
    bool ownDiamond_ = false;

public:
    HeldValue<int> cellId{&ownId_};
    int shadowId = -1;
    int centerX = 0;
    int centerY = 0;
    int shadowX = 0;
    int shadowY = 0;
    HeldValue<bool> isDiamond{&ownDiamond_};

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
