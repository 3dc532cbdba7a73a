// Dialogs: pause (plain and with quests), rate, revive, tutorial step, new version, level passed.
#include "layouts.h"

namespace lay {

namespace {

// Builds the popup screens as trees of N values and hands each finished tree to Out::write as one
// layout file. Trees grow from the leaves up: N::add copies the child's JSON into the parent, so a
// child has to be complete before it is added, and a later change to the local variable would not
// reach the file. Child positions count from the lower-left corner of the parent, with y upward,
// and siblings of equal z draw in the order they were added. One function makes both pause
// dialogs; each other dialog has its own block in makeDialogs.
N screenRoot(const std::string& name) {
    return N("Node", name).size(720, 1280);
}

N pause(bool quest) {
    N root = screenRoot(quest ? "Scene_Pause_Quest" : "Scene_Pause");
    // Zero offsets from the parent's middle keep the panel centred on screens of other shapes; on
    // 720 x 1280 they give the same 360, 640 as the position.
    N panel = image("Sprite_8", "enginegame/ui/dialog_pause.png", 360, 640)
                  .layout({{"hCenter", 0}, {"vCenter", 0}});
    ribbon(panel, "enginegame/ui/word_paused.png", 310, 800);
    panel.add(button("Continue", "enginegame/ui/btn_continue.png", 310, 640));
    panel.add(button("Pause_Sound", "enginegame/jewel/sound.png", 100, 460));
    panel.add(button("Pause_Replay", "enginegame/ui/btn_replay.png", 240, 460));
    panel.add(button("Pause_rate", "enginegame/ui/btn_rate.png", 380, 460));
    panel.add(button("Pause_Home", "enginegame/ui/btn_home.png", 520, 460));
    // Height shared by the deco picture and the ranking button: 200 normally, 120 when the quest
    // strip at 300 takes the room above.
    double low = 200;
    if (quest) {
        N strip = image("quest_strip", "enginegame/ui/quest_strip.png", 310, 300);
        strip.add(image("word_quests", "enginegame/ui/word_quests.png", 370, 85));
        strip.add(image("text_quest", "enginegame/ui/text_quest.png", 270, -24));
        panel.add(strip);
        low = 120;
    }
    panel.add(image("Sprite_11", "enginegame/ui/pause_deco.png", 310, low));
    // Sits on the same spot as Sprite_11 and starts hidden, so the two do not show together until
    // something changes their visibility.
    panel.add(button("btn_ranking", "enginegame/ui/btn_ranking.png", 310, low).hidden());
    root.add(panel);
    return root;
}

}  // namespace

void makeDialogs(Out& o) {
    o.write("Scene_Pause.csb", layoutFile(pause(false)));
    o.write("Scene_Pause_Quest.csb", layoutFile(pause(true)));

    {
        N root = screenRoot("Layer_rate");
        N panel = image("Panel_1", "enginegame/ui/dialog_rate.png", 360, 640);
        ribbon(panel, "enginegame/ui/word_rate.png", 310, 620);
        panel.add(image("text_rate_sub", "enginegame/ui/text_rate_sub.png", 310, 500));
        // Stars stand 104 apart around x = 310: i = 1 gives 102, i = 3 gives 310, i = 5 gives 518.
        // In each holder the lit picture is added after the button, so it covers the button once
        // made visible.
        for (int i = 1; i <= 5; ++i)
            panel.add(node("Star_" + std::to_string(i), 310 + (i - 3) * 104, 370)
                          .add(button("Star_off", "enginegame/ui/star_off.png", 0, 0))
                          .add(image("Star_on", "enginegame/ui/star_on.png", 0, 0).hidden()));
        panel.add(button("Button_6_0", "enginegame/ui/btn_submit.png", 310, 190));
        panel.add(button("Button_0", "enginegame/ui/btn_close.png", 572, 588));
        root.add(panel);
        // The sheet name becomes the file's "sheets" entry, which layoutFile leaves out for the
        // other dialogs because their list is empty.
        o.write("Layer_rate.csb", layoutFile(root, {"Class_Rate.plist"}));
    }
    {
        N root = screenRoot("Layer_Continue_Revive");
        N dim = N("Panel", "Panel_1")
                    .size(720, 1280)
                    .set("backgroundColor", J::arr({5, 6, 24}))
                    .set("backgroundOpacity", 190);
        fillCorner(dim);
        N box = image("Continue_bg", "enginegame/ui/dialog_revive.png", 360, 640)
                    .layout({{"hCenter", 0}, {"vCenter", 0}});
        ribbon(box, "enginegame/ui/word_continue.png", 310, 740);
        // The negative z keeps the ring behind anything else placed in Node_1 at z 0.
        box.add(
            node("Node_1", 310, 480).add(image("ring_track", "enginegame/ui/ring_track.png", 0, 0).z(-1)));
        box.add(image("text_revive_sub", "enginegame/ui/text_revive_sub.png", 310, 315));
        box.add(button("Revive_button", "enginegame/ui/btn_revive.png", 310, 200));
        box.add(button("Nothanks", "enginegame/ui/btn_nothanks.png", 310, 80));
        dim.add(box);
        root.add(dim);
        o.write("Layer_Continue_Revive.csb", layoutFile(root));
    }
    {
        N root = screenRoot("Layer_Teach1");
        // Has no colour of its own; it stretches to the screen so that the top and left gaps of
        // its children are measured from the real edges.
        N panel = N("Panel", "Panel_1").size(720, 1280);
        fillCorner(panel);
        // The instructions of step 0 and step 1; the game shows the one of its step.
        panel.add(image("tip_panel", "enginegame/ui/dialog_teach.png", 360, 1170)
                      .layout({{"top", 12}, {"hCenter", 0}})
                      .add(image("text_teach", "enginegame/ui/text_teach.png", 320, 108))
                      .add(image("text_teach_spin", "enginegame/ui/text_teach_spin.png", 320, 108).hidden()));
        panel.add(image("Sprite_3", "enginegame/ui/text_teach_drag.png", 200, 1010)
                      .layout({{"top", 246}, {"left", 24}}));
        // Kept over the board's right side (not the screen's edge), which is narrower than a tablet.
        panel.add(button("Button_1", "enginegame/ui/btn_skip.png", 600, 970)
                      .layout({{"hCenter", 226}, {"top", 226}}));
        root.add(panel);
        o.write("Layer_Teach1.csb", layoutFile(root));
    }
    {
        N root = screenRoot("Layer_Updatedversion");
        N panel = image("panel", "enginegame/ui/dialog_update.png", 360, 640);
        ribbon(panel, "enginegame/ui/word_update.png", 300, 500);
        panel.add(image("text_update_sub", "enginegame/ui/text_update_sub.png", 300, 320));
        root.add(panel);
        root.add(button("Button_0", "enginegame/ui/btn_later.png", 200, 500));
        root.add(button("Button_1", "enginegame/ui/btn_update.png", 490, 500));
        o.write("Layer_Updatedversion.csb", layoutFile(root));
    }
    {
        N root = screenRoot("Layer_Block_Pass");
        root.add(image("panel", "enginegame/ui/dialog_pass.png", 360, 640));
        ribbon(root, "enginegame/ui/word_pass.png", 360, 1030);
        // The lit star is a child of the dark one, placed in its coordinates, and starts visible,
        // unlike the hidden lit stars of the rate dialog.
        root.add(image("Star_1", "enginegame/ui/star_big_off.png", 200, 850)
                     .add(image("Star_1_0", "enginegame/ui/star_big_on.png", 70, 70)));
        root.add(image("Star_2_0", "enginegame/ui/star_big_off.png", 360, 885)
                     .add(image("Star_2_0", "enginegame/ui/star_big_on.png", 70, 70)));
        root.add(image("Star_3_0", "enginegame/ui/star_big_off.png", 520, 850)
                     .add(image("Star_3_0", "enginegame/ui/star_big_on.png", 70, 70)));
        // The group keeps word and number together: offsets -60 and 70 put them at x = 300 and
        // 430.
        N level = node("Level", 360, 690);
        level.add(image("word_level", "enginegame/ui/word_level.png", -60, 0));
        level.add(atlas("Level_Number", kLevelDigits, "1", 70, 0));
        root.add(level);
        root.add(button("Again", "enginegame/ui/btn_again.png", 200, 470));
        root.add(button("Next", "enginegame/ui/btn_next.png", 440, 470));
        root.add(button("Close", "enginegame/ui/btn_close.png", 640, 1000));
        o.write("Layer_Block_Pass.csb", layoutFile(root));
    }
}

}  // namespace lay
