/*
 * Keeps each board cell's picture in step with its state id: placing, previewing, clearing and
 * resting all end in a frame of the picture's timeline. The id and diamond mark are reached
 * through pointers, so after viewOf a write here lands in the round at once, while the picture may
 * still be animating. A cleared cell is therefore already empty while its old picture flies away,
 * and the code that shows a cell at rest stops that flight by its tag first.
 */
#include "puzzle/ObjJewel.h"

#include <cstdlib>

#include "engine/ActionEase.h"
#include "engine/Actions.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "puzzle/PuzzleServices.h"
#include "state/uiData.h"

using namespace engine;

namespace {
constexpr int kFlyOffTag = 1;
constexpr const char* kCellLayout = "Node_Pic_BaoShi.csb";

// Dividing by 2^31 keeps the result below 1, even for a RAND_MAX of 2^31 - 1.
double randUnit() { return static_cast<double>(std::rand()) / 2147483648.0; }
}  // namespace

CellPicture createCellPicture() {
    CellPicture p;
    p.node = puzzle::services::loadLayout(kCellLayout);
    if (!p.node) {
        static bool logged = false;
        if (!logged) log("cell layout %s missing: cells drawn as bare nodes", kCellLayout);
        logged = true;
        p.node = Node::create();
        return p;
    }
    p.timeline = puzzle::services::createTimeline(kCellLayout);
    if (p.timeline) p.node->runAction(p.timeline);
    return p;
}

float ObjJewel::normalScale() { return uiData::engineCol == 8 ? 1.2f : 1.0f; }

void ObjJewel::showLook(Action* timeline, int look) {
    if (timeline) puzzle::services::timelineShowFrame(timeline, 5 * look);
}

// Only the pointers move: the old id and mark are not copied over and the look is not refreshed.
// Both referenced variables must outlive the cell's use of them.
void ObjJewel::viewOf(int& id, bool& diamond) {
    cellId.holdAt(&id);
    isDiamond.holdAt(&diamond);
}

ObjJewel::ObjJewel() {
    const CellPicture p = createCellPicture();
    picture_ = p.node;
    timeline_ = p.timeline;
}

ObjJewel::~ObjJewel() {
    // The parent holds the picture too, so dropping the RefPtr alone would leave it on screen.
    if (picture_ && picture_->getParent()) picture_->removeFromParent();
}

void ObjJewel::setLook(int look) {
    look_ = look;
    showLook(timeline_.get(), look);
}

void ObjJewel::setID(int id, bool animate, int /*delay*/) {
    cellId = id;
    shadowId = 0;
    if (id == 0 && animate) {
        // Returns before setLook, so the flying picture keeps the look of the cleared cell.
        flyOff();
        return;
    }
    if (animate) picture_->setScale(0.1f);
    picture_->runAction(ScaleTo::create(0.3f, normalScale()));
    setLook(id);
}

void ObjJewel::setIdImmediate(int id, bool /*withEffect*/) {
    cellId = id;
    // A flight still running would go on moving the picture and overwrite the rest state set
    // below.
    picture_->stopActionByTag(kFlyOffTag);
    picture_->setScale(normalScale());
    setLook(id);
    picture_->setRotation(0);
    picture_->setLocalZOrder(0);
    picture_->setPosition(Vec2(centerX, centerY));
}

void ObjJewel::setShadowID(int id) {
    shadowId = id;
    setLook(id);
}

void ObjJewel::setShadowXY(bool on, bool force) {
    if (on) {
        picture_->stopActionByTag(kFlyOffTag);
        picture_->setScale(normalScale());
        picture_->setRotation(0);
        picture_->setLocalZOrder(0);
        shadowX = centerX - 1;
        shadowY = centerY + 1;
        picture_->setPosition(Vec2(shadowX, shadowY));
        return;
    }
    const Vec2& p = picture_->getPosition();
    // Only a picture still standing at the preview point goes back, so one that is elsewhere, say
    // in flight, is left alone unless forced. With centre (100, 200) that point is (99, 201).
    if ((p.x == shadowX && p.y == shadowY) || force) picture_->setPosition(Vec2(centerX, centerY));
}

void ObjJewel::setXY(int x, int y) {
    centerX = x;
    centerY = y;
    picture_->setPosition(Vec2(x, y));
}

void ObjJewel::setDisExp(int delay) {
    setID(0, true, delay);
    shadowId = 0;
    isDiamond = false;
}

void ObjJewel::flyOff() {
    const double r1 = randUnit(), r2 = randUnit(), r3 = randUnit(), r4 = randUnit();
    // Sideways drift from -100 to just under 100, doubled at the end point: r1 = 0.75 gives 50,
    // and the flight ends 100 to the right and at least 1000 below its start.
    const float x = static_cast<float>(r1 * 200 - 100);
    BezierConfig path;
    path.controlPoint_1 = Vec2(0, 0);
    path.controlPoint_2 = Vec2(x, static_cast<float>(r2 * 100 + 400));
    path.endPosition = Vec2(2 * x, static_cast<float>(-(r3 * 200) - 1000));
    const float duration = static_cast<float>(r4 / 3 + 0.4);
    picture_->setLocalZOrder(1009);
    Node* pic = picture_.get();
    auto* fly = Sequence::create(EaseIn::create(BezierBy::create(duration, path), 1.0f), CallFunc::create([this, pic] {
                                     // Reads the id on landing, not at launch, so a cell refilled
                                     // during the flight shows its new id.
                                     setLook(cellId);
                                     pic->setRotation(0);
                                     pic->setLocalZOrder(0);
                                     pic->setPosition(Vec2(centerX, centerY));
                                 }));
    fly->setTag(kFlyOffTag);
    pic->runAction(fly);
}
