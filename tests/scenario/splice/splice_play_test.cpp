// The splice scene played through touches and frames: solving levels from their stored
// solutions, extra moves, picking pieces back off, tips and rewarded videos, the success
// dialog's buttons, the pause replay, broken level data and the state dump.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "SpliceDriver.h"
#include "engine/debug/StateReport.h"
#include "splice/SpliceFrame.h"
#include "splice/SpliceObjJewel.h"
#include "splice/SpliceObjMode.h"
#include "splice/SpliceStars.h"
#include "state/uiData.h"

namespace {

using splicetest::SpliceDriver;

// Counts the dialog's stars that have grown to full size. Stars still scaled down, or not found,
// count as not shown, so let the dialog's animation settle before calling this.
int starsShown(engine::Node* dialog) {
    int shown = 0;
    for (const char* path : {"Star_1/Star_1_0", "Star_2_0/Star_2_0", "Star_3_0/Star_3_0"}) {
        engine::Node* star = testsupport::Harness::find(dialog, path);
        if (star != nullptr && star->getScale() > 0.99f) ++shown;
    }
    return shown;
}

// The first level index from `from` with at least `pieces` pieces.
int levelWithPieces(int pieces, int from = 0) {
    const auto& levels = splicetest::gameLevels();
    for (std::size_t i = static_cast<std::size_t>(from); i < levels.size(); ++i) {
        // Pieces are separated by underscores, so the count starts at one: "0_3_7" has two
        // separators and three pieces.
        int count = 1;
        for (char ch : levels[i].SelectModes_) count += ch == '_' ? 1 : 0;
        if (count >= pieces) return static_cast<int>(i);
    }
    return -1;
}

TEST(SpliceScene, SolvingFromTheStoredSolutionEarnsThreeStarsAndNextStartsTheNextLevel) {
    SpliceDriver game(0);
    LayerSplice* layer = game.layer();
    ASSERT_NE(layer, nullptr);
    ASSERT_GE(layer->pieceCount, 2);
    EXPECT_EQ(layer->round().board().openCount() > 0, true);

    game.solveFromSolution();
    // Each piece is dropped exactly once, the fewest steps possible, which is what earns all three
    // stars.
    EXPECT_EQ(layer->stepCount, layer->pieceCount);
    EXPECT_EQ(layer->starNum, 3);
    EXPECT_TRUE(layer->isFinished());
    EXPECT_EQ(layer->round().board().openCount(), 0);
    EXPECT_EQ(layer->successDialog(), nullptr);  // opens half a second later
    game.settle();
    engine::Node* dialog = layer->successDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(starsShown(dialog), 3);
    // The stored level has already moved on by the time the dialog is open, before any button is
    // tapped.
    EXPECT_EQ(uiData::spliceLevel, 1);

    // a finished level takes no touches
    EXPECT_FALSE(layer->onTouchBegan(nullptr, nullptr));

    ASSERT_TRUE(game.tapSuccessButton("Next"));
    game.settle(0.5f);
    EXPECT_EQ(layer->successDialog(), nullptr);
    EXPECT_FALSE(layer->isFinished());
    EXPECT_EQ(layer->stepCount, 0);
    // The piece list serves as the fingerprint of the loaded level.
    EXPECT_EQ(layer->curLevel.SelectModes_, uiData::getInstance()->spliceLevels[1].SelectModes_);
    for (int i = 0; i < layer->pieceCount; ++i) EXPECT_FALSE(layer->round().pieces()[i].placed);
}

TEST(SpliceScene, ExtraMovesCostStars) {
    const int level = levelWithPieces(4);
    ASSERT_GE(level, 0);
    SpliceDriver game(level);
    LayerSplice* layer = game.layer();
    const auto& pieces = layer->round().pieces();
    // A copy of the solution position, with x as the column and y as the row; dragPiece takes the
    // row first.
    const auto tip0 = *pieces[0].tip;

    // lay piece 0 four times (picked back off three times), then the rest
    game.dragPiece(0, tip0.y, tip0.x);
    // Dragging a laid piece lifts it and drops it on the same spot. Only the landing counts as a
    // step, so one drop and three repeats make 4.
    for (int k = 0; k < 3; ++k) game.dragPiece(0, tip0.y, tip0.x);
    EXPECT_EQ(layer->stepCount, 4);
    for (int i = 1; i < layer->pieceCount; ++i) game.dragPiece(i, pieces[i].tip->y, pieces[i].tip->x);
    const int steps = layer->pieceCount + 3;
    EXPECT_EQ(layer->stepCount, steps);
    // The expected stars come from the same thresholds and function the game offers, so the test
    // holds whatever the level's percentages are. With four pieces the call would be given 7
    // steps.
    const auto p = uiData::loadPercentage(layer->pieceCount);
    const int expected = spliceStarNum(steps, layer->pieceCount, p[0], p[1], p[2]);
    EXPECT_LT(expected, 3);
    EXPECT_EQ(layer->starNum, expected);
    // a lost star shows its disabled overlay
    for (int k = 1; k <= 3; ++k) {
        const std::string path = "Star_" + std::to_string(k) + "/Star_" + std::to_string(k) + "_Disable";
        engine::Node* overlay = testsupport::Harness::find(layer, path);
        ASSERT_NE(overlay, nullptr) << path;
        // Overlay k is visible when fewer than k stars are left: with 2 stars only the third is
        // covered, with 1 the second and third.
        EXPECT_EQ(overlay->isVisible(), expected < k) << path;
    }
    game.settle();
    ASSERT_NE(layer->successDialog(), nullptr);
    EXPECT_EQ(starsShown(layer->successDialog()), expected);
}

TEST(SpliceScene, TooManyStepsOpenTheDialogWithNoStar) {
    SpliceDriver game(0);
    LayerSplice* layer = game.layer();
    // The step counts below rely on two pieces: three drops of the first and one of the second
    // make 4 steps, twice the minimum. The level still finishes, only without a star.
    ASSERT_EQ(layer->pieceCount, 2);
    const auto& pieces = layer->round().pieces();
    for (int k = 0; k < 3; ++k) game.dragPiece(0, pieces[0].tip->y, pieces[0].tip->x);
    game.dragPiece(1, pieces[1].tip->y, pieces[1].tip->x);
    EXPECT_EQ(layer->stepCount, 4);
    EXPECT_EQ(layer->starNum, 0);
    game.settle();
    ASSERT_NE(layer->successDialog(), nullptr);
    EXPECT_EQ(starsShown(layer->successDialog()), 0);
}

TEST(SpliceScene, ADraggedPieceFollowsFasterAndNeverSinksBelowItsSlot) {
    SpliceDriver game(0);
    LayerSplice* layer = game.layer();
    const engine::Vec2 slot = layer->trayPosition(0);
    game.harness().touchDown(slot);
    game.harness().step();
    ASSERT_TRUE(layer->isDragging());
    // Pressing a piece lifts it 100 points above its slot and brings it to full size.
    EXPECT_EQ(layer->piece(0)->getPosition(), slot + engine::Vec2(0, 100));
    EXPECT_FLOAT_EQ(layer->piece(0)->getScale(), 1.f);
    // The sideways 10.7 is cut to 10 before magnifying, so x moves 14.56 points; the 20 upwards
    // becomes 29.12 on top of the lift.
    game.harness().touchMove(slot + engine::Vec2(10.7f, 20.f));
    game.harness().step();
    EXPECT_FLOAT_EQ(layer->piece(0)->getPositionX(), slot.x + 10 * 1.456f);  // whole points, magnified
    EXPECT_FLOAT_EQ(layer->piece(0)->getPositionY(), slot.y + 100 + 20 * 1.456f);
    // Without the floor this would put the piece at 100 - 300 * 1.456, about 337 points below its
    // slot.
    game.harness().touchMove(slot + engine::Vec2(0, -300));
    game.harness().step();
    EXPECT_FLOAT_EQ(layer->piece(0)->getPositionY(), slot.y);
    // a second finger is refused while one piece is dragged
    EXPECT_FALSE(layer->onTouchBegan(nullptr, nullptr));
    // Letting go over the tray is not a drop on the board, so the drag ends without costing a
    // step.
    game.harness().touchUp(slot + engine::Vec2(0, -300));
    game.settle(0.5f);
    EXPECT_FALSE(layer->isDragging());
    EXPECT_EQ(layer->stepCount, 0);
}

TEST(SpliceScene, RefusedDropsSlideBackAndCostNothing) {
    SpliceDriver game(0);
    LayerSplice* layer = game.layer();
    const auto tip = *layer->round().pieces()[0].tip;
    game.dragPiece(0, tip.y, tip.x + 20);  // far right of the board
    game.settle(0.5f);
    EXPECT_EQ(layer->stepCount, 0);
    EXPECT_FALSE(layer->round().pieces()[0].placed);
    EXPECT_EQ(layer->piece(0)->getPosition(), layer->trayPosition(0));
    // Pieces rest in the tray at 0.4 scale and grow to 1 only while dragged, so a refused piece
    // must shrink again as well as slide back.
    EXPECT_FLOAT_EQ(layer->piece(0)->getScale(), 0.4f);
}

TEST(SpliceScene, PickingAPlacedPieceReopensItsCells) {
    SpliceDriver game(0);
    LayerSplice* layer = game.layer();
    // A reference into the live round, so placed, placeRow and placeCol show the current state
    // after each touch.
    const auto& piece = layer->round().pieces()[0];
    game.dragPiece(0, piece.tip->y, piece.tip->x);
    ASSERT_TRUE(piece.placed);
    // The place is the shape's origin on the board; adding a cell's own row and column gives the
    // board cell it covers.
    const int r = piece.placeRow + piece.cells[0].row;
    const int c = piece.placeCol + piece.cells[0].col;
    EXPECT_EQ(uiData::bgobjmap[r][c]->cellId, piece.colorId);

    // press on the laid piece and let go over the tray: it goes back
    const engine::Vec2 at = layer->piece(0)->getJewelPosition();
    game.harness().touchDown(at);
    game.harness().step();
    // The cells reopen as soon as the piece is pressed, before the finger moves or lifts.
    EXPECT_FALSE(piece.placed);
    EXPECT_EQ(uiData::bgobjmap[r][c]->cellId, kSpliceIdOpen);
    game.harness().touchMove(at + engine::Vec2(2000, 0));
    game.harness().touchUp(at + engine::Vec2(2000, 0));
    game.settle(0.5f);
    // The one step is from the first drop; lifting the piece and returning it to the tray adds
    // none.
    EXPECT_EQ(layer->stepCount, 1);
    EXPECT_EQ(layer->round().board().id(r, c), kSpliceIdOpen);
}

TEST(SpliceScene, TipsUntilTheyRunOutThenARewardedVideo) {
    // Two tips against at least three pieces, so the tips run out while piece 2 still has no
    // ghost.
    SpliceDriver game(levelWithPieces(3), 2);
    LayerSplice* layer = game.layer();
    game.tapTip();
    game.tapTip();
    EXPECT_NE(layer->tipGhost(0), nullptr);
    EXPECT_NE(layer->tipGhost(1), nullptr);
    EXPECT_EQ(layer->tipGhost(2), nullptr);
    EXPECT_EQ(uiData::spliceTipNum, 0);
    game.settle(0.5f);
    // the ghost of piece 0 lies on its place in the solution
    const auto& p0 = layer->round().pieces()[0];
    // The solution stores the shape's origin, so the first cell's own offset is added before
    // asking for the centre of its board cell.
    const SplicePoint spot = spliceCellCenter(uiData::engineStarX, uiData::engineStarY, uiData::engineSpaceW,
                                              p0.tip->y + p0.cells[0].row, p0.tip->x + p0.cells[0].col);
    EXPECT_NEAR(layer->tipGhost(0)->getJewelPosition().x, spot.x, 0.5f);
    EXPECT_NEAR(layer->tipGhost(0)->getJewelPosition().y, spot.y, 0.5f);
    EXPECT_FLOAT_EQ(layer->tipGhost(0)->getRotation(), 0.f);

    engine::Node* tip = layer->tipButton();
    // With no tips left the button swaps its tip count background for the video mark; the reward
    // further down swaps them back.
    EXPECT_TRUE(testsupport::Harness::find(tip, "Tip_video_ad")->isVisible());
    EXPECT_FALSE(testsupport::Harness::find(tip, "Tip_Props_bg")->isVisible());

    // no video to be had: a toast, nothing else
    game.tapTip();
    ASSERT_EQ(game.host().callsTo("toast").size(), 1u);
    EXPECT_EQ(std::get<std::string>(game.host().callsTo("toast")[0].args[0]), "No video ad exists");
    EXPECT_EQ(layer->tipGhost(2), nullptr);

    game.host().answer("hasRewardAd", "(Ljava/lang/String;)Z", true);
    game.host().respond("showRewardAd", "(Ljava/lang/String;I)V",
                        [](const std::vector<engine::HostValue>& args) {
                            engine::deliverHostCallback("rr", {true, std::get<int>(args[1])});
                            return std::optional<engine::HostValue>(std::monostate{});
                        });
    game.tapTip();
    game.settle(1.5f);
    // A video is worth one or two tips, so the test accepts either and compares with the value
    // read afterwards.
    EXPECT_GE(uiData::spliceTipNum, 1);
    EXPECT_LE(uiData::spliceTipNum, 2);
    EXPECT_TRUE(testsupport::Harness::find(tip, "Tip_Props_bg")->isVisible());
    EXPECT_FALSE(testsupport::Harness::find(tip, "Tip_video_ad")->isVisible());
    bool reported = false;
    // Other events may be tracked too, so the loop looks for this one by its first argument
    // instead of expecting a fixed number of calls.
    for (const auto& call : game.host().callsTo("track"))
        reported |= std::get<std::string>(call.args.at(0)) == "video_shown_to_splice_tips";
    EXPECT_TRUE(reported);

    // the new tip goes to piece 2
    const int before = uiData::spliceTipNum;
    game.tapTip();
    EXPECT_NE(layer->tipGhost(2), nullptr);
    // Pieces 0 and 1 already have ghosts, so the tip passes them over and costs exactly one.
    EXPECT_EQ(uiData::spliceTipNum, before - 1);
}

TEST(SpliceScene, AVideoTipEarnedJustBeforeLeavingIsKept) {
    // Starting with no tips makes the first tap ask for a video straight away.
    SpliceDriver game(0, 0);
    game.host().answer("hasRewardAd", "(Ljava/lang/String;)Z", true);
    game.host().respond("showRewardAd", "(Ljava/lang/String;I)V",
                        [](const std::vector<engine::HostValue>& args) {
                            engine::deliverHostCallback("rr", {true, std::get<int>(args[1])});
                            return std::optional<engine::HostValue>(std::monostate{});
                        });
    game.tapTip();
    game.settle(0.3f);  // the reward is on its way to the button
    EXPECT_EQ(uiData::spliceTipNum, 0);
    // Removing the scene cuts off the button's animation, so the tips must be credited when the
    // layer goes away, not only when the animation ends. The layer must not be used after this.
    game.harness().runScene(nullptr);  // the player leaves (pause -> home)
    game.harness().step(2);
    EXPECT_GE(uiData::spliceTipNum, 1);
    EXPECT_LE(uiData::spliceTipNum, 2);
}

TEST(SpliceScene, LastLevelWrapsToTheFirstAndAgainReplaysIt) {
    {
        // Index 399 is the last level, so finishing it stores level 0 rather than 400.
        SpliceDriver game(399);
        game.solveFromSolution();
        game.settle();
        engine::Node* dialog = game.layer()->successDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(uiData::spliceLevel, 0);
        ASSERT_TRUE(game.tapSuccessButton("Next"));
        game.settle(0.5f);
        EXPECT_EQ(uiData::spliceLevel, 0);
        EXPECT_EQ(game.layer()->curLevel.SelectModes_, uiData::getInstance()->spliceLevels[0].SelectModes_);
    }
    {
        SpliceDriver game(399);
        game.solveFromSolution();
        game.settle();
        ASSERT_TRUE(game.tapSuccessButton("Again"));
        game.settle(0.5f);
        // Finishing had already moved the stored level to 0, so Again has to bring back 399 as
        // well as reload the board.
        EXPECT_EQ(uiData::spliceLevel, 399);
        EXPECT_EQ(game.layer()->stepCount, 0);
        EXPECT_EQ(game.layer()->curLevel.SelectModes_, uiData::getInstance()->spliceLevels[399].SelectModes_);
    }
}

TEST(SpliceScene, PauseReplayAndBackKey) {
    // The maker returns a raw pointer, so this reference keeps the dialog alive until the layer
    // takes it. It is declared before the driver and therefore outlives the scene.
    engine::RefPtr<engine::Node> lastDialog;
    LayerSplice::setPauseDialogMaker([&lastDialog] {
        lastDialog = engine::Node::create();
        return lastDialog.get();
    });
    SpliceDriver game(0);
    LayerSplice* layer = game.layer();
    const auto& piece = layer->round().pieces()[0];
    game.dragPiece(0, piece.tip->y, piece.tip->x);
    ASSERT_EQ(layer->stepCount, 1);

    game.harness().backKey();
    game.harness().step();
    EXPECT_NE(layer->getChildByTag(kPopupTag), nullptr);
    game.harness().backKey();  // closes the open dialog rather than opening another
    game.harness().step();
    EXPECT_EQ(layer->getChildByTag(kPopupTag), nullptr);

    EXPECT_TRUE(spliceReplayFromPause(layer));
    EXPECT_EQ(layer->stepCount, 0);
    // A replay clears the steps, so the star count returns to 3 along with them, and the stored
    // level stays as it was.
    EXPECT_EQ(layer->starNum, 3);
    EXPECT_EQ(uiData::spliceLevel, 0);
    EXPECT_FALSE(layer->round().pieces()[0].placed);
    // The replay call reports false for a node that is not a splice layer.
    EXPECT_FALSE(spliceReplayFromPause(game.harness().scene()));
    // The maker captures a local by reference and is kept outside this test, so it must be cleared
    // before that local goes away.
    LayerSplice::setPauseDialogMaker(nullptr);
}

TEST(SpliceScene, StateDumpDescribesTheAttempt) {
    SpliceDriver game(3);
    LayerSplice* layer = game.layer();
    const auto& piece = layer->round().pieces()[0];
    game.dragPiece(0, piece.tip->y, piece.tip->x);
    // The document only lends its allocator; it must outlive the value that is written with it.
    rapidjson::Document doc;
    rapidjson::Value out;
    engine::writeStateSections(out, doc.GetAllocator());
    ASSERT_TRUE(out.HasMember("splice"));
    const auto& splice = out["splice"];
    EXPECT_EQ(splice["level"].GetInt(), 3);
    EXPECT_EQ(splice["steps"].GetInt(), 1);
    EXPECT_EQ(splice["tips"].GetInt(), 5);
    // The board is dumped as one entry per row.
    EXPECT_EQ(static_cast<int>(splice["board"].Size()), layer->boardRows);
    EXPECT_TRUE(splice["pieces"][0]["placed"].GetBool());
}

TEST(SpliceScene, BrokenLevelsStayPlayable) {
    // This is the live table the game loads from, so the entry is copied first and put back at the
    // end.
    auto& levels = splicetest::gameLevels();
    ASSERT_GT(levels.size(), 5u);
    const SpliceLevelData saved = levels[5];
    SpliceLevelData broken;
    broken.Width_ = 13;
    broken.Height_ = 12;
    // Every row is filled to the declared 13 x 12 size, so the size itself is what is wrong with
    // the board, being larger than 11 x 11.
    broken.DataArray_.assign(12, std::vector<int32_t>(13, 1));
    // The middle shape does not exist, and the single start position covers only the first piece.
    broken.SelectModes_ = "0_99999_1";
    broken.SelectBlockStartXY = "0,0";
    levels[5] = broken;
    {
        SpliceDriver game(5, 3);
        LayerSplice* layer = game.layer();
        EXPECT_EQ(layer->boardRows, 11);
        EXPECT_EQ(layer->boardCols, 11);
        // The unknown shape is logged and dropped while the others stay, which leaves two pieces
        // numbered 0 and 1.
        EXPECT_EQ(layer->pieceCount, 2);
        EXPECT_TRUE(game.harness().logs().contains("has no shape"));
        game.tapTip();
        game.tapTip();  // piece 1 has no solution position: no tip, nothing spent
        EXPECT_NE(layer->tipGhost(0), nullptr);
        EXPECT_EQ(layer->tipGhost(1), nullptr);
        // Of the three tips only the one for piece 0 was spent.
        EXPECT_EQ(uiData::spliceTipNum, 2);
        // A piece without a solution position can still be laid by hand, here at row 5, column 5,
        // and counts as a normal step.
        game.dragPiece(1, 5, 5);
        EXPECT_EQ(layer->stepCount, 1);
    }
    // The driver's block has ended by now, so no running scene sees the entry change back.
    levels[5] = saved;
}

}  // namespace
