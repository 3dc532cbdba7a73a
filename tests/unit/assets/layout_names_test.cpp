// Every layout the game loads exists and holds every child the game looks up, by the name path
// it uses, with the widget type it needs; every picture a layout names exists; the cell looks
// sit at frame 5 x look.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LayoutLookups.h"

namespace fs = std::filesystem;

namespace {

using assetcheck::expected;
using assetcheck::Expected;
using assetcheck::Lookup;

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, which the callers
// notice: parse() fails on it and sheetFrames() reports it.
std::string readAll(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The root that picture names are relative to. Layouts, sheets and nested layouts lie one level
// deeper, under "res".
fs::path assets() { return fs::path(POLYBLOCK_ASSETS_DIR); }

// True only when the text is valid JSON, its top level is an object and it has a "root" member, so
// callers may read d["root"] without testing for it. A layout that does not exist ends as a parse
// error, because its text is empty. The document keeps its own copies of the strings, so the local
// text may go out of scope.
bool parse(const std::string& file, rapidjson::Document& d) {
  std::string text = readAll(assets() / "res" / file);
  d.Parse(text.c_str());
  return !d.HasParseError() && d.IsObject() && d.HasMember("root");
}

// Looks at direct children only and returns the first one with the name. Children without a name
// are passed over, and a node without a "children" member gives null.
const rapidjson::Value* child(const rapidjson::Value& n, const std::string& name) {
  if (!n.HasMember("children")) return nullptr;
  for (const auto& c : n["children"].GetArray())
    if (c.HasMember("name") && name == c["name"].GetString()) return &c;
  return nullptr;
}

// Walks one name per level: for "a/b" it takes the child "a" of the root, then the child "b" of
// that. The first name that is missing makes n null, which ends the loop and is returned. The
// pointer points into the document, so it is good only while that document lives.
const rapidjson::Value* find(const rapidjson::Value& root, const std::string& path) {
  const rapidjson::Value* n = &root;
  std::stringstream ss(path);
  std::string part;
  while (n && std::getline(ss, part, '/')) n = child(*n, part);
  return n;
}

// A node that states no type counts as a plain "Node", so a lookup that expects "Node" matches it
// as well.
std::string type(const rapidjson::Value& n) { return n.HasMember("type") ? n["type"].GetString() : "Node"; }

// Frame names of the sheets a layout lists.
std::set<std::string> sheetFrames(const rapidjson::Document& d) {
  std::set<std::string> frames;
  if (!d.HasMember("sheets")) return frames;
  for (const auto& s : d["sheets"].GetArray()) {
    std::string plist = readAll(assets() / "res" / s.GetString());
    // A sheet that cannot be read is reported here but does not stop the test; the pictures it
    // should supply are then reported as missing too.
    EXPECT_FALSE(plist.empty()) << s.GetString();
    // If this marker is absent, at is npos and at + 1 wraps to 0, so the scan starts at the
    // beginning of the text. If the metadata marker is absent, end is npos and the scan runs to
    // the last key.
    size_t at = plist.find("<key>frames</key>");
    size_t end = plist.find("<key>metadata</key>");
    while ((at = plist.find("<key>", at + 1)) != std::string::npos && at < end) {
      size_t close = plist.find("</key>", at);
      // Skips the 5 characters of "<key>". With the tag at 10 and its close at 20, this takes 5
      // characters from 15, such as "a.png".
      std::string k = plist.substr(at + 5, close - at - 5);
      // Frame entries have keys of their own inside them; only keys that contain ".png" are taken
      // as frame names.
      if (k.find(".png") != std::string::npos) frames.insert(k);
    }
  }
  return frames;
}

// Checks a node and, by recursion, everything below it. A picture may come from a listed sheet or
// be a file of its own, so either one is enough. EXPECT is used so that one run lists every
// missing picture of a layout.
void checkImages(const rapidjson::Value& n, const std::set<std::string>& frames, const std::string& file) {
  for (const char* key : {"image", "normal", "pressed", "disabled", "backgroundImage", "charMap"})
    if (n.HasMember(key)) {
      std::string img = n[key].GetString();
      EXPECT_TRUE(frames.count(img) || fs::exists(assets() / img)) << file << ": missing picture " << img;
    }
  if (n.HasMember("file")) {
    // A nested layout is only checked for existence here; its own pictures are not followed from
    // this node.
    EXPECT_TRUE(fs::exists(assets() / "res" / n["file"].GetString())) << file;
  }
  if (n.HasMember("children"))
    for (const auto& c : n["children"].GetArray()) checkImages(c, frames, file);
}

TEST(Layouts, EveryLookedUpChildExistsWithItsType) {
  for (const Expected& e : expected()) {
    SCOPED_TRACE(e.file);
    rapidjson::Document d;
    ASSERT_TRUE(parse(e.file, d));
    EXPECT_STREQ(d["format"].GetString(), "polyblock-layout");
    for (const Lookup& l : e.lookups) {
      const rapidjson::Value* n = find(d["root"], l.path);
      // Must be fatal: the type check below dereferences n.
      ASSERT_NE(n, nullptr) << l.path;
      // An empty type in the lookup table means that the child must exist but may be of any type.
      if (!l.type.empty()) {
        EXPECT_EQ(type(*n), l.type) << l.path;
      }
    }
  }
}

TEST(Layouts, EveryNamedPictureExists) {
  for (const Expected& e : expected()) {
    rapidjson::Document d;
    ASSERT_TRUE(parse(e.file, d)) << e.file;
    std::set<std::string> frames = sheetFrames(d);
    checkImages(d["root"], frames, e.file);
    // An "image" track swaps pictures while it plays, so its key values name pictures that need
    // not appear on any node. Tracks for other properties hold values that are not pictures and
    // are skipped.
    if (d.HasMember("timeline"))
      for (const auto& t : d["timeline"]["tracks"].GetArray())
        if (std::string(t["property"].GetString()) == "image")
          for (const auto& k : t["keys"].GetArray()) {
            std::string img = k["value"].GetString();
            EXPECT_TRUE(frames.count(img) || fs::exists(assets() / img)) << e.file << ": missing picture " << img;
          }
  }
}

// Looks are selected by stopping the timeline at frame 5 x look: each look needs its own key.
TEST(Layouts, CellLooksSitAtFiveFramesEach) {
  // The number is the last look, counted from 0: 20 means 21 looks at frames 0 to 100, and 55
  // means 56 looks at frames 0 to 275.
  const std::pair<const char*, int> cells[] = {{"Node_Pic_BaoShi.csb", 20}, {"Node_Pic_Block.csb", 55}};
  for (auto [file, last] : cells) {
    SCOPED_TRACE(file);
    rapidjson::Document d;
    ASSERT_TRUE(parse(file, d));
    ASSERT_TRUE(d.HasMember("timeline"));
    const auto& tracks = d["timeline"]["tracks"];
    // One track only, so tracks[0] below holds all the looks of the cell.
    ASSERT_EQ(tracks.Size(), 1u);
    const auto& keys = tracks[0]["keys"];
    // Fatal, because the loop below indexes keys up to last and must not run past the array.
    ASSERT_EQ(int(keys.Size()), last + 1);
    std::set<std::string> looks;
    for (int k = 0; k <= last; ++k) {
      EXPECT_EQ(keys[k]["frame"].GetInt(), 5 * k);
      looks.insert(keys[k]["value"].GetString());
    }
    // The colours, diamonds, flying diamonds and frame tiles are all different pictures.
    EXPECT_GE(int(looks.size()), last - 1);
    // The track's target is resolved as a name path from the root, so it must name a node of this
    // same layout.
    EXPECT_TRUE(find(d["root"], std::string(tracks[0]["target"].GetString())));
  }
}

TEST(Layouts, BackgroundStagesFadeInAcrossTheirRanges) {
  rapidjson::Document d;
  ASSERT_TRUE(parse("Node_Background_Main.csb", d));
  const auto& tl = d["timeline"];
  EXPECT_EQ(tl["duration"].GetInt(), 120);
  // Stage k (1..3) is invisible until frame 40(k-1) and fully shown at 40k.
  for (int k = 1; k <= 3; ++k) {
    // Without this flag a stage that has no track would pass, since none of the checks inside the
    // loop would run for it.
    bool found = false;
    for (const auto& t : tl["tracks"].GetArray()) {
      if (std::string(t["target"].GetString()) != "stage_" + std::to_string(k)) continue;
      found = true;
      EXPECT_STREQ(t["property"].GetString(), "opacity");
      // For stage 2 the keys are opacity 0 at frame 40 and 255 at frame 80. Each stage starts
      // where the one before it is complete, and stage 3 ends at 120, the duration checked above.
      EXPECT_EQ(t["keys"][0]["frame"].GetInt(), 40 * (k - 1));
      EXPECT_EQ(t["keys"][0]["value"].GetInt(), 0);
      EXPECT_EQ(t["keys"][1]["frame"].GetInt(), 40 * k);
      EXPECT_EQ(t["keys"][1]["value"].GetInt(), 255);
      ASSERT_TRUE(find(d["root"], "stage_" + std::to_string(k)));
      // The opacity stored in the layout must be 0 as well, so that the stage is also hidden where
      // no timeline has set it.
      EXPECT_EQ((*find(d["root"], "stage_" + std::to_string(k)))["opacity"].GetInt(), 0);
    }
    EXPECT_TRUE(found) << k;
  }
}

// Timelines animate nodes of the tree they run on: the result screen's language timelines run
// on the "bg" child of "Scene_Win.csb", so their targets must exist there.
TEST(Layouts, TimelineTargetsExistWhereTheTimelinesRun) {
  rapidjson::Document win;
  ASSERT_TRUE(parse("Scene_Win.csb", win));
  const rapidjson::Value* bg = find(win["root"], "bg");
  ASSERT_NE(bg, nullptr);
  // Searches the node itself and all its descendants by bare name, at any depth, unlike find(),
  // which follows a path. It is a std::function because the lambda has to call itself.
  std::function<bool(const rapidjson::Value&, const std::string&)> inTree = [&](const rapidjson::Value& n, const std::string& name) {
    if (n.HasMember("name") && name == n["name"].GetString()) return true;
    if (n.HasMember("children"))
      for (const auto& c : n["children"].GetArray())
        if (inTree(c, name)) return true;
    return false;
  };
  for (const char* file : {"Scene_Win.csb", "Scene_Win_CN.csb", "Scene_Win_JP.csb", "Node_Click.csb"}) {
    rapidjson::Document d;
    ASSERT_TRUE(parse(file, d)) << file;
    ASSERT_TRUE(d.HasMember("timeline")) << file;
    // Node_Click is checked against its own root; the three win timelines are checked against "bg"
    // of Scene_Win. bg points into win, so win has to outlive this loop.
    const rapidjson::Value& on = std::string(file) == "Node_Click.csb" ? d["root"] : *bg;
    for (const auto& t : d["timeline"]["tracks"].GetArray()) {
      EXPECT_TRUE(inTree(on, t["target"].GetString())) << file << " " << t["target"].GetString();
    }
  }
}

}  // namespace
