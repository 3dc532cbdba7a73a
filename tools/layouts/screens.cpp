// Home screen and result screen (with the result screen's language timelines).
#include "layouts.h"

namespace lay {

namespace {

// The position is the middle of the 720 x 1280 design area and the node is given that full size
// before fillCentred(), so the picture and the design area share one centre.
N background(const std::string& img) {
    N b = image("background", img, 360, 640).size(720, 1280);
    fillCentred(b);
    return b;
}

// Builds the tree shared by the three result layouts, which differ here only in the root's name.
// winTimeline() finds its targets by the names "rays" and "title", so renaming either node means
// changing it there too. The screenshot tool runs that timeline on "bg", so both nodes have to
// stay below it.
N winScene(const std::string& name) {
    N root = N("Node", name).size(720, 1280);
    N bg = N("Node", "bg").size(720, 1280);
    fillCorner(bg);
    N shade = N("Panel", "shade")
                  .size(720, 1280)
                  .set("backgroundColor", J::arr({8, 10, 36}))
                  .set("backgroundOpacity", 215);
    fillCorner(shade);
    bg.add(shade);
    // Position and layout offset state the same place twice and have to change together. The
    // design centre is (360, 640), so vCenter 320 goes with y = 640 + 320 = 960, and vCenter -240
    // further down goes with y = 400.
    bg.add(sprite("rays", "enginegame/ui/rays.png", 360, 960)
               .opacity(190)
               .layout({{"hCenter", 0}, {"vCenter", 320}}));
    bg.add(image("title", "enginegame/ui/word_gameover.png", 360, 1050)
               .layout({{"hCenter", 0}, {"vCenter", 410}}));
    N scoreCard = image("win_score_bg", "enginegame/ui/win_card.png", 360, 790)
                      .layout({{"hCenter", 0}, {"vCenter", 150}});
    scoreCard.add(image("word_score", "enginegame/ui/word_score_big.png", 280, 205));
    scoreCard.add(atlas("win_score", kGoldDigits, "0", 280, 105));
    bg.add(scoreCard);
    N best = image("win_bast_bg", "enginegame/ui/win_best_card.png", 360, 570)
                 .layout({{"hCenter", 0}, {"vCenter", -70}});
    best.add(atlas("win_bast", kScoreDigits, "0", 290, 60).scale(0.8));
    bg.add(best);
    bg.add(button("win_button_play", "enginegame/ui/btn_play_again.png", 360, 400)
               .layout({{"hCenter", 0}, {"vCenter", -240}}));
    bg.add(button("win_ranking", "enginegame/ui/btn_ranking.png", 270, 235)
               .layout({{"hCenter", -90}, {"vCenter", -405}})
               .add(image("ranking_red", "enginegame/ui/red_dot.png", 106, 118)));
    bg.add(button("win_rate", "enginegame/ui/btn_rate.png", 450, 235)
               .layout({{"hCenter", 90}, {"vCenter", -405}}));
    root.add(bg);
    return root;
}

// The rays have 16-fold symmetry: turning them by 22.5 degrees per cycle loops seamlessly.
J winTimeline(double turn, double pulse, int frames) {
    // Each track ends on a picture equal to its first one: the title is back at scale 1.0, and the
    // rays have moved on by one symmetry step. The peak key uses whole-number division, so 90
    // frames put it at 45.
    return timeline(frames,
                    {{"rays", "rotation", {{0, J(0)}, {frames, J(turn)}}},
                     {"title", "scale", {{0, J(1.0)}, {frames / 2, J(pulse)}, {frames, J(1.0)}}}},
                    {{"loop", {0, frames}}});
}

}  // namespace

void makeScreens(Out& o) {
    {
        N root = N("Node", "Scene_Home").size(720, 1280);
        root.add(background("enginegame/bg/bg_stage_0.jpg"));
        root.add(image("logo", "enginegame/LOGO_2.png", 360, 990).layout({{"top", 110}, {"hCenter", 0}}));
        N play = button("Home_Button_Play", "enginegame/ui/home_classic.png", 360, 570)
                     .layout({{"hCenter", 0}, {"vCenter", -70}});
        // The row under CLASSIC, clear of the play circle: the game centres "BEST" and the score in
        // it and shrinks a long score to fit beside the word.
        N best = node("Game_Bast", 290, 66).size(340, 62).anchor(0.5, 0.5);
        best.add(image("word_best", "enginegame/ui/word_best.png", 56, 31));
        // Anchored at its left edge, so a longer number grows to the right, away from the word
        // beside it.
        best.add(atlas("Game_Bast_Score", kScoreDigits, "0", 124, 31).anchor(0, 0.5).scale(0.7));
        play.add(best);
        root.add(play);
        N block = button("Home_Button_Block_Play", "enginegame/ui/home_puzzle.png", 360, 310)
                      .layout({{"hCenter", 0}, {"vCenter", -330}});
        N level = node("Level", 300, 66);
        level.add(image("word_level", "enginegame/ui/word_level.png", -80, 0));
        level.add(atlas("Level_Number", kLevelDigits, "1", 40, 0).scale(0.8));
        block.add(level);
        root.add(block);
        root.add(
            image("warning", "enginegame/warning.png", 360, 60).layout({{"bottom", 36}, {"hCenter", 0}}));
        o.write("Scene_Home.csb", layoutFile(root));
    }
    // The turn has to stay a whole multiple of 22.5 for the loop to be seamless; its sign only
    // sets the direction, so -22.5 below works as well.
    o.write("Scene_Win.csb", layoutFile(winScene("Scene_Win"), {}, winTimeline(22.5, 1.06, 120)));
    o.write("Scene_Win_CN.csb", layoutFile(winScene("Scene_Win_CN"), {}, winTimeline(22.5, 1.1, 90)));
    o.write("Scene_Win_JP.csb", layoutFile(winScene("Scene_Win_JP"), {}, winTimeline(-22.5, 1.08, 100)));
}

}  // namespace lay
