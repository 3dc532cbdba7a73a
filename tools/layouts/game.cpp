// The two play screens: the main puzzle (10 x 10 and 8 x 8) and the splice levels.
#include "layouts.h"

namespace lay {

namespace {

// A prop button (spin, refresh, tip) with its icon states and count badge.
N prop(const std::string& name, const std::string& icon, const std::string& disabled) {
    N b = button(name, "enginegame/ui/prop_base.png", 0, 0);
    b.add(image(name + "_default", icon, 62, 64));
    // Same spot as the default icon, so switching the state means showing one and hiding the
    // other; the video mark and the count badge share 104, 104 in the same way.
    b.add(image(name + "_Disable", disabled, 62, 64).hidden());
    b.add(image(name + "_video_ad", "enginegame/ui/video_ad.png", 104, 104).hidden());
    b.add(image(name + "_Props_bg", "enginegame/ui/props_bg.png", 104, 104)
              .add(atlas("AtlasLabel_High_Score", kSmallDigits, "0", 23, 23)));
    return b;
}

// One builder serves both board sizes: the flag picks the root's name, the cell pitch and the cell
// count, and the rest is identical, so a change here alters both files.
N mainScene(bool small) {
    N root = N("Node", small ? "Scene_Main_8x8" : "Scene_Main").size(720, 1280);
    // The background reaches past every edge by the screen shake's 20 points, so a shaken
    // screen never shows a bare edge.
    const double shake = 20;
    N bg = N("ProjectNode", "background_change")
               .set("file", "Node_Background_Main.csb")
               .anchor(0.5, 0.5)
               .at(360, 640)
               .size(720 + 2 * shake, 1280 + 2 * shake);
    // With both edges given as -20, stretching makes the size the screen plus 40: 760 x 1320 at
    // the design size, 760 x 1640 on a 720 x 1600 screen.
    bg.layout({{"left", -shake},
               {"right", -shake},
               {"top", -shake},
               {"bottom", -shake},
               {"stretchWidth", true},
               {"stretchHeight", true}});
    root.add(bg);

    N score = N("Panel", "Panel_score").size(720, 200).at(0, 1080).layout({{"top", 0}, {"hCenter", 0}});
    // The label inside has the same name as the one under score_bg_score, so a lookup has to start
    // from the group, not from the panel.
    score.add(image("score_bg_best", "enginegame/ui/best_bg.png", 150, 130)
                  .add(atlas("AtlasLabel_High_Score", kScoreDigits, "0", 150, 51).scale(0.62)));
    score.add(button("Button_Pause", "enginegame/ui/btn_pause.png", 655, 130));
    score.add(node("score_bg_score", 360, 48)
                  .add(atlas("AtlasLabel_High_Score", kGoldDigits, "0", 0, 0).scale(0.62)));
    root.add(score);

    // Board panel, anchored at its lower-left corner: the game takes the panel's position as the
    // corner of the board rectangle (praise and popups go to its middle). START_POS is the centre
    // of the top-left cell.
    double pitch = small ? 84 : 67, cells = small ? 8 : 10;
    // Splits what the cells leave of the 700-point side evenly: (700 - 670) / 2 = 15 for ten
    // cells, (700 - 672) / 2 = 14 for eight.
    double margin = (700 - pitch * cells) / 2;
    N board = sprite("Sprite_map_title", "enginegame/ui/board_panel.png", 10, 390)
                  .anchor(0, 0)
                  .layout({{"hCenter", 0}, {"vCenter", 100}});
    // Gives 48.5, 651.5 for 10 x 10 and 56, 644 for 8 x 8; the other cells follow one pitch to the
    // right or down.
    board.add(node("START_POS", margin + pitch / 2, 700 - margin - pitch / 2));
    // A child of the board with a negative y, so it hangs below the board and moves with it.
    N tray = image("Image_3", "enginegame/ui/tray.png", 350, -145);
    const double slotX[3] = {110, 350, 590};
    for (int i = 0; i < 3; ++i)
        tray.add(node("Node_" + std::to_string(i + 1), slotX[i], 110)
                     .add(sprite("item", "enginegame/ui/turn_marker.png", 0, 0).hidden()));
    board.add(tray);
    root.add(board);

    N spin = prop("Spin", "enginegame/jewel/Spin_default.png", "enginegame/ui/Spin_Disable.png");
    spin.at(86, 70).layout({{"left", 24}, {"bottom", 8}});
    N refresh = prop("Refresh", "enginegame/jewel/Refresh_default.png", "enginegame/ui/Refresh_Disable.png");
    refresh.at(634, 70).layout({{"right", 24}, {"bottom", 8}});
    root.add(spin);
    root.add(refresh);
    return root;
}

}  // namespace

void makeMain(Out& o) {
    o.write("Scene_Main.csb", layoutFile(mainScene(false)));
    o.write("Scene_Main_8x8.csb", layoutFile(mainScene(true)));
}

void makeSplice(Out& o) {
    N root = N("Node", "Scene_Main_Block").size(720, 1280);
    N bg = N("Node", "bg").size(720, 1280);
    // bg has to take the screen's size, because the edge gaps of its children are measured from
    // it.
    fillCorner(bg);
    N back = image("background", "enginegame/bg/bg_stage_2.jpg", 360, 640).size(720, 1280);
    fillCentred(back);
    bg.add(back);

    N score = N("Panel", "Panel_score").size(720, 170).at(0, 1110).layout({{"top", 0}, {"hCenter", 0}});
    N level = node("Level", 100, 92);
    level.add(image("word_level", "enginegame/ui/word_level.png", 0, 24));
    level.add(atlas("Level_number", kLevelDigits, "1", 0, -20).scale(0.8));
    score.add(level);
    N pill = image("score_bg_best", "enginegame/ui/score_bg.png", 330, 92);
    N step = node("Step", 68, 51);
    step.add(image("word_steps", "enginegame/ui/word_steps.png", 0, 14).scale(0.8));
    step.add(atlas("Step_number", kLevelDigits, "0", 0, -14).scale(0.55));
    pill.add(step);
    for (int i = 1; i <= 3; ++i) {
        std::string s = "Star_" + std::to_string(i);
        // x runs 144, 184, 224. Here the lit star is the parent and the dark one a hidden child,
        // so showing the child covers the lit picture.
        pill.add(image(s, "enginegame/ui/star_small_on.png", 104 + 40 * i, 51)
                     .add(image(s + "_Disable", "enginegame/ui/star_small_off.png", 22, 22).hidden()));
    }
    score.add(pill);
    score.add(button("Button_Pause", "enginegame/ui/btn_pause.png", 655, 92));
    bg.add(score);
    N tip = prop("Tip", "enginegame/ui/Tip_default.png", "enginegame/ui/Tip_Disable.png");
    tip.at(540, 1202).scale(0.85).layout({{"top", 25}, {"hCenter", 180}});
    bg.add(tip);

    N board = image("Sprite_map_title", "enginegame/ui/splice_panel.png", 360, 750)
                  .layout({{"hCenter", 0}, {"vCenter", 110}});
    // Ten 67-point cells take 670 of the 720-point panel, leaving 25 on each side; with half a
    // cell added, the first centre is 58.5, 661.5.
    board.add(node("START_POS", 25 + 33.5, 720 - 25 - 33.5));
    bg.add(board);
    // A sibling of the board, tied to the bottom of the screen, so on a taller screen the gap
    // between them grows.
    bg.add(
        image("Image_3", "enginegame/ui/tray_splice.png", 360, 215).layout({{"hCenter", 0}, {"bottom", 55}}));
    root.add(bg);
    o.write("Scene_Main_Block.csb", layoutFile(root));
}

}  // namespace lay
