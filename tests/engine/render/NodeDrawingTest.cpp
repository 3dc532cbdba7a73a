// Drawing nodes through the GL renderer, read back headless: transforms, opacity cascade,
// clipping, batching, sheets (rotated and trimmed frames), nine slices, progress, text.

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/render.h"

using namespace engine;
using rendertest::Pixel;

namespace {

// Each test builds a small scene, draws a frame and probes single points with at(), whose y grows
// upwards: the gradient test reads its top colour at y 98 and its bottom colour at y 1. Probe
// points sit a few points inside or outside an expected edge, so moving or resizing a node means
// working them out again.
class NodeDrawingTest : public rendertest::RenderTest {
protected:
    // The picture goes to disk first because the sprite is loaded by file name. EXPECT is used
    // since gtest's ASSERT macros need a function returning void; a failed load is reported and
    // null is returned.
    Sprite* solidSprite(const std::string& name, int w, int h, Color4B c) {
        writeSolid(name, w, h, c);
        Sprite* s = Sprite::create(name);
        EXPECT_NE(s, nullptr);
        return s;
    }
    // The bounds leave room for filtering and blending, while the low limits on green and blue
    // keep white from passing as red.
    static bool isRed(const Pixel& p) { return p.r > 200 && p.g < 50 && p.b < 50; }
    // Stands for "nothing was drawn here", as the frame's background reads black. Alpha is not
    // looked at.
    static bool isBlack(const Pixel& p) { return p.r < 20 && p.g < 20 && p.b < 20; }
};

TEST_F(NodeDrawingTest, RotatedParentRotatesItsChildrensQuads) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setRotation(90);  // clockwise
    scene_->addChild(parent);
    // The bar is placed by its centre, so at x 20 its 40 points span 0..40 and one end sits on the
    // parent's origin, the point it turns about.
    Sprite* bar = solidSprite("bar.png", 40, 6, Color4B(255, 0, 0, 255));
    bar->setPosition(20, 0);  // along the parent's x axis
    parent->addChild(bar);
    drawFrame();
    // The parent's +x now points down the screen: the bar runs from (100, 50) to (100, 10).
    EXPECT_TRUE(isRed(at(100, 30))) << at(100, 30);
    EXPECT_TRUE(isRed(at(100, 12))) << at(100, 12);
    EXPECT_TRUE(isBlack(at(120, 50))) << "unrotated place stays empty " << at(120, 50);
    EXPECT_TRUE(isBlack(at(110, 30))) << "the 6-wide bar is now 6 wide in x " << at(110, 30);

    // Scale of the parent scales the child's quad too.
    parent->setRotation(0);
    parent->setScale(2);
    drawFrame();
    // Doubled, the bar's 0..40 becomes 0..80, that is x 100..180 on screen: 175 is still on it and
    // 185 is past its end.
    EXPECT_TRUE(isRed(at(100 + 75, 50))) << at(175, 50);
    EXPECT_TRUE(isBlack(at(100 + 85, 50)));
}

TEST_F(NodeDrawingTest, OpacityCascadesToChildren) {
    writeSolid("white.png", 20, 20, Color4B(255, 255, 255, 255));
    // White over black makes the red channel equal to the effective opacity. With cascade the two
    // multiply, 128 * 128 / 255 = 64; without it the parent's 128 is ignored and the child stays
    // at 255.
    struct Case {
        uint8_t parent, child;
        bool cascade;
        int expected;
    } cases[] = {
        {255, 255, true, 255},
        {128, 255, true, 128},
        {128, 128, true, 64},
        {0, 255, true, 0},
        {128, 255, false, 255},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.parent) << " x " << int(c.child) << " cascade " << c.cascade);
        // Without this the sprite of the case before would still be drawn under the new one and
        // brighten the translucent results.
        scene_->removeAllChildren();
        Node* parent = Node::create();
        parent->setOpacity(c.parent);
        parent->setCascadeOpacityEnabled(c.cascade);
        scene_->addChild(parent);
        Sprite* s = Sprite::create("white.png");
        ASSERT_NE(s, nullptr);
        s->setPosition(50, 50);
        s->setOpacity(c.child);
        parent->addChild(s);
        drawFrame();
        EXPECT_NEAR(at(50, 50).r, c.expected, 2);
    }
}

TEST_F(NodeDrawingTest, ColorTintsTheSprite) {
    Sprite* s = solidSprite("white.png", 20, 20, Color4B(255, 255, 255, 255));
    s->setPosition(50, 50);
    // The tint multiplies the texture, so a white picture shows the tint itself: 255 * 128 / 255 =
    // 128 in green.
    s->setColor(Color3B(255, 128, 0));
    scene_->addChild(s);
    drawFrame();
    Pixel p = at(50, 50);
    EXPECT_EQ(p.r, 255);
    EXPECT_NEAR(p.g, 128, 1);
    EXPECT_EQ(p.b, 0);
}

TEST_F(NodeDrawingTest, InvertedClippingShowsWhatIsBelowInsideTheStencil) {
    scene_->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    DrawNode* stencil = DrawNode::create();
    // The circle spans x 70..130, so both (100, 50) and (120, 50), 20 points from its centre, fall
    // inside; the rectangle below holds (20, 20).
    stencil->drawSolidCircle(Vec2(100, 50), 30, 0, 32, 1, 1, Color4F(1, 1, 1, 1));
    stencil->drawSolidRect(Vec2(10, 10), Vec2(30, 30), Color4F(1, 1, 1, 1));
    ClippingNode* mask = ClippingNode::create(stencil);
    mask->setInverted(true);
    mask->addChild(LayerColor::create(Color4B(22, 22, 22, 220)));
    scene_->addChild(mask);
    drawFrame();
    // Holes: the circle and the rectangle show the blue below.
    for (Vec2 p : {Vec2(100, 50), Vec2(120, 50), Vec2(20, 20)}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(at(p.x, p.y).b, 255);
    }
    // Elsewhere the dark layer covers it: 220/255 of (22,22,22) over blue.
    Pixel dim = at(180, 90);
    // Blue is 22 * 220/255 + 255 * 35/255, or 19 + 35 = 54; red gets only the layer's share, 19.
    EXPECT_NEAR(dim.b, 54, 3);
    EXPECT_NEAR(dim.r, 19, 3);
    // Not inverted: the content shows only inside.
    mask->setInverted(false);
    drawFrame();
    // The roles swap: the circle now holds the same blend that was outside it before, and the far
    // corner is bare blue.
    EXPECT_NEAR(at(100, 50).b, 54, 3);
    EXPECT_EQ(at(180, 90).b, 255);
}

TEST_F(NodeDrawingTest, ClippingAlphaThresholdIgnoresTransparentStencilPixels) {
    // Left half opaque, right half nearly transparent.
    writeImage("half.png", 40, 40, [](int x, int) { return x < 20 ? Color4B(255, 255, 255, 255) : Color4B(255, 255, 255, 20); });
    Sprite* stencil = Sprite::create("half.png");
    ASSERT_NE(stencil, nullptr);
    stencil->setPosition(100, 50);
    ClippingNode* clip = ClippingNode::create(stencil);
    // The faint half has alpha 20/255, about 0.08, which is under 0.5 and so leaves no mark in the
    // stencil. The picture covers x 80..120 and splits at 100: 90 probes the opaque half, 110 the
    // faint one.
    clip->setAlphaThreshold(0.5f);
    clip->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    scene_->addChild(clip);
    drawFrame();
    EXPECT_TRUE(isRed(at(90, 50))) << at(90, 50);
    EXPECT_TRUE(isBlack(at(110, 50))) << at(110, 50);
    clip->setAlphaThreshold(1.f);  // no test: every stencil pixel counts
    drawFrame();
    EXPECT_TRUE(isRed(at(110, 50))) << at(110, 50);
}

// Adds one packed sheet with its plist. A test calls writeSheet() before it asks for a frame by
// name, since that call both writes the files and registers the frames.
class SheetTest : public NodeDrawingTest {
protected:
    // A 64 x 64 sheet: 16 cells of 16 x 16, each its own colour; "tall.png" is a 2 x 4 picture
    // (top red, bottom green) stored rotated in the last row; "trim.png" is a 10 x 10 picture of
    // which only a 4 x 4 blue square at its top-right is packed.
    void writeSheet() {
        // Here y counts rows the same way as the plist's frame rectangles, so a frame at {0,60}
        // starts at the row y = 60 painted below.
        writeImage("sheet.png", 64, 64, [](int x, int y) {
            if (y >= 60) {
                // Stored turned clockwise, the picture's top lies on the right: columns 0..1 are
                // its green bottom and columns 2..3 its red top.
                if (x < 4) return x < 2 ? Color4B(0, 255, 0, 255) : Color4B(255, 0, 0, 255);  // tall, turned
                if (x >= 8 && x < 12 && y < 64) return Color4B(0, 0, 255, 255);               // trim
                return Color4B(0, 0, 0, 0);
            }
            // Four cells to a row: the pixel (20, 20) is in cell 1 * 4 + 1 = 5, coloured (80, 200,
            // 175). The highest cell, 15, gives 240 and 15, so both casts stay within a byte.
            const int cell = (y / 16) * 4 + x / 16;
            return Color4B(static_cast<uint8_t>(cell * 16), 200, static_cast<uint8_t>(255 - cell * 16), 255);
        });
        std::string frames;
        for (int i = 0; i < 16; ++i) {
            if (i >= 12) continue;  // the last row holds the special frames
            // The rectangle repeats the cell arithmetic of the picture: cell 5 becomes
            // {{16,16},{16,16}}. The two must change together.
            frames += "<key>cell" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" +
                      std::to_string((i % 4) * 16) + "," + std::to_string((i / 4) * 16) +
                      "},{16,16}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                      "<key>sourceSize</key><string>{16,16}</string></dict>";
        }
        // The size is that of the upright picture, 2 x 4; being rotated, it takes up 4 x 2 in the
        // sheet.
        frames += "<key>tall.png</key><dict><key>frame</key><string>{{0,60},{2,4}}</string>"
                  "<key>offset</key><string>{0,0}</string><key>rotated</key><true/>"
                  "<key>sourceSize</key><string>{2,4}</string></dict>";
        // The offset runs from the centre of the full picture to the centre of the packed part, y
        // up: 5 + 3 = 8, so the 4 x 4 square covers 6..10 on both axes, the top-right corner.
        frames += "<key>trim.png</key><dict><key>frame</key><string>{{8,60},{4,4}}</string>"
                  "<key>offset</key><string>{3,3}</string><key>rotated</key><false/>"
                  "<key>sourceSize</key><string>{10,10}</string></dict>";
        writeText("sheet.plist", "<plist><dict><key>frames</key><dict>" + frames +
                                     "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                                     "<key>textureFileName</key><string>sheet.png</string></dict></dict></plist>");
        // An ASSERT in a helper ends only the helper; the calling test carries on after the
        // failure is recorded.
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist"));
    }
};

TEST_F(SheetTest, FramesByNameWithRotationAndTrim) {
    writeSheet();
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    ASSERT_NE(cache->getSpriteFrameByName("cell5.png"), nullptr);
    EXPECT_EQ(cache->getSpriteFrameByName("missing.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("missing.png"), nullptr);

    // The leading # asks for a frame of a loaded sheet rather than a picture file.
    Sprite* tall = Sprite::create("#tall.png");
    ASSERT_NE(tall, nullptr);
    EXPECT_EQ(tall->getContentSize(), Size(2, 4));
    tall->setScale(10);
    tall->setPosition(50, 50);  // covers x 40..60, y 30..70
    scene_->addChild(tall);

    Sprite* trim = Sprite::createWithSpriteFrameName("trim.png");
    ASSERT_NE(trim, nullptr);
    EXPECT_EQ(trim->getContentSize(), Size(10, 10)) << "content is the untrimmed size";
    trim->setScale(4);
    trim->setPosition(150, 50);  // covers x 130..170, y 30..70; the blue square is its top-right
    scene_->addChild(trim);
    drawFrame();
    // Scaled by 10 the picture is red over y 50..70 and green over 30..50. Wrong unrotation would
    // put the colours side by side or upside down.
    EXPECT_TRUE(isRed(at(50, 65))) << "top of the turned picture " << at(50, 65);
    EXPECT_GT(at(50, 35).g, 200) << "bottom " << at(50, 35);
    EXPECT_EQ(at(50, 35).r, 0);
    // At scale 4 the square's 6..10 becomes 24..40 from the corner at (130, 30), so it covers x
    // 154..170 and y 54..70.
    EXPECT_GT(at(165, 65).b, 200) << at(165, 65);
    EXPECT_TRUE(isBlack(at(135, 35))) << "the trimmed-away corner stays empty " << at(135, 35);

    // A sheet named twice is read once; an unknown sheet fails with a log line.
    EXPECT_TRUE(cache->addSpriteFramesWithFile("sheet.plist"));
    EXPECT_FALSE(cache->addSpriteFramesWithFile("nope.plist"));
    EXPECT_TRUE(harness_->logs().contains("nope.plist"));
}

TEST_F(SheetTest, ThreeHundredSpritesFromOneSheetAreOneDrawCall) {
    writeSheet();
    for (int i = 0; i < 300; ++i) {
        // Only cells 0 to 11 have frames, hence the 12.
        Sprite* s = Sprite::createWithSpriteFrameName("cell" + std::to_string(i % 12) + ".png");
        ASSERT_NE(s, nullptr);
        s->setPosition(static_cast<float>(i % 20) * 10, static_cast<float>(i / 20) * 7);
        // Position, rotation and opacity differ from sprite to sprite to show that none of them
        // breaks a batch. The opacity runs from 100 to 249 and never reaches 0, as a fully
        // transparent quad would not be sent at all.
        s->setRotation(static_cast<float>(i));
        s->setOpacity(static_cast<uint8_t>(100 + i % 150));
        scene_->addChild(s);
    }
    drawFrame();
    EXPECT_LE(Director::getInstance()->getRenderer().drawCallCount(), 4);
    EXPECT_EQ(Director::getInstance()->getRenderer().drawCallCount(), 1);

    // Something of another texture between them breaks the batch, and only there.
    LayerColor* between = LayerColor::create(Color4B(0, 0, 0, 10), 5, 5);
    scene_->addChild(between);
    between->setLocalZOrder(0);
    // Left at the origin on purpose: it overlaps the 5 x 5 layer, so it must be drawn after it and
    // cannot join the sprites' first batch. Placed clear of the layer it would join them and the
    // count would be 2.
    Sprite* last = Sprite::createWithSpriteFrameName("cell1.png");
    scene_->addChild(last);
    drawFrame();
    EXPECT_EQ(Director::getInstance()->getRenderer().drawCallCount(), 3);
}

TEST_F(NodeDrawingTest, FlipMirrorsThePicture) {
    writeImage("lr.png", 20, 10, [](int x, int) { return x < 10 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255); });
    Sprite* s = Sprite::create("lr.png");
    ASSERT_NE(s, nullptr);
    s->setPosition(100, 50);
    scene_->addChild(s);
    drawFrame();
    EXPECT_TRUE(isRed(at(95, 50)));
    // The picture mirrors about its own centre, x 100, so the sprite still covers 90..110 and only
    // the two halves change places.
    s->setFlippedX(true);
    drawFrame();
    EXPECT_GT(at(95, 50).g, 200);
    EXPECT_TRUE(isRed(at(105, 50)));
}

TEST_F(NodeDrawingTest, NineSliceKeepsBordersAndStretchesTheCentre) {
    // 30 x 30: a 10-point red border round a green centre.
    writeImage("frame.png", 30, 30, [](int x, int y) {
        const bool border = x < 10 || x >= 20 || y < 10 || y >= 20;
        return border ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
    });
    Sprite* s = Sprite::create("frame.png");
    ASSERT_NE(s, nullptr);
    // The middle third on each axis, 10..20 of the 30 pixels, is what may stretch; the thirds
    // around it are the borders.
    s->setCenterRectNormalized(Rect(1.f / 3, 1.f / 3, 1.f / 3, 1.f / 3));
    EXPECT_TRUE(s->isNineSliced());
    s->setContentSize(Size(150, 90));
    s->setPosition(100, 50);  // covers x 25..175, y 5..95
    scene_->addChild(s);
    drawFrame();
    // With 10-point borders the red strips are x 25..35 and 165..175, y 5..15 and 85..95. The
    // green probes at 40 and 160 lie just within the centre.
    EXPECT_TRUE(isRed(at(30, 50))) << "left border stays 10 wide";
    EXPECT_GT(at(40, 50).g, 200) << "centre begins 10 in " << at(40, 50);
    EXPECT_GT(at(160, 80).g, 200) << at(160, 80);
    EXPECT_TRUE(isRed(at(170, 50)));
    EXPECT_TRUE(isRed(at(100, 92)));

    // Without a centre rectangle the whole picture stretches: the border grows with it.
    s->setCenterRectNormalized(Rect(0, 0, 1, 1));
    drawFrame();
    // 30 pixels over 150 points is a factor of 5, so the left border now covers x 25..75 and takes
    // in a point that was green before.
    EXPECT_TRUE(isRed(at(60, 50))) << "stretched border is 50 wide now " << at(60, 50);
}

TEST_F(NodeDrawingTest, RadialProgressSweepsClockwiseOrBackFromTwelve) {
    writeSolid("disc.png", 60, 60, Color4B(255, 255, 255, 255));
    Sprite* picture = Sprite::create("disc.png");
    ASSERT_NE(picture, nullptr);
    ProgressTimer* ring = ProgressTimer::create(picture);
    ring->setType(ProgressTimer::Type::RADIAL);
    ring->setPosition(100, 50);
    scene_->addChild(ring);
    // The four flags go clockwise from twelve o'clock, one per quadrant, each probed on its
    // diagonal 15 points from the centre. For 60% the sweep ends at 216 degrees, short of the
    // bottom-left probe at 225, so that quadrant still counts as empty.
    struct Case {
        float percent;
        bool reverse;
        bool topRight, bottomRight, bottomLeft, topLeft;
    } cases[] = {
        {0, false, false, false, false, false},   {25, false, true, false, false, false},
        {50, false, true, true, false, false},    {75, false, true, true, true, false},
        {100, false, true, true, true, true},     {25, true, false, false, false, true},
        {50, true, false, false, true, true},     {60, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << "% reverse " << c.reverse);
        ring->setPercentage(c.percent);
        ring->setReverseDirection(c.reverse);
        drawFrame();
        EXPECT_EQ(at(115, 65).r > 200, c.topRight);
        EXPECT_EQ(at(115, 35).r > 200, c.bottomRight);
        EXPECT_EQ(at(85, 35).r > 200, c.bottomLeft);
        EXPECT_EQ(at(85, 65).r > 200, c.topLeft);
    }
    // Out-of-range values are clamped to 0..100, not rejected or wrapped.
    ring->setPercentage(150);
    EXPECT_FLOAT_EQ(ring->getPercentage(), 100);
    ring->setPercentage(-5);
    EXPECT_FLOAT_EQ(ring->getPercentage(), 0);
}

TEST_F(NodeDrawingTest, BarProgressGrowsFromItsMidpoint) {
    writeSolid("bar.png", 100, 10, Color4B(255, 255, 255, 255));
    ProgressTimer* bar = ProgressTimer::create(Sprite::create("bar.png"));
    bar->setType(ProgressTimer::Type::BAR);
    // The midpoint is the part that stays put, here the left edge; the change rate lets only the
    // width follow the percentage, with the height always full.
    bar->setMidpoint(Vec2(0, 0.5f));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(30);
    bar->setPosition(100, 50);  // x 50..150
    scene_->addChild(bar);
    drawFrame();
    // 30% of 100 points from the left edge at 50 fills x 50..80.
    EXPECT_GT(at(70, 50).r, 200);
    EXPECT_LT(at(90, 50).r, 20);
}

TEST_F(NodeDrawingTest, GradientRunsFromStartToEnd) {
    // The vector points from the start colour towards the end colour; (0, -1) is straight down, so
    // red is at the top and halfway down each colour has about half its strength.
    scene_->addChild(LayerGradient::create(Color4B(255, 0, 0, 255), Color4B(0, 0, 255, 255), Vec2(0, -1)));
    drawFrame();
    EXPECT_GT(at(100, 98).r, 240) << "start colour at the top";
    EXPECT_GT(at(100, 1).b, 240) << "end colour at the bottom";
    EXPECT_NEAR(at(100, 50).r, 128, 6);
}

TEST_F(NodeDrawingTest, DrawNodeShapesAndClear) {
    DrawNode* d = DrawNode::create();
    d->drawDot(Vec2(30, 50), 10, Color4F(1, 0, 0, 1));
    const Vec2 tri[3] = {Vec2(100, 20), Vec2(140, 20), Vec2(120, 80)};
    // A border of width 0 in a transparent colour leaves the plain fill.
    d->drawPolygon(tri, 3, Color4F(0, 1, 0, 1), 0, Color4F(0, 0, 0, 0));
    d->drawSegment(Vec2(160, 10), Vec2(160, 90), 3, Color4F(0, 0, 1, 1));
    scene_->addChild(d);
    drawFrame();
    EXPECT_TRUE(isRed(at(30, 50)));
    EXPECT_TRUE(isBlack(at(30, 65)));
    EXPECT_GT(at(120, 40).g, 200);
    // Inside the triangle's bounding box but outside its slanted side: at y 70 the triangle is
    // only about 7 points wide, x 117..123. This tells a real triangle from a filled box.
    EXPECT_TRUE(isBlack(at(102, 70)));
    EXPECT_GT(at(160, 50).b, 200);
    // The node stays in the scene, so the next frame shows that it draws nothing once its shapes
    // are gone.
    d->clear();
    EXPECT_TRUE(d->isEmpty());
    drawFrame();
    EXPECT_TRUE(isBlack(at(30, 50)));
}

TEST_F(NodeDrawingTest, LabelDrawsTextInItsBoxWithAlignment) {
    // The default font is static and outlives the test, so the last line sets it to another file
    // before leaving.
    Label::setDefaultFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    Label* short1 = Label::createWithTTF("Hi", "fonts/none.ttf", 20);
    ASSERT_NE(short1, nullptr) << "falls back to the default font";
    Label* longer = Label::createWithTTF("Hi there", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 20);
    ASSERT_NE(longer, nullptr);
    EXPECT_GT(longer->getContentSize().width, short1->getContentSize().width);
    EXPECT_GT(short1->getContentSize().height, 10);

    Label* right = Label::createWithTTF("W", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 30, Size(200, 40),
                                        TextHAlignment::RIGHT, TextVAlignment::CENTER);
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->getContentSize(), Size(200, 40));
    // With the corner as anchor the box covers exactly x 0..200 and y 30..70, the area the loops
    // below scan.
    right->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    right->setPosition(0, 30);
    right->setTextColor(Color4B(255, 0, 0, 255));
    scene_->addChild(right);
    drawFrame();
    // One letter at size 30 is far narrower than half the box, so right alignment must leave the
    // left half without any lit pixel.
    int leftInk = 0, rightInk = 0;
    for (int x = 0; x < 200; ++x) {
        for (int y = 30; y < 70; ++y) {
            if (at(static_cast<float>(x), static_cast<float>(y)).r > 128) (x < 100 ? leftInk : rightInk)++;
        }
    }
    EXPECT_EQ(leftInk, 0);
    EXPECT_GT(rightInk, 20);
    right->setString("");
    EXPECT_EQ(right->getString(), "");
    Label::setDefaultFontFile("fonts/DejaVuSans-Bold.ttf");
}

TEST_F(NodeDrawingTest, ScreenshotIsAReadablePngOfTheFrame) {
    scene_->addChild(LayerColor::create(Color4B(10, 200, 30, 255)));
    drawFrame();
    const std::string path = harness_->writableDir() + "shot.png";
    ASSERT_TRUE(view_->saveScreenshot(path));
    Image back;
    // Reading the file back through the image loader checks the encoding as well as the colours.
    // The frame is one flat colour, so this check does not depend on the order of the rows.
    ASSERT_TRUE(back.loadFile(path));
    EXPECT_EQ(back.width, kWidth);
    EXPECT_EQ(back.height, kHeight);
    EXPECT_EQ(back.pixel(5, 5)[1], 200);
    EXPECT_FALSE(view_->saveScreenshot("/nonexistent-dir/shot.png"));
}

TEST_F(NodeDrawingTest, ResizedFrameAndANewContextStillDraw) {
    Sprite* s = solidSprite("red.png", 20, 20, Color4B(255, 0, 0, 255));
    s->setPosition(50, 50);
    scene_->addChild(s);
    drawFrame();
    ASSERT_TRUE(isRed(at(50, 50)));

    // A bigger frame: the design area follows it and the framebuffer grows with it.
    view_->setFrameSize(kWidth * 2, kHeight * 2);
    // Set again after the frame size so that the same design area is spread over the larger frame,
    // two pixels to a point.
    view_->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::FIXED_HEIGHT);
    harness_->step();
    std::vector<uint8_t> big = view_->readPixels();
    ASSERT_EQ(big.size(), static_cast<size_t>(kWidth * 2) * kHeight * 2 * 4);
    // Design (50, 50) is pixel (100, 100) counted from the bottom, while the buffer starts at the
    // top row: hence the row kHeight * 2 - 100. A row is kWidth * 2 pixels of 4 bytes, and the
    // first byte is red.
    EXPECT_EQ(big[((kHeight * 2 - 100) * kWidth * 2 + 100) * 4], 255) << "sprite at design (50, 50)";

    // The view replaced by a new one (a new context): the cached texture is sent again.
    view_ = GLViewHeadless::install(kWidth, kHeight);
    ASSERT_NE(view_, nullptr);
    view_->setDesignResolutionSize(kWidth, kHeight, ResolutionPolicy::FIXED_HEIGHT);
    drawFrame();
    EXPECT_TRUE(isRed(at(50, 50))) << at(50, 50);
    Sprite* again = Sprite::create("red.png");
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getTexture(), s->getTexture()) << "one texture per file";
}

TEST_F(NodeDrawingTest, LabelWrapsLongTextInsideItsWidth) {
    const char* font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    Label* one = Label::createWithTTF("one two three four five six", font, 16);
    // A height of 0 leaves the height open: the text wraps at 80 and the box grows with its lines.
    Label* boxed = Label::createWithTTF("one two three four five six", font, 16, Size(80, 0));
    ASSERT_TRUE(one && boxed);
    EXPECT_EQ(boxed->getContentSize().width, 80);
    // Two lines would be about twice the height of one, so passing 2.5 takes at least three lines.
    EXPECT_GT(boxed->getContentSize().height, one->getContentSize().height * 2.5f);
    Label* lines = Label::createWithTTF("a\nb\nc", font, 16);
    ASSERT_NE(lines, nullptr);
    EXPECT_GT(lines->getContentSize().height, one->getContentSize().height * 2.5f);
}

// No view is installed here, so the sprite's size has to come from the decoded picture and not
// from a GL texture.
TEST(NullRendererTest, SpritesKnowTheirSizeWithoutGL) {
    testsupport::Harness harness;
    FileUtils::getInstance()->addSearchPath(harness.writableDir());
    // 12 x 7 pixels of 4 bytes, all opaque white; unequal sides would reveal a swapped width and
    // height.
    std::vector<uint8_t> px(12 * 7 * 4, 255);
    ASSERT_TRUE(writePng(harness.writableDir() + "p.png", 12, 7, px));
    Scene* scene = harness.runScene();
    Sprite* s = Sprite::create("p.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(12, 7));
    scene->addChild(s);
    harness.step(2);  // drawing through the null renderer is a no-op
    EXPECT_EQ(Sprite::create("absent.png"), nullptr);
    // The cache is a singleton that outlives the test; emptying it keeps a texture loaded without
    // GL from being handed to a later test.
    TextureCache::getInstance()->removeAllTextures();
}

}  // namespace
