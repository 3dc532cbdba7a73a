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
        image.pixels[i] = c.r, image.pixels[i + 1] = c.g, image.pixels[i + 2] = c.b, image.pixels[i + 3] = c.a;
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
    // the later group starts a shelf of its own, below the first
    EXPECT_GE(frames->getSpriteFrameByName("ui/blue.png")->getRect().origin.y, 40);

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
    const rendertest::Pixel redEdge = at(40 + 29, 50), greenEdge = at(100 + 9, 50), blueEdge = at(160, 50 + 19);
    EXPECT_EQ(redEdge.g, 0) << redEdge;
    EXPECT_GT(redEdge.r, 250) << redEdge;
    EXPECT_EQ(greenEdge.r, 0) << greenEdge;
    EXPECT_EQ(blueEdge.r, 0) << blueEdge;
    EXPECT_GT(blueEdge.b, 250) << blueEdge;
}

}  // namespace
