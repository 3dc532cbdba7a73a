// Attachments as drawn: meshes (weighted, linked, deformed), clipping, sequences, draw order
// and skins (with skin-only bones and constraints).
#include "SkeletonFixture.h"

#include "engine/render/spine/SkeletonGeometry.h"
#include "engine/render/spine/TextureAtlas.h"

using namespace skeletontest;

namespace {

// Builds a one-page atlas with a 10 x 10 region for each name. The regions all lie on the same
// spot, which does no harm because these tests look at names and geometry, not at pixels.
TextureAtlas atlasWith(const std::vector<std::string>& names) {
    std::string text = "\npage.png\nsize: 64, 64\n";
    for (const std::string& n : names) text += n + "\n  bounds: 0, 0, 10, 10\n";
    TextureAtlas atlas;
    EXPECT_TRUE(atlas.parse(text));
    return atlas;
}

// Adds up half the cross product of two edges for each triangle. The absolute value keeps opposite
// windings from cancelling out, but it also means overlapping triangles count twice. Indexes are
// doubled because xy is a flat list of x, y pairs: (0, 0), (4, 0), (4, 4) gives 16 / 2 = 8.
float area(const SlotMesh& m) {
    float sum = 0;
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const float* p = &m.xy[m.triangles[t] * 2u];
        const float* q = &m.xy[m.triangles[t + 1] * 2u];
        const float* r = &m.xy[m.triangles[t + 2] * 2u];
        sum += std::fabs((q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])) / 2;
    }
    return sum;
}

// Two bones 10 apart; a weighted mesh on both; a linked copy of a square (same slot as its
// parent, as the format has it) that follows its parent's deform keys.
const char* kMeshes = R"(
  "bones": [{"name": "root"}, {"name": "left", "parent": "root"}, {"name": "right", "parent": "root", "x": 10}],
  "slots": [{"name": "flat", "bone": "root", "attachment": "flat"},
            {"name": "skin", "bone": "root", "attachment": "weighted"},
            {"name": "copy", "bone": "root", "attachment": "linked"}],
  "skins": [{"name": "default", "attachments": {
    "flat": {"flat": {"type": "mesh", "uvs": [0, 1, 1, 1, 1, 0, 0, 0], "triangles": [0, 1, 2, 2, 3, 0],
                      "vertices": [0, 0, 4, 0, 4, 4, 0, 4], "hull": 4}},
    "skin": {"weighted": {"type": "mesh", "uvs": [0, 1, 1, 1],  "triangles": [],
                          "vertices": [2, 1, 0, 0, 0.5, 2, -10, 0, 0.5,  1, 2, 0, 6, 1]}},
    "copy": {"flat": {"type": "mesh", "uvs": [0, 1, 1, 1, 1, 0, 0, 0], "triangles": [0, 1, 2, 2, 3, 0],
                      "vertices": [0, 0, 4, 0, 4, 4, 0, 4], "hull": 4},
             "linked": {"type": "linkedmesh", "parent": "flat", "skin": "default"}}
  }}],
  "animations": {"bend": {"attachments": {"default": {
    "flat": {"flat": {"deform": [{"time": 0}, {"time": 1, "offset": 2, "vertices": [2, 0]}]}},
    "copy": {"flat": {"deform": [{"time": 0}, {"time": 1, "offset": 2, "vertices": [2, 0]}]}}}}}}
)";

TEST(SkeletonAttachments, MeshesWeightsLinksAndDeform) {
    SkeletonData d;
    load(d, file(kMeshes));
    SkeletonPose pose(d);
    poseAt(pose, "", 0);
    std::vector<float> world;
    // A weighted list holds, for each vertex, a bone count and then bone, x, y and weight for each
    // bone. Here that is 2 with (1, 0, 0, 0.5) and (2, -10, 0, 0.5), then 1 with (2, 0, 6, 1):
    // fourteen numbers, but two vertices and four world floats.
    worldVertices(pose, 1, *pose.slots[1].attachment, world);
    ASSERT_EQ(world.size(), 4u);
    // First vertex: half at (0, 0) of "left", half at (-10, 0) of "right" (= 0, 0): the origin.
    EXPECT_NEAR(world[0], 0, 1e-4);
    EXPECT_NEAR(world[1], 0, 1e-4);
    // Second: wholly "right" at (0, 6) -> (10, 6).
    EXPECT_NEAR(world[2], 10, 1e-4);
    EXPECT_NEAR(world[3], 6, 1e-4);

    // The deform key moves vertex 1 by +2 in x; the linked mesh follows its parent's keys.
    poseAt(pose, "bend", 0.5f);
    // Slot 0 shows the plain mesh and slot 2 the linked one. "bend" has no key for "linked"
    // itself, only for its parent "flat" in the same slot.
    for (int slot : {0, 2}) {
        SCOPED_TRACE(slot);
        worldVertices(pose, slot, *pose.slots[static_cast<size_t>(slot)].attachment, world);
        ASSERT_EQ(world.size(), 8u);
        // The key's offset 2 counts floats, so it skips vertex 0 and starts at the x of vertex 1.
        // Half way to the key at 1 s, half of its 2 applies: 4 + 1 = 5. Vertex 2 stays at 4.
        EXPECT_NEAR(world[2], 5, 1e-4);
        EXPECT_NEAR(world[4], 4, 1e-4);
    }
    EXPECT_FLOAT_EQ(d.findAnimation("bend")->duration, 1) << "deform keys count in the duration";
    // Leaves out "weighted", so that slot finds no region and is dropped from the draw list
    // without disturbing the others.
    const TextureAtlas atlas = atlasWith({"flat", "linked"});
    const std::vector<SlotMesh> drawn = buildDrawList(pose, atlas);
    ASSERT_EQ(drawn.size(), 2u) << "the weighted mesh has no region";
    // With vertex 1 at (5, 0), the triangles measure 5 * 4 / 2 = 10 and 4 * 4 / 2 = 8.
    EXPECT_NEAR(area(drawn[0]), 18, 1e-3) << "the 4 x 4 square, one corner pulled out by 2";
}

TEST(SkeletonAttachments, ClippingSequencesAndDrawOrder) {
    SkeletonData d;
    load(d, file(R"(
      "bones": [{"name": "root"}],
      "slots": [{"name": "clip", "bone": "root", "attachment": "clip"},
                {"name": "a", "bone": "root", "attachment": "box"},
                {"name": "b", "bone": "root", "attachment": "anim"},
                {"name": "c", "bone": "root", "attachment": "box"}],
      "skins": [{"name": "default", "attachments": {
        "clip": {"clip": {"type": "clipping", "end": "b", "vertexCount": 3, "vertices": [-5, -5, 5, -5, -5, 5]}},
        "a": {"box": {"width": 10, "height": 10}},
        "b": {"anim": {"width": 10, "height": 10, "path": "frame", "sequence": {"count": 3, "start": 1, "digits": 2}}},
        "c": {"box": {"width": 10, "height": 10}}
      }}],
      "animations": {"run": {
        "attachments": {"default": {"b": {"anim": {"sequence": [{"time": 0, "mode": "loop", "delay": 0.1}]}}}},
        "drawOrder": [{"time": 0.5, "offsets": [{"slot": "c", "offset": -2}]}]
      }})"));
    // The sequence builds its region names from the path and a number padded to two digits,
    // counting from start 1: frame01 to frame03.
    const TextureAtlas atlas = atlasWith({"box", "frame01", "frame02", "frame03"});
    SkeletonPose pose(d);
    poseAt(pose, "", 0);
    std::vector<SlotMesh> drawn = buildDrawList(pose, atlas);
    // Four slots give three meshes, because the clipping slot only limits the slots after it and
    // draws nothing itself. Its triangle covers the lower left half of the box from -5 to 5, hence
    // 50 of 100. Slot "c" comes after the end slot "b" and keeps its full area.
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_NEAR(area(drawn[0]), 50, 1e-3) << "half the 10 x 10 box is inside the clip triangle";
    EXPECT_NEAR(area(drawn[1]), 50, 1e-3) << "the clip runs to its end slot";
    EXPECT_NEAR(area(drawn[2]), 100, 1e-3) << "and no further";
    EXPECT_EQ(drawn[1].region->name, "frame01") << "the sequence's setup frame";

    poseAt(pose, "run", 0.25f);
    drawn = buildDrawList(pose, atlas);
    ASSERT_EQ(drawn.size(), 3u);
    // 0.25 / 0.1 = 2.5 gives frame index 2, the third name. At 0.35 s the index is 3, which loop
    // mode wraps to 0.
    EXPECT_EQ(drawn[1].region->name, "frame03") << "0.25 s at 0.1 s a frame";
    poseAt(pose, "run", 0.35f);
    EXPECT_EQ(buildDrawList(pose, atlas)[1].region->name, "frame01") << "looped round";
    poseAt(pose, "run", 0.5f);
    // drawOrder lists slot indexes from back to front. The offset of -2 takes "c" from place 3 to
    // place 1, straight after the clip, and "a" and "b" move back by one.
    EXPECT_EQ(pose.drawOrder, (std::vector<int>{0, 3, 1, 2}));
    drawn = buildDrawList(pose, atlas);
    EXPECT_EQ(drawn[0].slot, 3);
    EXPECT_NEAR(area(drawn[0]), 50, 1e-3) << "moved inside the clip's range";
}

// The bone "hat" and the constraint "look" are marked as skin-only, so they take part only while
// the current skin lists them. "red" lists both, "blue" neither. The head starts at rotation 0 and
// its target is straight above it, so a rotation of 90 shows that the IK ran.
TEST(SkeletonAttachments, SkinsSwapAttachmentsAndWakeTheirBones) {
    SkeletonData d;
    load(d, file(R"(
      "bones": [{"name": "root"}, {"name": "hat", "parent": "root", "skin": true, "y": 10},
                {"name": "aim", "parent": "root", "x": 0, "y": 10}, {"name": "head", "parent": "root", "length": 5}],
      "slots": [{"name": "body", "bone": "root", "attachment": "body"},
                {"name": "hat", "bone": "hat", "attachment": "hat"}],
      "ik": [{"name": "look", "skin": true, "bones": ["head"], "target": "aim"}],
      "skins": [
        {"name": "default", "attachments": {"body": {"body": {"width": 4, "height": 4}}}},
        {"name": "red", "bones": ["hat"], "ik": ["look"], "attachments": {
          "body": {"body": {"path": "red-body", "width": 4, "height": 4}},
          "hat": {"hat": {"width": 2, "height": 2}}}},
        {"name": "blue", "attachments": {"body": {"body": {"path": "blue-body", "width": 4, "height": 4}}}}
      ])"));
    const TextureAtlas atlas = atlasWith({"body", "red-body", "blue-body", "hat"});
    SkeletonPose pose(d);
    poseAt(pose, "", 0);
    EXPECT_FALSE(pose.bones[1].active) << "skin-only bone without its skin";
    // The slot's setup attachment is "hat", but the default skin has none under that name, so
    // there is nothing to draw.
    EXPECT_FALSE(slotDrawn(pose, atlas, 1));
    EXPECT_NEAR(worldRotation(pose.bones[3]), 0, 1e-4) << "skin-only IK stays out";
    EXPECT_EQ(buildDrawList(pose, atlas)[0].region->name, "body");

    ASSERT_TRUE(pose.setSkin("red"));
    // Poses again after the swap, so that the bones, constraints and attachments checked below are
    // those of the new skin.
    poseAt(pose, "", 0);
    EXPECT_TRUE(pose.bones[1].active);
    EXPECT_TRUE(slotDrawn(pose, atlas, 1));
    EXPECT_NEAR(worldRotation(pose.bones[3]), 90, 1e-3);
    // Both skins use the key "body"; the skin's own entry wins over the default one, and its path
    // picks another region.
    EXPECT_EQ(buildDrawList(pose, atlas)[0].region->name, "red-body");

    ASSERT_TRUE(pose.setSkin("blue"));
    poseAt(pose, "", 0);
    // Going from "red" to "blue" puts the hat bone back to sleep: what one skin woke does not
    // carry over to the next.
    EXPECT_FALSE(pose.bones[1].active);
    EXPECT_EQ(buildDrawList(pose, atlas)[0].region->name, "blue-body");
    // An unknown skin name is refused with false.
    EXPECT_FALSE(pose.setSkin("green"));
}

TEST(SkeletonAttachments, TriangulatesConcavePolygons) {
    // An L shape of area 3, either winding.
    std::vector<float> l = {0, 0, 2, 0, 2, 1, 1, 1, 1, 2, 0, 2};
    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<unsigned short> t = triangulate(l);
        // A simple polygon of n corners splits into n - 2 triangles: 6 corners give 4 triangles,
        // or 12 indexes.
        ASSERT_EQ(t.size(), 12u);
        SlotMesh m;
        m.xy = l;
        m.triangles = t;
        // area() adds absolute values, so a triangle laid across the notch would push the sum
        // above 3 instead of cancelling out.
        EXPECT_NEAR(area(m), 3, 1e-5);
        std::vector<float> reversed;
        // Walks back one x, y pair at a time, so each point stays whole while the order of the
        // points, and so the winding, turns round for the second pass. Stopping at i >= 2 keeps
        // the unsigned index from going below zero.
        for (size_t i = l.size(); i >= 2; i -= 2) reversed.insert(reversed.end(), {l[i - 2], l[i - 1]});
        l = reversed;
    }
}

}  // namespace
