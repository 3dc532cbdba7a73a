// One scene with every drawing node, drawn headless and saved as "render_showcase.png" in the
// build directory for a person to look at; the test checks a few landmarks of the picture.

#include <gtest/gtest.h>

#include <cmath>

#include "RenderFixture.h"
#include "engine/render/render.h"

using namespace engine;

namespace {

// Draws its own art, writes it out with a sheet, an emitter and a skeleton that refer to it, and
// builds one scene from the results. Later children cover earlier ones, so the order of the
// addChild calls is part of the picture: the background, panel and shapes come before the dimming
// mask, and the ring, title, skeleton and sparks after it. One screenshot is saved, and a few
// pixels are compared with values that follow from that order.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class ShowcaseTest : public rendertest::RenderTest {
protected:
    // The 200 x 100 design is drawn at 800 x 400, so the saved picture shows detail.
    int pixelScale() const override { return 4; }

    // A sheet of four round jewels and a framed panel picture.
    void writeArt() {
        const Color4B jewels[4] = {{230, 60, 60, 255}, {60, 200, 90, 255}, {70, 120, 240, 255}, {240, 200, 40, 255}};
        writeImage("art.png", 128, 96, [&](int x, int y) {
            if (y < 32) {
                // The cell number and the offset from the cell's centre: x = 40 gives jewel 1 with
                // cx = 8 - 16 = -8.
                const int i = x / 32, cx = x % 32 - 16, cy = y - 16;
                const float d = std::sqrt(static_cast<float>(cx * cx + cy * cy));
                // A radius of 14 in a 32 wide cell leaves about 2 transparent pixels round each
                // jewel.
                if (d > 14) return Color4B(0, 0, 0, 0);
                const Color4B c = jewels[i];
                // A highlight close to the centre on its upper left, and elsewhere a fall-off
                // towards the rim, down to 1 - 14 / 40 = 0.65.
                const float shine = d < 6 && cx < 0 && cy < 0 ? 1.4f : 1.f - d / 40;
                // Clamped before the cast because the highlight can overflow a byte: 230 * 1.4 =
                // 322.
                auto s = [shine](uint8_t v) { return static_cast<uint8_t>(std::min(255.f, v * shine)); };
                return Color4B(s(c.r), s(c.g), s(c.b), 255);
            }
            // 48 x 48 panel at (0, 36)-(48, 84): a light 8-point border round a dark centre. Pictures
            // keep transparent gaps between them, as packers leave, so filtering never bleeds.
            if (y < 36) return Color4B(0, 0, 0, 0);
            if (x < 48 && y < 84) {
                const int px = x, py = y - 36;
                const bool border = px < 8 || px >= 40 || py < 8 || py >= 40;
                return border ? Color4B(250, 230, 180, 255) : Color4B(60, 40, 90, 230);
            }
            return Color4B(255, 255, 255, x >= 64 && y >= 36 && y < 68 ? 255 : 0);  // white 64x32 block
        });
        std::string frames;
        // These rectangles have to match the cells painted above; jewel 2, for example, starts at
        // x = 64.
        for (int i = 0; i < 4; ++i) {
            frames += "<key>jewel" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" +
                      std::to_string(i * 32) + ",0},{32,32}}</string><key>offset</key><string>{0,0}</string>"
                      "<key>rotated</key><false/><key>sourceSize</key><string>{32,32}</string></dict>";
        }
        frames += "<key>panel.png</key><dict><key>frame</key><string>{{0,36},{48,48}}</string>"
                  "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                  "<key>sourceSize</key><string>{48,48}</string></dict>";
        frames += "<key>white.png</key><dict><key>frame</key><string>{{64,36},{64,32}}</string>"
                  "<key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                  "<key>sourceSize</key><string>{64,32}</string></dict>";
        writeText("art.plist", "<plist><dict><key>frames</key><dict>" + frames +
                                   "</dict><key>metadata</key><dict><key>textureFileName</key>"
                                   "<string>art.png</string></dict></dict></plist>");
        // Comes after both files are written, and before any sprite or frame is asked for by name.
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile("art.plist"));
        writeImage("spark.png", 16, 16, [](int x, int y) {
            // 7.5 is the middle of 16 pixels. Alpha reaches 0 at a distance of 8; the corners lie
            // about 10.6 out and would go negative without the max.
            const float d = std::hypot(x - 7.5f, y - 7.5f);
            return Color4B(255, 255, 255, static_cast<uint8_t>(std::max(0.f, 1 - d / 8) * 255));
        });
        writeText("spark.plist", R"(<plist><dict>
  <key>maxParticles</key><real>60</real><key>duration</key><real>-1</real>
  <key>emitterType</key><real>0</real><key>angle</key><real>90</real><key>angleVariance</key><real>40</real>
  <key>speed</key><real>60</real><key>speedVariance</key><real>20</real>
  <key>particleLifespan</key><real>0.8</real><key>particleLifespanVariance</key><real>0.2</real>
  <key>startParticleSize</key><real>14</real><key>finishParticleSize</key><real>4</real>
  <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.8</real><key>startColorBlue</key><real>0.3</real>
  <key>startColorAlpha</key><real>1</real><key>finishColorRed</key><real>1</real><key>finishColorAlpha</key><real>0</real>
  <key>gravityy</key><real>-40</real><key>sourcePositionVariancex</key><real>10</real>
  <key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
  <key>textureFileName</key><string>spark.png</string></dict></plist>)");
        // The skeleton borrows the same picture: the body is the first jewel's cell and the arm
        // the white block.
        writeText("bone.atlas", "\nart.png\nsize: 128,96\nbody\n  xy: 0, 0\n  size: 32, 32\narm\n  xy: 64, 36\n  size: 64, 32\n");
        // The white arm takes its colour from the slot's tint. Slots draw in list order, so the
        // body covers the arm's inner end. The arm starts at 30 degrees and turns by 60 in a
        // second, so half a second in it stands near 60.
        writeText("bone.json", R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root", "rotation": 30}],
  "slots": [{"name": "arm", "bone": "arm", "attachment": "arm", "color": "80c0ffff"},
            {"name": "body", "bone": "root", "attachment": "body"}],
  "skins": {"default": {"arm": {"arm": {"x": 40, "width": 64, "height": 16}},
                        "body": {"body": {"width": 40, "height": 40}}}},
  "animations": {"wave": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 60}]}}}}})");
    }
};

TEST_F(ShowcaseTest, EveryDrawingNodeInOneScene) {
    writeArt();
    Label::setDefaultFontFile(kFont);
    scene_->addChild(LayerGradient::create(Color4B(55, 6, 78, 255), Color4B(35, 0, 100, 255), Vec2(1, 1)));

    // Nine-sliced panel with a row of jewels on it.
    Sprite* panel = Sprite::createWithSpriteFrameName("panel.png");
    ASSERT_NE(panel, nullptr);
    // The border is 8 of 48 pixels, a sixth on each side. Those corners keep their size while the
    // middle stretches to fill 120 x 70.
    panel->setCenterRectNormalized(Rect(1.f / 6, 1.f / 6, 4.f / 6, 4.f / 6));
    panel->setContentSize(Size(120, 70));
    panel->setPosition(70, 55);
    scene_->addChild(panel);
    for (int i = 0; i < 4; ++i) {
        Sprite* j = Sprite::create("#jewel" + std::to_string(i) + ".png");
        ASSERT_NE(j, nullptr);
        // Positions count from the panel's lower left corner, which is at (70 - 60, 55 - 35) =
        // (10, 20). The first jewel therefore shows at (38, 48) and the second at (66, 48), the
        // points checked at the end.
        j->setPosition(28 + i * 28.f, 28);
        j->setRotation(i * 20.f);
        j->setOpacity(static_cast<uint8_t>(255 - i * 50));
        panel->addChild(j);
    }

    // Draw node shapes.
    DrawNode* shapes = DrawNode::create();
    shapes->drawSolidCircle(Vec2(160, 75), 12, 0, 32, 1, 1, Color4F(1, 0.5f, 0, 1));
    shapes->drawSolidRect(Vec2(148, 20), Vec2(172, 44), Color4F(0.2f, 0.9f, 0.9f, 1));
    const Vec2 star[5] = {Vec2(185, 30), Vec2(198, 22), Vec2(196, 38), Vec2(190, 50), Vec2(180, 40)};
    shapes->drawPolygon(star, 5, Color4F(0.9f, 0.9f, 0.2f, 0.8f), 1, Color4F(1, 1, 1, 1));
    scene_->addChild(shapes);

    // The tutorial-style mask: a dark layer with a round hole over the first jewel.
    DrawNode* hole = DrawNode::create();
    // Centred on the first jewel; a radius of 16 clears the jewel's 14.
    hole->drawSolidCircle(Vec2(38, 48), 16, M_PI / 2, 32, 1, 1, Color4F(1, 1, 1, 1));
    ClippingNode* mask = ClippingNode::create(hole);
    // Inverted, so the dark layer is drawn outside the circle and left out inside it.
    mask->setInverted(true);
    mask->addChild(LayerColor::create(Color4B(22, 22, 22, 160), 200, 100));
    scene_->addChild(mask);

    // Countdown ring, reversed, at 70 %.
    ProgressTimer* ring = ProgressTimer::create(Sprite::createWithSpriteFrameName("jewel3.png"));
    ring->setReverseDirection(true);
    ring->setPercentage(70);
    ring->setScale(1.5f);
    ring->setPosition(175, 75);
    scene_->addChild(ring);

    Label* title = Label::createWithTTF("polyblock", kFont, 16);
    ASSERT_NE(title, nullptr);
    title->enableOutline(Color4B(0, 0, 0, 255), 2);
    title->setTextColor(Color4B(255, 240, 120, 255));
    title->setPosition(110, 90);
    scene_->addChild(title);

    SkeletonAnimation* skel = SkeletonAnimation::createWithJsonFile("bone.json", "bone.atlas");
    ASSERT_NE(skel, nullptr);
    skel->setPosition(150, 50);
    skel->setScale(0.6f);
    skel->setAnimation(0, "wave", true);
    scene_->addChild(skel);

    // Seeded before the system is created, so the sparks in the saved picture come out the same on
    // each run.
    ParticleSystem::setRandomSeed(1);
    ParticleSystem* sparks = ParticleSystem::create("spark.plist");
    ASSERT_NE(sparks, nullptr);
    sparks->setPosition(120, 10);
    scene_->addChild(sparks);

    // Half a second gives the sparks time to spread and the arm time to swing before the picture
    // is taken.
    harness_->stepSeconds(0.5f);
    drawFrame();
    const std::string out = std::string(POLYBLOCK_BINARY_DIR) + "/render_showcase.png";
    ASSERT_TRUE(view_->saveScreenshot(out));

    // Landmarks: the hole shows the first jewel undimmed, the mask dims the second.
    EXPECT_GT(at(38, 48).r, 200) << "jewel under the hole";
    // The mask's alpha of 160 lets about 37 % through, so a green of 200 comes to 200 * 0.37 + 22
    // * 0.63, about 88. The lower bound below tells dimming from a jewel that is not there.
    EXPECT_LT(at(66, 48).g, 200 * 0.5) << "jewel under the mask is dimmed";
    EXPECT_GT(at(66, 48).g, 40);
    // The rectangle's green of 0.9 * 255 = 229.5 gives 229.5 * 0.373 + 22 * 0.627, about 99. Added
    // after the mask, it would stay near 230.
    EXPECT_NEAR(at(160, 32).g, 99, 8) << "the shapes are under the mask too";
    // The default font is shared by the whole process, so it is set away from this test's font for
    // the tests that follow.
    Label::setDefaultFontFile("fonts/DejaVuSans-Bold.ttf");
}

}  // namespace
