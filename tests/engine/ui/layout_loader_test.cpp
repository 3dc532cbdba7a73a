// Loading layout files by name: the tree, the widgets' members, nested layouts, errors, and the
// edge layout pass on a tall and a wide screen.
#include <gtest/gtest.h>

#include "LayoutFiles.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"

namespace engine {
namespace {

using testsupport::Harness;

// The written positions already agree with the edge members at 720 x 1280: Panel_score sits at
// 1280 - 10 = 1270, Button_Pause at 700 - 10 - 40 = 650 and the tray at 40. Change one and the
// other has to follow, or nodes will jump when the edge pass runs at the design size.
const char* kScreen = R"({
  "format": "polyblock-layout", "version": 1,
  "root": { "name": "Scene_Test", "size": [720, 1280], "children": [
    { "type": "Panel", "name": "bg", "size": [720, 1280], "backgroundColor": [10, 20, 30],
      "layout": { "widthPercent": 1, "heightPercent": 1 },
      "children": [
        { "type": "Node", "name": "Panel_score", "size": [700, 120], "anchor": [0.5, 1],
          "position": [360, 1270], "layout": { "top": 10, "hCenter": 0 },
          "children": [
            { "type": "Button", "name": "Button_Pause", "size": [80, 80], "position": [650, 60],
              "tag": 7, "z": 3, "layout": { "right": 10 } },
            { "type": "TextAtlas", "name": "AtlasLabel_High_Score", "text": "120",
              "itemWidth": 20, "itemHeight": 30, "startChar": "/", "position": [100, 60] } ] },
        { "type": "Node", "name": "tray", "size": [600, 200], "anchor": [0.5, 0],
          "position": [360, 40], "layout": { "bottom": 40, "hCenter": 0 } },
        { "type": "Text", "name": "hint", "text": "", "visible": false, "opacity": 128,
          "rotation": 15, "scale": [2, 3] },
        { "type": "LoadingBar", "name": "bar", "percent": 40, "direction": "right" } ] } ] }
})";

TEST(LayoutLoader, BuildsTheTreeWithNamesAndMembers) {
    Harness h;
    // The name ends in .csb but the content is JSON text; the loader has to accept it under that
    // name.
    writeLayoutFile(h, "Scene_Test.csb", kScreen);
    Node* root = LayoutLoader::createNode("Scene_Test.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "Scene_Test");
    Node* bg = root->getChildByName("bg");
    // The casts check the class built for each "type" and not only that a child exists; "Panel"
    // becomes a ui::Layout.
    ASSERT_NE(dynamic_cast<ui::Layout*>(bg), nullptr);
    EXPECT_EQ(dynamic_cast<ui::Layout*>(bg)->getBackGroundColor(), Color3B(10, 20, 30));
    Node* score = bg->getChildByName("Panel_score");
    ASSERT_NE(score, nullptr);
    auto* pause = dynamic_cast<ui::Button*>(score->getChildByName("Button_Pause"));
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getTag(), 7);
    EXPECT_EQ(pause->getLocalZOrder(), 3);
    // The file gives the button neither a touch setting nor an anchor, so this line and the next
    // pin the defaults: touch on and a centred anchor. The Text further down starts with touch
    // off.
    EXPECT_TRUE(pause->isTouchEnabled());
    EXPECT_EQ(pause->getAnchorPoint(), Vec2(0.5f, 0.5f));
    auto* atlas = dynamic_cast<ui::TextAtlas*>(score->getChildByName("AtlasLabel_High_Score"));
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getString(), "120");
    // The size comes from the string: three characters of 20 x 30 give 60 x 30.
    EXPECT_EQ(atlas->getContentSize(), Size(60, 30));
    auto* hint = dynamic_cast<ui::Text*>(bg->getChildByName("hint"));
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->isVisible());
    EXPECT_EQ(hint->getOpacity(), 128);
    EXPECT_FLOAT_EQ(hint->getRotation(), 15);
    // "scale" is given as a pair here, so x and y must be read separately.
    EXPECT_FLOAT_EQ(hint->getScaleX(), 2);
    EXPECT_FLOAT_EQ(hint->getScaleY(), 3);
    EXPECT_FALSE(hint->isTouchEnabled());
    auto* bar = dynamic_cast<ui::LoadingBar*>(bg->getChildByName("bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 40);
    EXPECT_EQ(bar->getDirection(), ui::LoadingBar::Direction::RIGHT);
    EXPECT_EQ(score->getAnchorPoint(), Vec2(0.5f, 1));
}

// Each screen gets a fresh harness and a newly built tree, so the second pass does not start from
// nodes the first one has moved.
TEST(LayoutLoader, EdgePositionsOnATallAndAWideScreen) {
    struct Case {
        Size visible;
    } cases[] = {{Size(720, 1560)}, {Size(960, 1280)}};
    for (const auto& c : cases) {
        Harness h;
        writeLayoutFile(h, "Scene_Test.csb", kScreen);
        Node* root = LayoutLoader::createNode("Scene_Test.csb");
        ASSERT_NE(root, nullptr);
        // Building the tree and fitting it to a screen are separate calls; the positions checked
        // below are those after this second one.
        LayoutLoader::layoutToSize(root, c.visible);
        float W = c.visible.width, H = c.visible.height;
        Node* bg = root->getChildByName("bg");
        // bg has to take the visible size before its children are placed, since they are laid out
        // against it. On the wide screen that puts Panel_score at x = 480 and y = 1270, on the
        // tall one at 360 and 1550.
        EXPECT_EQ(bg->getContentSize(), c.visible);
        Node* score = bg->getChildByName("Panel_score");
        EXPECT_FLOAT_EQ(score->getPositionX(), W / 2);
        EXPECT_FLOAT_EQ(score->getPositionY(), H - 10);  // anchored at its top edge
        Node* pause = score->getChildByName("Button_Pause");
        // Panel_score keeps its width of 700, so the button stays at x = 650 on both screens: a
        // margin of 10 plus half its own width of 80.
        EXPECT_FLOAT_EQ(pause->getPositionX(), 700 - 10 - 40);  // inside the 700-wide panel
        Node* tray = bg->getChildByName("tray");
        EXPECT_FLOAT_EQ(tray->getPositionX(), W / 2);
        EXPECT_FLOAT_EQ(tray->getPositionY(), 40);
        // the bottom-left of the visible area is the root's origin, so world = root space
        EXPECT_EQ(score->convertToWorldSpaceAR(Vec2::ZERO), Vec2(W / 2, H - 10));
    }
}

// The entry in the outer file wins for what it states: the node is found as "hand_click", not
// "click_root", and takes the entry's position and z. What the entry leaves out, such as the size
// of 50 x 60, comes from the nested file's root.
TEST(LayoutLoader, NestedLayoutsTakeTheEntrysMembers) {
    Harness h;
    writeLayoutFile(h, "Node_Click.csb", R"({"format": "polyblock-layout", "version": 1,
        "root": {"name": "click_root", "size": [50, 60], "children": [{"type": "Sprite", "name": "hand"}]}})");
    writeLayoutFile(h, "Outer.csb", R"({"format": "polyblock-layout", "version": 1,
        "root": {"children": [{"type": "ProjectNode", "file": "Node_Click.csb", "name": "hand_click",
                               "position": [5, 6], "z": 2000}]}})");
    Node* root = LayoutLoader::createNode("Outer.csb");
    ASSERT_NE(root, nullptr);
    Node* click = root->getChildByName("hand_click");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->getPosition(), Vec2(5, 6));
    EXPECT_EQ(click->getLocalZOrder(), 2000);
    EXPECT_EQ(click->getContentSize(), Size(50, 60));
    // The nested file's own children must come along with its root.
    EXPECT_NE(click->getChildByName("hand"), nullptr);
}

TEST(LayoutLoader, TellsTheImageANodeShows) {
    Harness h;
    writeLayoutFile(h, "Node_Data.csb", R"({"format": "polyblock-layout", "version": 1,
        "root": {"children": [
          {"type": "Sprite", "name": "block_grey", "image": "enginegame/ui/btn_pause.png"},
          {"type": "ImageView", "name": "iv", "image": "enginegame/ui/btn_home.png"},
          {"type": "Button", "name": "b", "normal": "enginegame/ui/btn_close.png"},
          {"type": "Node", "name": "plain"}]}})");
    Node* root = LayoutLoader::createNode("Node_Data.csb");
    ASSERT_NE(root, nullptr);
    // The answer is the path as written in the file: "image" for a sprite or image view, "normal"
    // for a button. A node without an image and a null pointer both give an empty string, so
    // callers need no check of their own.
    EXPECT_EQ(LayoutLoader::getImageName(root->getChildByName("block_grey")), "enginegame/ui/btn_pause.png");
    EXPECT_EQ(LayoutLoader::getImageName(root->getChildByName("iv")), "enginegame/ui/btn_home.png");
    EXPECT_EQ(LayoutLoader::getImageName(root->getChildByName("b")), "enginegame/ui/btn_close.png");
    EXPECT_EQ(LayoutLoader::getImageName(root->getChildByName("plain")), "");
    EXPECT_EQ(LayoutLoader::getImageName(nullptr), "");
}

TEST(LayoutLoader, MissingBrokenOrSelfIncludingFilesFailSoftly) {
    Harness h;
    EXPECT_EQ(LayoutLoader::createNode("Nope.csb"), nullptr);
    EXPECT_TRUE(h.logs().contains("layout file not found [Nope.csb]"));
    // The text breaks off after "root", so parsing fails; the next file is valid JSON but carries
    // a different "format". Both must give null, and the timeline loader refuses the wrong format
    // too.
    writeLayoutFile(h, "Broken.csb", R"({"format": "polyblock-layout", "root": )");
    EXPECT_EQ(LayoutLoader::createNode("Broken.csb"), nullptr);
    writeLayoutFile(h, "Other.csb", R"({"format": "something-else", "root": {}})");
    EXPECT_EQ(LayoutLoader::createNode("Other.csb"), nullptr);
    EXPECT_EQ(LayoutLoader::createTimeline("Other.csb"), nullptr);

    // The file includes itself, so loading would never end without a depth limit. Reaching the
    // limit is logged and the outer node is still returned. The unknown "colour" is likewise only
    // logged, and leaving out "version" does not stop the load.
    writeLayoutFile(h, "Loop.csb", R"({"format": "polyblock-layout",
        "root": {"children": [{"type": "ProjectNode", "file": "Loop.csb", "name": "again"}],
                 "colour": [1, 2, 3]}})");
    Node* loop = LayoutLoader::createNode("Loop.csb");  // stops at the nesting limit
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(h.logs().contains("nesting too deep"));
    EXPECT_TRUE(h.logs().contains("unknown member \"colour\""));
}

}  // namespace
}  // namespace engine
