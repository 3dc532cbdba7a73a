// Edge-relative placement against the parent's size, at the design size and at a tall and a
// wide screen.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "engine/ui/EdgeLayout.h"

namespace engine {
namespace {

// The document ends with this call, so the returned EdgeLayout must not depend on it.
EdgeLayout parseLayout(const char* json) {
    rapidjson::Document d;
    d.Parse(json);
    return EdgeLayout::parse(d);
}

struct Screen {
    float w, h;
};
constexpr Screen kTall{720, 1560};  // 9:19.5 phone, fixed width
constexpr Screen kWide{960, 1280};  // 3:4 tablet, fixed height

TEST(EdgeLayout, TopBarFollowsTheTopEdgeOnTallAndWideScreens) {
    EdgeLayout e = parseLayout(R"({"top": 10, "hCenter": 0})");
    EdgeBox bar;
    bar.width = 700;
    bar.height = 100;
    bar.anchorX = bar.anchorY = 0.5f;
    for (Screen s : {kTall, kWide}) {
        EdgeBox b = applyEdgeLayout(e, bar, s.w, s.h);
        // The centre anchor lies half the bar's height below its top edge: 1560 - 10 - 50 = 1500
        // on the tall screen and 1220 on the wide one.
        EXPECT_FLOAT_EQ(b.y, s.h - 10 - 50) << s.w << "x" << s.h;
        EXPECT_FLOAT_EQ(b.x, s.w / 2);
    }
}

TEST(EdgeLayout, CornerMarginsUseTheScaledBoxAndTheAnchor) {
    EdgeLayout e = parseLayout(R"({"right": 20, "top": 30})");
    EdgeBox button;
    button.width = 100;
    button.height = 60;
    button.anchorX = 0;  // lower-left anchor
    button.anchorY = 0;
    // Margins are measured to the box as drawn, 50 x 30 here. From the lower-left anchor that
    // gives x = 890 and y = 1220.
    button.scaleX = button.scaleY = 0.5f;
    EdgeBox b = applyEdgeLayout(e, button, kWide.w, kWide.h);
    EXPECT_FLOAT_EQ(b.x, 960 - 20 - 50);
    EXPECT_FLOAT_EQ(b.y, 1280 - 30 - 30);

    EdgeLayout lb = parseLayout(R"({"left": 20, "bottom": 30})");
    // The anchor is now the far corner, so the whole scaled size is added to the margin: x = 70, y
    // = 60.
    button.anchorX = button.anchorY = 1;  // upper-right anchor
    b = applyEdgeLayout(lb, button, kTall.w, kTall.h);
    EXPECT_FLOAT_EQ(b.x, 20 + 50);
    EXPECT_FLOAT_EQ(b.y, 30 + 30);
}

TEST(EdgeLayout, StretchAndPercentResizeBeforePlacing) {
    EdgeBox panel;
    panel.width = 720;
    panel.height = 200;
    // Both margins come off the parent's width, 960 - 10 - 30 = 920, before the box is placed.
    EdgeLayout stretch = parseLayout(R"({"left": 10, "right": 30, "bottom": 0, "stretchWidth": true})");
    EdgeBox b = applyEdgeLayout(stretch, panel, kWide.w, kWide.h);
    EXPECT_FLOAT_EQ(b.width, 960 - 40);
    EXPECT_FLOAT_EQ(b.x, 10);  // anchor at the lower left

    EdgeLayout full = parseLayout(
        R"({"widthPercent": 1, "heightPercent": 1, "xPercent": 0.5, "yPercent": 0.5})");
    panel.anchorX = panel.anchorY = 0.5f;
    // The percentage applies to the size after scaling, so the stored width is divided by scaleX;
    // the height keeps its scale of 1 and fills all 1560.
    panel.scaleX = 2;
    b = applyEdgeLayout(full, panel, kTall.w, kTall.h);
    EXPECT_FLOAT_EQ(b.width, 360);  // 720 wide once scaled by 2
    EXPECT_FLOAT_EQ(b.height, 1560);
    EXPECT_FLOAT_EQ(b.x, 360);
    EXPECT_FLOAT_EQ(b.y, 780);
}

TEST(EdgeLayout, FirstMemberWinsAndMissingAxesStay) {
    // With both members present, right gives x = 710 where hCenter would give 460. vCenter is an
    // offset from the middle, upwards when positive, so -40 lands at 600.
    EdgeLayout e = parseLayout(R"({"right": 5, "hCenter": 100, "vCenter": -40})");
    EdgeBox box;
    box.x = 123;
    box.y = 456;
    box.width = 10;
    box.height = 10;
    box.anchorX = box.anchorY = 0.5f;
    EdgeBox b = applyEdgeLayout(e, box, 720, 1280);
    EXPECT_FLOAT_EQ(b.x, 720 - 5 - 5);  // right before hCenter
    EXPECT_FLOAT_EQ(b.y, 640 - 40);

    // No vertical member is given, so y keeps the value the box came with.
    EdgeLayout onlyX = parseLayout(R"({"left": 0})");
    b = applyEdgeLayout(onlyX, box, 720, 1280);
    EXPECT_FLOAT_EQ(b.y, 456);
}

TEST(EdgeLayout, UnknownOrBadMembersAreReported) {
    rapidjson::Document d;
    // The two warnings are for the unknown "lft" and for "top", which is not a number; a name
    // starting with an underscore is skipped silently. Nothing usable is left, so the layout
    // counts as empty.
    d.Parse(R"({"lft": 3, "top": "x", "_note": "ignored"})");
    std::vector<std::string> warnings;
    EdgeLayout e = EdgeLayout::parse(d, &warnings);
    EXPECT_TRUE(e.empty());
    ASSERT_EQ(warnings.size(), 2u);
}

}  // namespace
}  // namespace engine
