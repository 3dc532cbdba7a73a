// Shared state of the picture generator: the output root, the font and every picture made so
// far (sprite sheets are packed from these).
#pragma once

#include <map>
#include <string>

#include "../common/raster.h"
#include "../common/text.h"

namespace art {

using namespace raster;

struct Ctx {
    std::string root;  // output asset root
    Fonts fonts;
    std::map<std::string, Image> made;  // relative path -> picture
    int failures = 0;

    Ctx(std::string r, std::string font) : root(std::move(r)), fonts(std::move(font)) {}
    void save(const std::string& rel, const Image& img);
    void saveJpg(const std::string& rel, const Image& img, int quality);
    Image text(const std::string& s, const TextStyle& st) { return styledText(fonts, s, st); }
};

// Palette shared by every picture so the game reads as one piece.
namespace pal {
inline const Color kInk = rgb(0x1b1f3b);
inline const Color kPanel = rgb(0x23285a);
inline const Color kPanelEdge = rgb(0x3b4290);
inline const Color kCream = rgb(0xfff4dc);
inline const Color kGoldTop = rgb(0xffe08a);
inline const Color kGoldBottom = rgb(0xf0a526);
inline const Color kGreenTop = rgb(0x7be36b);
inline const Color kGreenBottom = rgb(0x23a94a);
inline const Color kBlueTop = rgb(0x6cc8ff);
inline const Color kBlueBottom = rgb(0x2d74e0);
inline const Color kRedTop = rgb(0xff8a7a);
inline const Color kRedBottom = rgb(0xe0392e);
inline const Color kPurpleTop = rgb(0xc592ff);
inline const Color kPurpleBottom = rgb(0x7a44e0);
inline const Color kGreyTop = rgb(0xb8bdd0);
inline const Color kGreyBottom = rgb(0x767c96);
}  // namespace pal

// Jewel colours 1..6: Okabe-Ito-like hues with spread lightness, each with its own mark.
Color jewelColor(int id);

// Picture groups.
void makeJewels(Ctx& c);
void makeSpliceTiles(Ctx& c);
void makeUi(Ctx& c);
void makeScreens(Ctx& c);
void makeDigits(Ctx& c);
void makeSheets(Ctx& c);

// Helpers shared by the groups.
Image glossyButton(Ctx& c, int w, int h, Color top, Color bottom, const std::string& label, int textSize);
Image roundIconButton(Ctx& c, int d, Color top, Color bottom);
Image panel(int w, int h, float radius, Color top, Color bottom, Color edge);
Image starPicture(int size, bool on);
Image wordArt(Ctx& c, const std::string& s, int size, Color top, Color bottom, Color outline);

}  // namespace art
