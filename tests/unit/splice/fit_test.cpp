// How big the splice board may be for a given screen: full size and the layout's place where
// the band between tray and panel holds the largest board, smaller and centred where it does not.
#include <gtest/gtest.h>

#include "splice/SpliceFit.h"

namespace {

// The splice layout on a visible area of `width` x `height`: the tray's top 375 points up, the
// score panel 170 points high at the top, the board panel's centre 110 above the middle.
SpliceBoardSpace layoutOn(float width, float height) {
    SpliceBoardSpace space;
    space.layoutCentre = {width / 2, height / 2 + 110};
    space.bandBottom = 375;
    space.bandTop = height - 170;
    space.visibleWidth = width;
    return space;
}

TEST(SpliceFit, TheBoardShrinksOnlyWhenTheBandIsShortAndStaysInIt) {
    struct Case {
        const char* screen;
        SpliceBoardSpace space;
        float scale;
        SplicePoint centre;
    };
    const float side = spliceLargestBoardSide();
    const Case cases[] = {
        {"9:16", layoutOn(720, 1280), 1.f, {360, 750}},
        {"3:5", layoutOn(720, 1200), 1.f, {360, 710}},
        {"3:4 by height", layoutOn(960, 1280), 1.f, {480, 750}},
        {"tall phone, never larger", layoutOn(720, 1560), 1.f, {360, 890}},
        {"3:4 by width", layoutOn(720, 960), 415.f / (side + 4), {360, 375 + 415.f / 2}},
        {"narrow", layoutOn(400, 1280), 400.f / (side + 4), {200, 750}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        const SpliceBoardFit fit = spliceFitBoard(c.space);
        EXPECT_FLOAT_EQ(fit.scale, c.scale);
        EXPECT_FLOAT_EQ(fit.centre.x, c.centre.x);
        EXPECT_FLOAT_EQ(fit.centre.y, c.centre.y);
        const float half = side * fit.scale / 2;
        EXPECT_GE(fit.centre.y - half, c.space.bandBottom);
        EXPECT_LE(fit.centre.y + half, c.space.bandTop);
        EXPECT_GE(fit.centre.x - half, 0.f);
        EXPECT_LE(fit.centre.x + half, c.space.visibleWidth);
    }
}

TEST(SpliceFit, ABoardThatFitsOffItsPlaceMovesOnlyAsFarAsItMust) {
    SpliceBoardSpace space = layoutOn(720, 1280);
    space.layoutCentre.y = 500;  // the layout puts it over the tray
    const SpliceBoardFit fit = spliceFitBoard(space);
    EXPECT_FLOAT_EQ(fit.scale, 1.f);
    EXPECT_FLOAT_EQ(fit.centre.y - (spliceLargestBoardSide() + 4) / 2, 375.f);
}

TEST(SpliceFit, NoRoomStillLeavesAPitchToDivideBy) {
    SpliceBoardSpace space = layoutOn(720, 400);  // the panel reaches below the tray
    const SpliceBoardFit fit = spliceFitBoard(space);
    EXPECT_GT(fit.scale, 0.f);
    EXPECT_LE(fit.scale, 1.f);
}

}  // namespace
