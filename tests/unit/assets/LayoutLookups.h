/*
 * Builds the table that pairs each layout file with the widgets it must contain. Small functions
 * return the list for one kind of screen, and expected() joins them with the file names. Variants
 * of a screen, such as the three Scene_Win files, take the same list, so a path added to that list
 * becomes a requirement for all of them.
 */
#pragma once
// What the game looks up in each layout: name paths (each name a direct child of the one
// before) and the widget type each needs. Shared by the file checker and the loader test.

#include <string>
#include <vector>

namespace assetcheck {

struct Lookup {
  std::string path;  // names joined by '/', each a direct child of the previous
  std::string type;  // required type, or "" for any
};

// An empty list is allowed: the file is still named in the table, but no widget in it is required.
struct Expected {
  const char* file;
  std::vector<Lookup> lookups;
};

// The name p is used twice, for the button and as the prefix of its children; at is the parent
// path and must end in a slash unless it is empty. With "Tip" and "bg/" the first path is
// "bg/Tip", which must be a Button, and the second "bg/Tip/Tip_default", which may have any type.
// Like the other functions here it is inline so that several sources can include this header
// without duplicate definitions at link time.
inline std::vector<Lookup> propLookups(const std::string& p, const std::string& at) {
  return {{at + p, "Button"},
          {at + p + "/" + p + "_default", ""},
          {at + p + "/" + p + "_Disable", ""},
          {at + p + "/" + p + "_video_ad", ""},
          {at + p + "/" + p + "_Props_bg/AtlasLabel_High_Score", "TextAtlas"}};
}

// Ten paths of its own and five for each of the two props make twenty. The props sit at the top
// level of the layout, hence the empty parent path.
inline std::vector<Lookup> mainLookups() {
  std::vector<Lookup> l = {{"background_change", ""},
                           {"Sprite_map_title", ""},
                           {"Sprite_map_title/START_POS", ""},
                           {"Sprite_map_title/Image_3", ""},
                           {"Sprite_map_title/Image_3/Node_1/item", ""},
                           {"Sprite_map_title/Image_3/Node_2/item", ""},
                           {"Sprite_map_title/Image_3/Node_3/item", ""},
                           {"Panel_score/Button_Pause", "Button"},
                           {"Panel_score/score_bg_best/AtlasLabel_High_Score", "TextAtlas"},
                           {"Panel_score/score_bg_score/AtlasLabel_High_Score", "TextAtlas"}};
  for (auto& x : propLookups("Spin", "")) l.push_back(x);
  for (auto& x : propLookups("Refresh", "")) l.push_back(x);
  return l;
}

// Here everything lies below "bg", so the prop needs "bg/" in front as well. Nine paths plus five
// make fourteen.
inline std::vector<Lookup> spliceLookups() {
  std::vector<Lookup> l = {{"bg", ""},
                           {"bg/Image_3", ""},
                           {"bg/Sprite_map_title/START_POS", ""},
                           {"bg/Panel_score/Level/Level_number", "TextAtlas"},
                           {"bg/Panel_score/score_bg_best/Step/Step_number", "TextAtlas"},
                           {"bg/Panel_score/score_bg_best/Star_1/Star_1_Disable", ""},
                           {"bg/Panel_score/score_bg_best/Star_2/Star_2_Disable", ""},
                           {"bg/Panel_score/score_bg_best/Star_3/Star_3_Disable", ""},
                           {"bg/Panel_score/Button_Pause", "Button"}};
  for (auto& x : propLookups("Tip", "bg/")) l.push_back(x);
  return l;
}

// The path to ranking_red runs through win_ranking, so that widget has to be a Button and also
// have this child.
inline std::vector<Lookup> winLookups() {
  return {{"bg/win_button_play", "Button"},    {"bg/win_ranking", "Button"},           {"bg/win_rate", "Button"},
          {"bg/win_ranking/ranking_red", ""}, {"bg/win_bast_bg/win_bast", "TextAtlas"}, {"bg/win_score_bg/win_score", "TextAtlas"}};
}

inline std::vector<Lookup> pauseLookups() {
  return {{"Sprite_8/Continue", "Button"},   {"Sprite_8/Pause_Sound", "Button"}, {"Sprite_8/Pause_Replay", "Button"},
          {"Sprite_8/Pause_rate", "Button"}, {"Sprite_8/Pause_Home", "Button"},  {"Sprite_8/Sprite_11", ""},
          {"Sprite_8/btn_ranking", "Button"}};
}

// Each of the five stars adds two paths, which with the two buttons makes twelve. For i = 3 they
// are "Panel_1/Star_3/Star_on" with no required type and "Panel_1/Star_3/Star_off", which must be
// a Button.
inline std::vector<Lookup> rateLookups() {
  std::vector<Lookup> l = {{"Panel_1/Button_0", "Button"}, {"Panel_1/Button_6_0", "Button"}};
  for (int i = 1; i <= 5; ++i) {
    std::string star = "Panel_1/Star_" + std::to_string(i);
    l.push_back({star + "/Star_on", ""});
    l.push_back({star + "/Star_off", "Button"});
  }
  return l;
}

// The table is built on the first call and then kept until the program ends, so callers may hold
// on to the reference and to the entries in it. Since the function is inline, sources that include
// this header share one table.
inline const std::vector<Expected>& expected() {
  static const std::vector<Expected> e = {
      {"Scene_Main.csb", mainLookups()},
      {"Scene_Main_8x8.csb", mainLookups()},
      {"Scene_Main_Block.csb", spliceLookups()},
      {"Scene_Home.csb",
       {{"Home_Button_Play", "Button"},
        {"Home_Button_Block_Play", "Button"},
        {"Home_Button_Play/Game_Bast/Game_Bast_Score", "TextAtlas"},
        {"Home_Button_Block_Play/Level/Level_Number", "TextAtlas"}}},
      {"Scene_Win.csb", winLookups()},
      {"Scene_Win_CN.csb", winLookups()},
      {"Scene_Win_JP.csb", winLookups()},
      {"Scene_Pause.csb", pauseLookups()},
      {"Scene_Pause_Quest.csb", pauseLookups()},
      {"Layer_rate.csb", rateLookups()},
      {"Layer_Continue_Revive.csb",
       {{"Panel_1/Continue_bg/Revive_button", "Button"}, {"Panel_1/Continue_bg/Node_1", ""}, {"Panel_1/Continue_bg/Nothanks", "Button"}}},
      {"Layer_Teach1.csb", {{"Panel_1/Sprite_3", ""}, {"Panel_1/Button_1", "Button"}}},
      {"Layer_Updatedversion.csb", {{"Button_0", "Button"}, {"Button_1", "Button"}}},
      {"Layer_Block_Pass.csb",
       {{"Star_1/Star_1_0", ""},
        {"Star_2_0/Star_2_0", ""},
        {"Star_3_0/Star_3_0", ""},
        {"Level/Level_Number", "TextAtlas"},
        {"Close", "Button"},
        {"Again", "Button"},
        {"Next", "Button"}}},
      {"Node_Click.csb", {}},
      {"Node_Add_Score.csb", {{"AtlasLabel_add_score", "TextAtlas"}}},
      {"Node_Data.csb", {{"quest_item_disabled_bg", ""}, {"block_grey", ""}}},
      {"Node_Background_Main.csb", {}},
      {"Node_Pic_BaoShi.csb", {}},
      {"Node_Pic_Block.csb", {}},
  };
  return e;
}

}  // namespace assetcheck
