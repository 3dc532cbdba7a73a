// Separate pictures packed into one sheet at run time: they keep their names as sprite frames,
// draw from one texture in one draw call, and look as they did from their own files.

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/SheetPacker.h"
#include "engine/render/render.h"

using namespace engine;

namespace {

Image solid(int w, int h, Color4B c) {
    Image image;
    image.width = w;
    image.height = h;
    image.pixels.resize(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < image.pixels.size(); i += 4) {
        image.pixels[i] = c.r, image.pixels[i + 1] = c.g, image.pixels[i + 2] = c.b,
        image.pixels[i + 3] = c.a;
    }
    return image;
}

class SheetPackerTest : public rendertest::RenderTest {};

TEST_F(SheetPackerTest, PicturesBecomeFramesOfOneSheetAndDrawInOneCall) {
    SheetPacker packer(256);
    EXPECT_TRUE(packer.add("ui/red.png", solid(30, 20, Color4B(255, 0, 0, 255))));
    EXPECT_TRUE(packer.add("ui/green.png", solid(10, 40, Color4B(0, 255, 0, 255))));
    EXPECT_FALSE(packer.add("ui/huge.png", solid(300, 10, Color4B(0, 0, 255, 255))));  // wider than a sheet
    packer.endGroup();
    EXPECT_TRUE(packer.add("ui/blue.png", solid(20, 20, Color4B(0, 0, 255, 255))));
    packer.pack();
    ASSERT_EQ(packer.sheets().size(), 1u);

    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (const char* name : {"ui/red.png", "ui/green.png", "ui/blue.png"}) {
        SpriteFrame* f = frames->getSpriteFrameByName(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->getTexture(), packer.sheets()[0].get()) << name;
    }
    EXPECT_EQ(frames->getSpriteFrameByName("ui/huge.png"), nullptr);
    EXPECT_EQ(frames->getSpriteFrameByName("ui/red.png")->getOriginalSize(), Size(30, 20));
    // apart from each other, with room for their padding
    const Rect r = frames->getSpriteFrameByName("ui/red.png")->getRect();
    const Rect g = frames->getSpriteFrameByName("ui/green.png")->getRect();
    const Rect b = frames->getSpriteFrameByName("ui/blue.png")->getRect();
    auto apart = [](const Rect& p, const Rect& q) {
        return p.getMaxX() + 4 <= q.getMinX() || q.getMaxX() + 4 <= p.getMinX() ||
               p.getMaxY() + 4 <= q.getMinY() || q.getMaxY() + 4 <= p.getMinY();
    };
    EXPECT_TRUE(apart(r, g) && apart(r, b) && apart(g, b));

    // drawn scaled up, so filtering reaches each picture's border: no colour of a neighbour
    const char* names[] = {"ui/red.png", "ui/green.png", "ui/blue.png"};
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::createWithSpriteFrame(frames->getSpriteFrameByName(names[i]));
        EXPECT_EQ(s->getResourceName(), names[i]);
        s->setScale(2);
        s->setPosition(40 + i * 60, 50);
        scene_->addChild(s);
    }
    drawFrame();
    EXPECT_EQ(Director::getInstance()->getRenderer().drawCallCount(), 1);
    const rendertest::Pixel redEdge = at(40 + 29, 50), greenEdge = at(100 + 9, 50),
                            blueEdge = at(160, 50 + 19);
    EXPECT_EQ(redEdge.g, 0) << redEdge;
    EXPECT_GT(redEdge.r, 250) << redEdge;
    EXPECT_EQ(greenEdge.r, 0) << greenEdge;
    EXPECT_EQ(blueEdge.r, 0) << blueEdge;
    EXPECT_GT(blueEdge.b, 250) << blueEdge;
}

TEST_F(SheetPackerTest, AnArtistSheetLoadedLaterKeepsThePackedPictureAndItsClearBorder) {
    SheetPacker packer(128);
    ASSERT_TRUE(packer.addWithClearBorder("cells/a.png", solid(8, 8, Color4B(255, 0, 0, 255))));
    ASSERT_TRUE(packer.add("ui/b.png", solid(8, 8, Color4B(0, 255, 0, 255))));
    ASSERT_TRUE(packer.add("plain.png", solid(8, 8, Color4B(0, 0, 255, 255))));
    packer.pack();
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    Texture2D* sheet = packer.sheets()[0].get();

    // the artists' sheet holds the same picture and one more
    writeSolid("artist.png", 32, 16, Color4B(0, 0, 255, 255));
    auto frame = [](const char* name, int x) {
        return std::string("<key>") + name + "</key><dict><key>frame</key><string>{{" + std::to_string(x) +
               ",0},{8,8}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
               "<key>sourceSize</key><string>{8,8}</string></dict>";
    };
    writeText("artist.plist",
              "<plist><dict><key>frames</key><dict>" + frame("cells/a.png", 0) +
                  frame("cells/other.png", 16) +
                  "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                  "<key>textureFileName</key><string>artist.png</string></dict></dict></plist>");
    ASSERT_TRUE(frames->addSpriteFramesWithFile("artist.plist"));
    EXPECT_EQ(frames->getSpriteFrameByName("cells/a.png")->getTexture(), sheet) << "the packed one stays";
    ASSERT_NE(frames->getSpriteFrameByName("cells/other.png"), nullptr);
    EXPECT_NE(frames->getSpriteFrameByName("cells/other.png")->getTexture(), sheet);
    // a sprite asking for the file gets the packed picture of it, which batches
    writeSolid("plain.png", 8, 8, Color4B(0, 0, 255, 255));
    Sprite* plain = Sprite::create("plain.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getTexture(), sheet);
    EXPECT_EQ(plain->getResourceName(), "plain.png");
    frames->removeSpriteFramesFromFile("artist.plist");
    EXPECT_NE(frames->getSpriteFrameByName("cells/a.png"), nullptr) << "not the sheet's to remove";

    // drawn at double size: the clear-bordered picture fades at its edge, the other does not
    Sprite* a = Sprite::createWithSpriteFrameName("cells/a.png");
    Sprite* b = Sprite::createWithSpriteFrameName("ui/b.png");
    a->setScale(4), b->setScale(4);
    a->setPosition(50, 50), b->setPosition(150, 50);
    scene_->addChild(a), scene_->addChild(b);
    drawFrame();
    const rendertest::Pixel aEdge = at(50 + 15.5f, 50), bEdge = at(150 + 15.5f, 50);
    EXPECT_LT(aEdge.r, 200) << aEdge;
    EXPECT_GT(bEdge.g, 250) << bEdge;
    EXPECT_GT(at(50, 50).r, 250);
}

TEST_F(SheetPackerTest, GroupsFillAPageInOrderAndGapsOfAFullPageStayUnused) {
    SheetPacker packer(64);
    // two groups fill the page's height; the third starts the next page even though the first
    // page has a gap at its right, so that a later screen's pictures stay together
    ASSERT_TRUE(packer.add("a.png", solid(40, 28, Color4B(255, 0, 0, 255))));
    packer.endGroup();
    ASSERT_TRUE(packer.add("b.png", solid(60, 28, Color4B(0, 255, 0, 255))));
    packer.endGroup();
    ASSERT_TRUE(packer.add("c.png", solid(30, 30, Color4B(0, 0, 255, 255))));
    ASSERT_TRUE(packer.add("d.png", solid(10, 10, Color4B(0, 0, 255, 255))));
    packer.pack();
    ASSERT_EQ(packer.sheets().size(), 2u);
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    auto pageOf = [&](const char* name) {
        Texture2D* t = frames->getSpriteFrameByName(name)->getTexture();
        return t == packer.sheets()[0].get() ? 0 : t == packer.sheets()[1].get() ? 1 : -1;
    };
    EXPECT_EQ(pageOf("a.png"), 0);
    EXPECT_EQ(pageOf("b.png"), 0);
    EXPECT_EQ(pageOf("c.png"), 1);
    EXPECT_EQ(pageOf("d.png"), 1) << "the small one joins its group, not the gap on the full page";
    EXPECT_EQ(frames->getSpriteFrameByName("d.png")->getRect().origin.y, 2) << "beside c, at the top";
}

}  // namespace
