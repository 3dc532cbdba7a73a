// The drag feel, the landing preview and spin-mode taps, through touches.
#include "PuzzleFixture.h"
#include "state/Settings.h"
#include "state/SettingsKeys.h"

namespace puzzletest {
namespace {

using namespace puzzle;

TEST_F(PuzzleScene, DragFeelFromTheFirstStartAndTheRemoteSwitch) {
    // Type 0 leaves the feel to the new-user setting: 1 gives 1.456, 0 gives 1.0. The other types
    // override it: 1 gives 1.0 even to a new user, 2 gives 1.456 even to an old one, and 3 gives
    // 1.0 with the offset raised to 200.
    struct Case {
        int newUser;      // setting before the scene (-1: first start)
        int teach;        // tutorial step
        int remoteType;   // "move_scale_type"
        float scale;
        int offset;
        // A first start stores 1 at tutorial step 0 and 0 at step 4; a setting that already exists
        // is left as it was.
        int newUserAfter;
    } cases[] = {
        {-1, 4, 0, 1.0f, 100, 0},     {-1, 0, 0, 1.456f, 100, 1}, {1, 4, 0, 1.456f, 100, 1},
        {0, 4, 0, 1.0f, 100, 0},      {0, 4, 2, 1.456f, 100, 0},  {1, 4, 1, 1.0f, 100, 1},
        {1, 4, 3, 1.0f, 200, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.newUser << " " << c.teach << " " << c.remoteType);
        // A first start means the key is absent, which storing -1 would not reproduce.
        if (c.newUser == -1) engine::UserDefault::getInstance()->deleteValueForKey(SettingsKeys::kNewUser);
        else Settings::setInt(SettingsKeys::kNewUser, c.newUser);
        // The remote value and the tutorial step are set ahead of start(), because the feel is
        // checked right after it.
        ints["move_scale_type"] = c.remoteType;
        uiData::teachIndex = c.teach;
        ASSERT_TRUE(start());
        EXPECT_FLOAT_EQ(moveScale, c.scale);
        EXPECT_EQ(moveOffset, c.offset);
        // The default of -9 matches no expected value, so a setting that was never written fails
        // here.
        EXPECT_EQ(Settings::getInt(SettingsKeys::kNewUser, -9), c.newUserAfter);
        endScene();
    }
}

// Moves are measured from where the touch began and multiplied by moveScale, on top of the lift of
// 100.
TEST_F(PuzzleScene, TheHeldPieceMovesMagnifiedAndNeverBelowItsSlot) {
    Settings::setInt(SettingsKeys::kNewUser, 1);
    ASSERT_TRUE(start());
    ASSERT_FLOAT_EQ(moveScale, 1.456f);
    settle();
    const engine::Vec2 slot = traySlotPos[1];
    harness->touchDown(slot);
    ObjMode* piece = tray[1].get();
    EXPECT_EQ(piece->getPosition(), engine::Vec2(slot.x, slot.y + 100));  // lifted
    EXPECT_FLOAT_EQ(piece->getScale(), 1.0f);
    EXPECT_EQ(piece->getLocalZOrder(), 99999);
    harness->touchMove(slot + engine::Vec2(0, 100));
    // 100 up by touch becomes 100 * 1.456 = 145.6, added to the lift.
    EXPECT_NEAR(piece->getPositionY(), slot.y + 100 + 145.6f, 0.01f);
    harness->touchMove(slot + engine::Vec2(30, -300));
    EXPECT_NEAR(piece->getPositionX(), slot.x + 30 * 1.456f, 0.01f);
    // Unclamped, the piece would be at 100 - 300 * 1.456 = -336.8 from the slot; its height stops
    // at the slot's own while x still follows the touch.
    EXPECT_FLOAT_EQ(piece->getPositionY(), slot.y);
    // another touch cannot start while a piece is held
    EXPECT_TRUE(layer->trayBusy());
    harness->touchUp(slot + engine::Vec2(30, -300));
    harness->stepSeconds(0.3f);
    EXPECT_EQ(piece->getPosition(), slot);
    EXPECT_FALSE(layer->trayBusy());
}

TEST_F(PuzzleScene, PreviewShowsTheLandingCellsAndTheLineAboutToClear) {
    uiData::gridData_.assign(10, std::vector<int>(10, 0));
    // Row 4 lacks only column 0, so the dot dropped there completes it.
    for (int c = 1; c < 10; ++c) uiData::gridData_[4][c] = 3;
    uiData::waitGroupData_ = {0, -1, -1};  // a dot
    ASSERT_TRUE(start());
    const engine::Vec2 to = dropPoint(0, 4, 0);
    harness->touchDown(traySlotPos[0]);
    harness->touchMove(to);
    ObjJewel* landing = layer->cellAt(4, 0);
    const int color = tray[0]->colorId;
    // The preview lives in shadowId and the picture; cellId stays untouched until the piece is
    // released.
    EXPECT_EQ(landing->shadowId, color);
    EXPECT_EQ(landing->picture()->getOpacity(), 150);
    EXPECT_EQ(landing->cellId, 0);  // not placed yet
    for (int c = 1; c < 10; ++c) {
        EXPECT_EQ(layer->cellAt(4, c)->shadowId, color) << c;  // the row shows the piece's colour
        EXPECT_EQ(layer->cellAt(4, c)->picture()->getPosition(),
                  engine::Vec2(layer->cellAt(4, c)->centerX - 1, layer->cellAt(4, c)->centerY + 1));
    }
    // moving away clears the preview
    harness->touchMove(to + engine::Vec2(0, 67 * 3 / moveScale));
    // The touch rose by 67 * 3 / moveScale, so the magnified piece rose 201, three cells of 67. It
    // now hovers over the empty row 1, where it completes nothing.
    EXPECT_EQ(layer->cellAt(4, 5)->look(), 3);  // its own look again
    EXPECT_EQ(layer->cellAt(4, 5)->picture()->getPosition(),
              engine::Vec2(layer->cellAt(4, 5)->centerX, layer->cellAt(4, 5)->centerY));
    EXPECT_EQ(landing->picture()->getOpacity(), 255);
    harness->touchUp(to + engine::Vec2(0, 67 * 3 / moveScale));
}

// In spin mode a touch is a tap until it moves far enough in a direction that counts as a drag;
// only then is the piece lifted.
TEST_F(PuzzleScene, SpinModeTapTurnsThePieceAndASmallMoveIsNoDrag) {
    ASSERT_TRUE(start());
    settle();
    spinMode = true;
    spinCount = 1;
    const engine::Vec2 slot = traySlotPos[0];
    harness->touchDown(slot);
    EXPECT_EQ(tray[0]->getPosition(), slot);  // stays in the tray
    harness->touchMove(slot + engine::Vec2(-30, 0));  // leftward: not a drag
    harness->touchUp(slot + engine::Vec2(-30, 0));
    // The slot's angle changes at once on release, while the piece's rotation is checked after 0.2
    // seconds of frames.
    EXPECT_EQ(slotAngle[0], 90);
    harness->stepSeconds(0.2f);
    EXPECT_FLOAT_EQ(tray[0]->getRotation(), 90.0f);
    EXPECT_FLOAT_EQ(tray[0]->getScale(), 0.4f);
    EXPECT_EQ(trayCount(), 3);

    // (0, 10) starts a drag: the piece is lifted and the other slots turn back
    slotAngle[1] = 180;
    harness->touchDown(slot);
    harness->touchMove(slot + engine::Vec2(0, 10));
    EXPECT_EQ(tray[0]->getPositionY(), slot.y + 100 + 10 * moveScale);
    EXPECT_EQ(slotAngle[1], 0);
    EXPECT_EQ(slotAngle[0], 90);
    harness->touchUp(slot + engine::Vec2(0, 10));
    EXPECT_EQ(slotAngle[0], 90);  // dragged and not placed: back in the tray, still turned
}

// One placement costs one spin, 2 to 1, and switches spin mode off although a spin remains.
TEST_F(PuzzleScene, PlacingInSpinModeUsesOneSpinAndResetsTheAngle) {
    ASSERT_TRUE(start());
    settle();
    spinMode = true;
    spinCount = 2;
    const int before = occupiedCells();
    dragTo(2, 5, 5);
    EXPECT_GT(occupiedCells(), before);
    EXPECT_FALSE(spinMode);
    EXPECT_EQ(spinCount, 1);
    EXPECT_EQ(slotAngle[2], 0);
    // The use of the spin must be the latest "track" call the host received.
    EXPECT_EQ(host->callsTo("track").back().args.at(0), engine::HostValue(std::string("tips_consumed")));
}

}  // namespace
}  // namespace puzzletest
