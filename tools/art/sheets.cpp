// Sprite sheets in the property-list format sheet packers export (format 2): the named
// pictures packed on shelves into one texture, with a frame entry per picture.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ctx.h"

namespace art {

namespace {

// Where a picture landed in the sheet, in pixels from the top left corner. The same rectangle
// serves for drawing and for the frame entry, so the two cannot disagree.
struct Placed {
    std::string name;
    int x, y, w, h;
};

// Packs the named pictures into one texture and writes its frame list beside it under res. Every
// name must already be in c.made, since at() throws otherwise, and should appear once, because
// each occurrence gets its own place and key. names is taken by value so it can be sorted here.
void writeSheet(Ctx& c, const std::string& plist, const std::string& texture,
                std::vector<std::string> names) {
    // Tallest first packs shelves tightly; ties broken by name so the result is stable.
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        int ha = c.made.at(a).height(), hb = c.made.at(b).height();
        return ha != hb ? ha > hb : a < b;
    });
    const int width = 1024, gap = 2;
    int x = gap, y = gap, shelf = 0;
    std::vector<Placed> placed;
    for (const std::string& n : names) {
        const Image& img = c.made.at(n);
        // A new shelf starts when the picture and its right gap no longer fit. With 67 pixel tiles
        // the fourteenth sits at x = 899 and fits, while the next would need 968 + 67 + 2 = 1037.
        // Pictures may be at most 1020 wide, the room between the two gaps.
        if (x + img.width() + gap > width) {
            x = gap;
            y += shelf + gap;
            shelf = 0;
        }
        placed.push_back({n, x, y, img.width(), img.height()});
        x += img.width() + gap;
        shelf = std::max(shelf, img.height());
    }
    // The height is the smallest power of two that holds the last shelf and its gap: y = 140 with
    // a shelf of 67 needs 209 and gives 256.
    int height = 1;
    while (height < y + shelf + gap) height *= 2;
    Image sheet(width, height);
    for (const Placed& p : placed) sheet.draw(c.made.at(p.name), p.x, p.y);
    // Saving the texture first also creates the res folder, which the plist stream further down
    // needs but does not create.
    c.save("res/" + texture, sheet);

    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n    <key>frames</key>\n    <dict>\n";
    // Sorting again by name lists the frames alphabetically whatever the packing order was. The
    // rectangles move with their entries, so the drawn sheet still matches.
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.name < b.name; });
    for (const Placed& p : placed) {
        // Pictures are packed whole and upright, so the offset is zero, rotated is false and the
        // source rectangle is the full size.
        o << "        <key>" << p.name << "</key>\n        <dict>\n"
          << "            <key>frame</key>\n            <string>{{" << p.x << "," << p.y << "},{" << p.w
          << "," << p.h << "}}</string>\n"
          << "            <key>offset</key>\n            <string>{0,0}</string>\n"
          << "            <key>rotated</key>\n            <false/>\n"
          << "            <key>sourceColorRect</key>\n            <string>{{0,0},{" << p.w << "," << p.h
          << "}}</string>\n"
          << "            <key>sourceSize</key>\n            <string>{" << p.w << "," << p.h << "}</string>\n"
          << "        </dict>\n";
    }
    o << "    </dict>\n    <key>metadata</key>\n    <dict>\n"
      << "        <key>format</key>\n        <integer>2</integer>\n"
      << "        <key>realTextureFileName</key>\n        <string>" << texture << "</string>\n"
      << "        <key>size</key>\n        <string>{" << width << "," << height << "}</string>\n"
      << "        <key>textureFileName</key>\n        <string>" << texture << "</string>\n"
      << "    </dict>\n</dict>\n</plist>\n";
    std::filesystem::path p = std::filesystem::path(c.root) / "res" / plist;
    std::ofstream f(p, std::ios::binary);
    f << o.str();
    // A failed open leaves the stream in an error state, so this one test covers both opening and
    // writing.
    if (!f) ++c.failures;
}

}  // namespace

void makeSheets(Ctx& c) {
    writeSheet(c, "class_enginegame.plist", "class_enginegame.png",
               {"enginegame/common/huangshouzhi7.png", "enginegame/jewel/tips2.png",
                "enginegame/jewel/Spin_default.png", "enginegame/jewel/Refresh_default.png",
                "enginegame/jewel/teach_box1.png", "enginegame/jewel/teach_box2.png",
                "enginegame/jewel/sound.png", "enginegame/jewel/shengyin2.png",
                "enginegame/cells/block_grey.png", "enginegame/cells/quest_item_disabled_bg.png",
                "enginegame/circle_1.png", "enginegame/ui/tap_ring.png", "enginegame/ui/turn_marker.png",
                "enginegame/ui/video_ad.png", "enginegame/ui/props_bg.png"});
    std::vector<std::string> cells;
    char name[96];
    for (int i = 0; i <= 20; ++i) {
        std::snprintf(name, sizeof name, "enginegame/cells/baoshi_%d.png", i);
        cells.push_back(name);
    }
    // The splice looks share the sheet so a whole board draws from one texture.
    cells.push_back("enginegame/cells/none.png");
    // Blocks 8 and 9 are the open and fixed cells. Frame tiles are saved as code + 7, so code 3 is
    // block 10 and code 48 is block 55. Changing the codes means changing this range.
    for (int i = 8; i <= 55; ++i) {
        std::snprintf(name, sizeof name, "enginegame/cells/block_%d.png", i);
        cells.push_back(name);
    }
    writeSheet(c, "class_extend_1.plist", "class_extend_1.png", cells);
    writeSheet(c, "Class_Rate.plist", "Class_Rate.png",
               {"enginegame/ui/star_on.png", "enginegame/ui/star_off.png", "enginegame/ui/btn_close.png",
                "enginegame/ui/btn_submit.png"});
}

}  // namespace art
