// The skeleton reader and the pose: setup pose, timelines at given times, curves, attachment
// and colour keys, world transforms down a bone chain, and the text atlas.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/spine/SkeletonData.h"
#include "engine/render/spine/SkeletonGeometry.h"
#include "engine/render/spine/SkeletonPose.h"
#include "engine/render/spine/TextureAtlas.h"

using namespace engine::spine;

namespace {

// A chain of three bones with two slots. The arm's setup values are not zero (x 10, rotation 90),
// so the tests can tell keys that add to the setup pose from keys that replace it. "spin" has its
// keys on either side of 180 degrees.
const char* kSkeleton = R"({
  "skeleton": {"spine": "3.8.99", "width": 100, "height": 100},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "y": 0, "rotation": 90, "length": 20},
    {"name": "hand", "parent": "arm", "x": 20}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body", "color": "ff000080"},
    {"name": "fist", "bone": "hand", "attachment": "fist", "blend": "additive"}
  ],
  "skins": [{"name": "default", "attachments": {
    "body": {"body": {"x": 0, "y": 0, "width": 40, "height": 20},
             "body2": {"name": "body_alt", "width": 40, "height": 20}},
    "fist": {"fist": {"width": 10, "height": 10, "rotation": 0}}
  }}],
  "animations": {
    "wave": {
      "bones": {
        "arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}],
                "translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}, {"time": 0.5, "x": 4, "y": 2}]},
        "hand": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 3, "y": 2}]}
      },
      "slots": {
        "body": {"attachment": [{"time": 0.25, "name": "body2"}, {"time": 0.75, "name": null}],
                 "color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "00000000"}]}
      }
    },
    "spin": {"bones": {"root": {"rotate": [{"time": 0, "angle": 170}, {"time": 2, "angle": -170}]}}}
  }
})";

TEST(SkeletonDataTest, ReadsSetupPoseAndAnimations) {
    SkeletonData d;
    ASSERT_TRUE(d.parse(kSkeleton));
    ASSERT_EQ(d.bones.size(), 3u);
    // Parents are held as indexes into bones: the hand's parent is the arm, at 1.
    EXPECT_EQ(d.bones[2].parent, 1);
    EXPECT_FLOAT_EQ(d.bones[1].rotation, 90);
    ASSERT_EQ(d.slots.size(), 2u);
    // Colours are read as rrggbbaa, so the last byte of "ff000080" is the alpha: 0x80 = 128.
    EXPECT_FLOAT_EQ(d.slots[0].color[3], 128.f / 255.f);
    EXPECT_EQ(d.slots[1].blend, SlotBlend::kAdditive);
    ASSERT_NE(d.attachment(0, "body2"), nullptr);
    // An attachment is looked up by its key in the skin, but its path, the atlas region to draw,
    // comes from "name" when there is one.
    EXPECT_EQ(d.attachment(0, "body2")->path, "body_alt");
    const Animation* wave = d.findAnimation("wave");
    ASSERT_NE(wave, nullptr);
    // The duration is the time of the last key over the animation's timelines: 1 for "wave", 2 for
    // "spin".
    EXPECT_FLOAT_EQ(wave->duration, 1.f);
    EXPECT_FLOAT_EQ(d.findAnimation("spin")->duration, 2.f);
    EXPECT_EQ(d.findAnimation("nope"), nullptr);
}

TEST(SkeletonDataTest, ScaleAppliesToLengthsNotAngles) {
    SkeletonData d;
    // Half scale turns the arm's x from 10 into 5 and the body's width from 40 into 20, while the
    // 90 degrees stay.
    ASSERT_TRUE(d.parse(kSkeleton, 0.5f));
    EXPECT_FLOAT_EQ(d.bones[1].x, 5);
    EXPECT_FLOAT_EQ(d.bones[1].rotation, 90);
    EXPECT_FLOAT_EQ(d.attachment(0, "body")->width, 20);
}

TEST(SkeletonDataTest, RejectsBrokenFiles) {
    SkeletonData d;
    // In order: empty text, a cut-off object, an array at the top, no bones, a parent that does
    // not exist, and a slot on a bone that does not exist. One SkeletonData takes them all, so
    // each parse has to answer for its own text.
    const char* bad[] = {
        "", "{", "[]", R"({"slots": []})",
        R"({"bones": [{"name": "a", "parent": "ghost"}]})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "ghost"}]})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(d.parse(text));
    }
}

TEST(SkeletonPoseTest, TimelinesAtGivenTimes) {
    SkeletonData d;
    ASSERT_TRUE(d.parse(kSkeleton));
    const Animation& wave = *d.findAnimation("wave");
    SkeletonPose pose(d);
    // Rotation and translation keys add to the setup pose: at 0.4 the arm has 90 + 0.4 * 90 = 126
    // degrees, and from 0.5 its x is 10 + 4. Colour keys replace the setup colour: the alpha at 0
    // is 1, not the setup's 128/255.
    struct Case {
        float time;
        float armRotation, armX, handScaleX;
        const char* bodyAttachment;
        float bodyAlpha;
    } cases[] = {
        {0.0f, 90, 10, 1, "body", 1},
        {0.4f, 90 + 36, 10, 1.8f, "body2", 0.6f},   // translate is stepped until 0.5
        {0.5f, 90 + 45, 14, 2, "body2", 0.5f},
        {0.8f, 90 + 72, 14, 2.6f, "", 0.2f},       // attachment hidden at 0.75
        {5.0f, 180, 14, 3, "", 0},                 // past the end: last keys hold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // Resets first so that no case inherits values from the one before. At time 0 the first
        // attachment key (0.25) is not reached yet, so "body" has to come from the setup pose.
        pose.setToSetupPose();
        pose.apply(wave, c.time);
        EXPECT_NEAR(pose.bones[1].rotation, c.armRotation, 1e-3);
        EXPECT_NEAR(pose.bones[1].x, c.armX, 1e-4);
        EXPECT_NEAR(pose.bones[2].scaleX, c.handScaleX, 1e-4);
        // A key whose name is null leaves the slot with an empty attachment name.
        EXPECT_EQ(pose.slots[0].attachmentName, c.bodyAttachment);
        EXPECT_NEAR(pose.slots[0].color[3], c.bodyAlpha, 1e-3);
    }
}

TEST(SkeletonPoseTest, RotationTakesTheShortWayRound) {
    SkeletonData d;
    ASSERT_TRUE(d.parse(kSkeleton));
    SkeletonPose pose(d);
    pose.apply(*d.findAnimation("spin"), 1.0f);  // 170 -> -170 passes through 180, not 0
    // The raw difference of -340 degrees is taken as +20, so half way is 170 + 10. Adding 360
    // before fmod makes -180 and 180 compare alike.
    EXPECT_NEAR(std::fmod(pose.bones[0].rotation + 360.f, 360.f), 180.f, 1e-3);
}

TEST(SkeletonPoseTest, WorldTransformsFollowTheChain) {
    SkeletonData d;
    ASSERT_TRUE(d.parse(kSkeleton));
    SkeletonPose pose(d);
    // World positions are worked out from the local values here, parents before children; a new
    // pose already holds the setup values.
    pose.updateWorldTransforms();
    // arm at (10, 0) turned 90 degrees anticlockwise: the hand 20 along it sits at (10, 20).
    EXPECT_NEAR(pose.bones[2].worldX, 10, 1e-4);
    EXPECT_NEAR(pose.bones[2].worldY, 20, 1e-4);

    // The fist's 10 x 10 box centred on the hand, turned with it.
    AtlasRegion region;
    // Equal packed and original sizes mean nothing was trimmed, so the region fills the whole
    // attachment box.
    region.width = region.originalWidth = 10;
    region.height = region.originalHeight = 10;
    float q[8];
    ASSERT_NE(pose.slots[1].attachment, nullptr);
    // Fills q with four x, y corners. The top-right is the fourth, not the third, so the corners
    // do not run round the box: an outline has to reorder them.
    regionVertices(pose, 1, *pose.slots[1].attachment, region, q);
    // Bottom-left of the attachment box (-5, -5) in hand space, turned 90 degrees: (5, -5) off.
    EXPECT_NEAR(q[0], 15, 1e-4);
    EXPECT_NEAR(q[1], 15, 1e-4);
    // Top-right (5, 5) -> (-5, 5).
    EXPECT_NEAR(q[6], 5, 1e-4);
    EXPECT_NEAR(q[7], 25, 1e-4);
}

TEST(TextureAtlasTest, ReadsBothSpellingsOfRegions) {
    TextureAtlas atlas;
    // A blank line ends a page, and the next name opens another. "bounds" packs xy and size into
    // one line, and "offsets" packs offset and orig, so disc's 0, 1, 18, 18 means offset (0, 1)
    // and original size 18 x 18.
    ASSERT_TRUE(atlas.parse(R"(
good_e.png
size: 256,128
format: RGBA8888
filter: Linear,Linear
repeat: none
star
  rotate: false
  xy: 2, 4
  size: 30, 20
  orig: 32, 24
  offset: 1, 2
  index: -1
bar
  rotate: true
  xy: 40, 0
  size: 10, 60

second.png
size: 64, 64
disc
  bounds: 1, 2, 16, 16
  offsets: 0, 1, 18, 18
  rotate: 90
)"));
    ASSERT_EQ(atlas.pages.size(), 2u);
    EXPECT_EQ(atlas.pages[0].file, "good_e.png");
    EXPECT_EQ(atlas.pages[0].width, 256);
    ASSERT_EQ(atlas.regions.size(), 3u);
    const AtlasRegion* star = atlas.findRegion("star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->x, 2);
    EXPECT_EQ(star->y, 4);
    EXPECT_EQ(star->width, 30);
    EXPECT_EQ(star->originalHeight, 24);
    EXPECT_EQ(star->offsetY, 2);
    EXPECT_FALSE(star->rotate);
    const AtlasRegion* bar = atlas.findRegion("bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->rotate);
    EXPECT_EQ(bar->originalWidth, 10) << "orig defaults to the size";
    const AtlasRegion* disc = atlas.findRegion("disc");
    ASSERT_NE(disc, nullptr);
    // The page is an index into atlas.pages; disc comes after the second header.
    EXPECT_EQ(disc->page, 1);
    EXPECT_EQ(disc->x, 1);
    EXPECT_EQ(disc->originalWidth, 18);
    // An angle of 90 reads the same as "true".
    EXPECT_TRUE(disc->rotate);
    EXPECT_EQ(atlas.findRegion("ghost"), nullptr);
}

}  // namespace
