// Cell pictures with one look per timeline stop (frame 5 x look), and the background stages.
#include <cstdio>

#include "layouts.h"

namespace lay {

// Writes a set of node layouts, each built in its own block as a node tree plus, where something
// moves or changes, tracks of frame keys. The two picture nodes use the timeline as a lookup
// table: look k sits at frame 5 * k, so stopping on that frame selects it. The background, by
// contrast, plays stretches of its timeline, and the tap hint plays all of it.
void makeCells(Out& o) {
    char name[96];
    {
        Track t{"pic", "image", {}, false};
        for (int k = 0; k <= 20; ++k) {
            std::snprintf(name, sizeof name, "enginegame/cells/baoshi_%d.png", k);
            t.keys.push_back({5 * k, J(name)});
        }
        N root = N("Node", "Node_Pic_BaoShi").add(sprite("pic", "enginegame/cells/baoshi_0.png", 0, 0));
        // The length of 100 is the frame of the last key, 5 * 20, so it has to change together
        // with the loop's upper bound.
        o.write("Node_Pic_BaoShi.csb", layoutFile(root, {"class_extend_1.plist"}, timeline(100, {t})));
    }
    {
        // Ids 0 and 7 show nothing; 1..6 the jewels; 8 open, 9 fixed; 10..55 frame tiles.
        Track t{"pic", "image", {}, false};
        for (int k = 0; k <= 55; ++k) {
            // Tested first because 0 would otherwise pass as a jewel and 7 would fall through to
            // the block pictures.
            if (k == 0 || k == 7)
                std::snprintf(name, sizeof name, "enginegame/cells/none.png");
            else if (k <= 6)
                std::snprintf(name, sizeof name, "enginegame/cells/baoshi_%d.png", k);
            else
                std::snprintf(name, sizeof name, "enginegame/cells/block_%d.png", k);
            // Id 8 lands on frame 40 and id 55 on frame 275, the timeline's length.
            t.keys.push_back({5 * k, J(name)});
        }
        N root = N("Node", "Node_Pic_Block").add(sprite("pic", "enginegame/cells/none.png", 0, 0));
        o.write("Node_Pic_Block.csb", layoutFile(root, {"class_extend_1.plist"}, timeline(275, {t})));
    }
    {
        // Four stages stacked; frames 0-40, 40-80 and 80-120 fade the next one in.
        N root = N("Node", "Node_Background_Main").size(720, 1280);
        std::vector<Track> tracks;
        for (int k = 0; k < 4; ++k) {
            std::snprintf(name, sizeof name, "enginegame/bg/bg_stage_%d.jpg", k);
            N s = image("stage_" + std::to_string(k), name, 360, 640).size(720, 1280);
            fillCentred(s);
            // Stage 0 stays opaque and has no track. The others start invisible and fade in over
            // the stages below, which therefore need no fade-out.
            if (k > 0) s.opacity(0);
            root.add(s);
            if (k > 0)
                tracks.push_back(
                    {"stage_" + std::to_string(k), "opacity", {{40 * (k - 1), J(0)}, {40 * k, J(255)}}});
        }
        // Each named range ends where its stage is fully visible: stage2 plays 40 to 80, the
        // frames in which stage_2 goes from 0 to 255. stage0 is the single frame 0.
        o.write(
            "Node_Background_Main.csb",
            layoutFile(
                root, {},
                timeline(
                    120, tracks,
                    {{"stage0", {0, 0}}, {"stage1", {0, 40}}, {"stage2", {40, 80}}, {"stage3", {80, 120}}})));
    }
    {
        N root =
            N("Node", "Node_Data")
                .add(sprite("quest_item_disabled_bg", "enginegame/cells/quest_item_disabled_bg.png", 0, 0)
                         .hidden())
                .add(sprite("block_grey", "enginegame/cells/block_grey.png", 0, 0).hidden());
        o.write("Node_Data.csb", layoutFile(root));
    }
    {
        N root = N("Node", "Node_Add_Score").add(atlas("AtlasLabel_add_score", kAddDigits, "/10", 0, 0));
        o.write("Node_Add_Score.csb", layoutFile(root));
    }
    {
        // Tap hint: a ring that spreads while the hand taps; the fingertip sits on the origin.
        N root = N("Node", "Node_Click")
                     .add(sprite("ring", "enginegame/ui/tap_ring.png", 0, 0).scale(0.4))
                     .add(sprite("hand", "enginegame/common/huangshouzhi7.png", 0, 0)
                              .anchor(0.5, 1)
                              .set("rotation", -20));
        // The motion is over by frame 30, and the equal keys at 60 add a rest of the same length.
        // The ring is already invisible by then, so its return from 1.2 to 0.4 does not show as
        // shrinking when the clip repeats.
        std::vector<Track> t = {
            {"ring", "scale", {{0, J(0.4)}, {30, J(1.2)}, {60, J(1.2)}}},
            {"ring", "opacity", {{0, J(255)}, {30, J(0)}, {60, J(0)}}},
            {"hand", "position", {{0, xy(0, 0)}, {12, xy(5, -12)}, {30, xy(0, 0)}, {60, xy(0, 0)}}},
            {"hand", "scale", {{0, J(1.0)}, {12, J(0.92)}, {30, J(1.0)}, {60, J(1.0)}}},
        };
        o.write("Node_Click.csb", layoutFile(root, {}, timeline(60, t, {{"tap", {0, 60}}})));
    }
}

}  // namespace lay
