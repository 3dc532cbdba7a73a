// Skeletons in the public Spine JSON format, 4.x layout (bones with translate/rotate/scale
// timelines, slots with region attachments, colour and attachment timelines) with a text atlas
// and its page.
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>

#include "fx.h"

namespace fx {

namespace {

using namespace raster;

// Builds two animated skeletons, a set of praise words and a five-second countdown, each as a page
// image, an atlas text and a JSON file. Both builders first render their pictures into a vector of
// regions, pack them with writeAtlas, then stream the JSON in order: skeletonStart, defaultSkin,
// animations. The region name ties everything together: the atlas entry, the skin attachment and
// the attachment keys must use the same string. The JSON helpers write straight to the shared
// writer, so each has to be called at the right nesting level, and the builder closes the root
// object that skeletonStart leaves open.
struct Region {
    std::string name;
    Image img;
    int x = 0, y = 0;
};

// Shelf-packs the regions into one page and writes the atlas text.
void writeAtlas(Out& o, const std::string& dir, const std::string& page, std::vector<Region>& regions) {
    // Only pointers are sorted. The callers pick regions by index afterwards, so the vector must
    // keep its order, while x and y still reach the regions through the pointers.
    std::vector<Region*> order;
    for (Region& r : regions) order.push_back(&r);
    // Tallest first wastes little height per shelf, and the name breaks ties so that the page
    // comes out the same on every run.
    std::sort(order.begin(), order.end(), [](Region* a, Region* b) {
        return a->img.height() != b->img.height() ? a->img.height() > b->img.height() : a->name < b->name;
    });
    const int width = 1024, gap = 2;
    int x = gap, y = gap, shelf = 0;
    for (Region* r : order) {
        // Starts a new shelf when the region and its right gap would pass the page edge. A region
        // may be at most 1020 pixels wide (2 + 1020 + 2 = 1024), since a fresh shelf cannot make
        // room for more.
        if (x + r->img.width() + gap > width) {
            x = gap;
            y += shelf + gap;
            shelf = 0;
        }
        r->x = x;
        r->y = y;
        x += r->img.width() + gap;
        shelf = std::max(shelf, r->img.height());
    }
    // The height doubles until the last shelf and its gap fit, so it is a power of two: a need of
    // 452 gives 512.
    int height = 1;
    while (height < y + shelf + gap) height *= 2;
    Image sheet(width, height);
    for (Region* r : order) sheet.draw(r->img, r->x, r->y);
    o.png(dir + "/" + page, sheet);
    std::ostringstream a;
    a << "\n"
      << page << "\nsize: " << width << "," << height
      << "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    // Regions are packed untrimmed and unrotated, which is why orig repeats size and offset is 0.
    for (const Region& r : regions)
        a << r.name << "\n  rotate: false\n  xy: " << r.x << ", " << r.y << "\n  size: " << r.img.width()
          << ", " << r.img.height() << "\n  orig: " << r.img.width() << ", " << r.img.height()
          << "\n  offset: 0, 0\n  index: -1\n";
    std::string base = page.substr(0, page.rfind('.'));
    o.text(dir + "/" + base + ".atlas", a.str());
}

Image word(Out& o, const std::string& s, int size, Color top, Color bottom, Color outline) {
    TextStyle st;
    st.size = size;
    st.top = top;
    st.bottom = bottom;
    st.outline = outline;
    // Outline and shadow scale with the letters: size 88 gets an outline of 8.8 and a drop of
    // about 6.2, size 150 gets 15 and 10.5.
    st.outlineWidth = size * 0.1f;
    st.shadow = rgb(0x000000, 0.4f);
    st.shadowDy = size * 0.07f;
    return styledText(o.fonts, s, st);
}

// Draws a soft core with wedge-shaped rays, all in white so that the slot colour can tint it for
// each animation.
Image burst(int d, int rays) {
    Image img(d, d);
    float c = d / 2.f;
    img.fill(circle(c, c, c * 0.55f), radial(c, c, c * 0.55f, rgb(0xffffff, 0.55f), rgb(0xffffff, 0.f)), 2.f);
    for (int i = 0; i < rays; ++i) {
        // w is half a ray's angle. A ray takes 45% of its step: 14 rays stand about 25.7 degrees
        // apart and are about 11.6 degrees wide.
        float a = i * 2 * kPi / rays, w = kPi / rays * 0.45f;
        img.fill(polygon({{c, c},
                          {c + c * std::cos(a - w), c + c * std::sin(a - w)},
                          {c + c * std::cos(a + w), c + c * std::sin(a + w)}}),
                 radial(c, c, c, rgb(0xffffff, 0.7f), rgb(0xffffff, 0.f)), 2.f);
    }
    return img;
}

// The skeleton file in the 4.x JSON layout, written with RapidJSON's writer.
using JsonWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

struct Key {
    double t;
    double a = 0, b = 0;  // rotation, or x and y
};

// Four decimals at most, rounded (the writer's own limit would truncate 2.97 to 2.9699).
void number(JsonWriter& w, double v) {
    v = std::round(v * 1e4) / 1e4;
    // Whole numbers are written without a decimal point, and the size limit keeps the cast within
    // the range of int.
    if (v == std::floor(v) && std::fabs(v) < 1e9)
        w.Int(static_cast<int>(v));
    else
        w.Double(v);
}

void field(JsonWriter& w, const char* key, double v) {
    w.Key(key);
    number(w, v);
}

// Writes a timeline of x and y keys, used for both scale and translate. The keys go out in the
// order given, so list them by rising time; with no curve entry the runtime interpolates linearly.
void keysXY(JsonWriter& w, const char* kind, const std::vector<Key>& keys) {
    w.Key(kind);
    w.StartArray();
    for (const Key& k : keys) {
        w.StartObject();
        field(w, "time", k.t);
        field(w, "x", k.a);
        field(w, "y", k.b);
        w.EndObject();
    }
    w.EndArray();
}

// Rotation has a single number per key, in degrees, taken from a; b is ignored.
void keysRotate(JsonWriter& w, const std::vector<Key>& keys) {
    w.Key("rotate");
    w.StartArray();
    for (const Key& k : keys) {
        w.StartObject();
        field(w, "time", k.t);
        field(w, "value", k.a);
        w.EndObject();
    }
    w.EndArray();
}

// Writes keys whose value is a string: valueKey is "name" for attachment swaps and "color" for
// RRGGBBAA colours.
void keysNamed(JsonWriter& w, const char* kind, const char* valueKey,
               const std::vector<std::pair<double, std::string>>& keys) {
    w.Key(kind);
    w.StartArray();
    for (const auto& [t, v] : keys) {
        w.StartObject();
        field(w, "time", t);
        w.Key(valueKey);
        w.String(v.c_str());
        w.EndObject();
    }
    w.EndArray();
}

void regionAttachment(JsonWriter& w, const Region& r) {
    // No path is written, so the runtime looks up the atlas region under the attachment's own
    // name. Width and height equal the pixel size, one skeleton unit per pixel.
    w.Key(r.name.c_str());
    w.StartObject();
    field(w, "x", 0);
    field(w, "y", 0);
    field(w, "width", r.img.width());
    field(w, "height", r.img.height());
    w.EndObject();
}

// Header, bones (a root with two children) and slots (one per child, on its bone).
void skeletonStart(JsonWriter& w, int width, int height, const char* first, const char* second,
                   const char* firstAttachment, const char* secondAttachment) {
    // This object stays open for the skins and animations; the caller ends it.
    w.StartObject();
    w.Key("skeleton");
    w.StartObject();
    w.Key("spine");
    w.String("4.2.00");
    field(w, "width", width);
    field(w, "height", height);
    w.Key("images");
    w.String("./");
    w.EndObject();
    w.Key("bones");
    w.StartArray();
    w.StartObject();
    w.Key("name");
    w.String("root");
    w.EndObject();
    // The root comes first because a bone's parent has to be listed before the bone.
    for (const char* b : {first, second}) {
        w.StartObject();
        w.Key("name");
        w.String(b);
        w.Key("parent");
        w.String("root");
        w.EndObject();
    }
    w.EndArray();
    w.Key("slots");
    w.StartArray();
    const std::pair<const char*, const char*> slots[] = {{first, firstAttachment},
                                                         {second, secondAttachment}};
    // Slot order is draw order, so the first slot lies behind the second. The attachment named
    // here is the one shown until an animation changes it.
    for (const auto& [name, attachment] : slots) {
        w.StartObject();
        w.Key("name");
        w.String(name);
        w.Key("bone");
        w.String(name);
        w.Key("attachment");
        w.String(attachment);
        w.EndObject();
    }
    w.EndArray();
}

// The default skin: per slot, its region attachments.
void defaultSkin(JsonWriter& w,
                 const std::vector<std::pair<const char*, std::vector<const Region*>>>& slots) {
    w.Key("skins");
    w.StartArray();
    w.StartObject();
    w.Key("name");
    w.String("default");
    w.Key("attachments");
    w.StartObject();
    for (const auto& [slot, regions] : slots) {
        w.Key(slot);
        w.StartObject();
        for (const Region* r : regions) regionAttachment(w, *r);
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();
    w.EndArray();
}

std::string finish(rapidjson::StringBuffer& buffer) {
    return std::string(buffer.GetString()) + "\n";
}

void praise(Out& o) {
    struct Word {
        const char* anim;
        const char* text;
        int top, bottom, outline;
        const char* tint;  // burst colour
    };
    const Word words[] = {
        {"good", "GOOD!", 0xfffbd0, 0x9be86f, 0x145a1e, "b8ff9acc"},
        {"great", "GREAT!", 0xe8f6ff, 0x6cc8ff, 0x0f3a7a, "9ad8ffcc"},
        {"awesome", "AWESOME!", 0xfbeaff, 0xc592ff, 0x3a1470, "d8b0ffcc"},
        {"excellent", "EXCELLENT!", 0xfff3c0, 0xffb52e, 0x5a2408, "ffd27acc"},
        {"perfect", "PERFECT!", 0xffe8f4, 0xff7ac0, 0x6a0f40, "ffa8d8cc"},
        {"amazing", "AMAZING!", 0xfff8a8, 0xff6a3a, 0x5a0a0a, "ffe070ff"},
    };
    std::vector<Region> regions;
    // Region i belongs to words[i], and the burst is appended after them; the index loops and
    // regions.back() below depend on this order.
    for (const Word& w : words)
        regions.push_back({w.anim, word(o, w.text, 88, rgb(w.top), rgb(w.bottom), rgb(w.outline))});
    regions.push_back({"burst", burst(440, 14)});
    writeAtlas(o, "spine/good", "good_e.png", regions);

    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.SetIndent(' ', 1);
    skeletonStart(w, 640, 440, "burst", "word", "burst", "good");
    std::vector<const Region*> wordRegions;
    // These pointers go into the vector's storage, so regions must not grow from here on.
    for (size_t i = 0; i < 6; ++i) wordRegions.push_back(&regions[i]);
    defaultSkin(w, {{"burst", {&regions.back()}}, {"word", wordRegions}});
    w.Key("animations");
    w.StartObject();
    for (size_t i = 0; i < 6; ++i) {
        const Word& wd = words[i];
        // The factor runs from 1.0 for "good" to 1.2 for "amazing", whose scale therefore peaks at
        // 1.2 * 1.2 = 1.44.
        const double big = 1.0 + 0.04 * static_cast<double>(i);  // stronger praise lands bigger
        // Drops the alpha digits so that the keys can add their own: "b8ff9acc" becomes "b8ff9a",
        // then "b8ff9a00" at the start and "b8ff9a66" at 1.0.
        const std::string tint = std::string(wd.tint).substr(0, 6);
        w.Key(wd.anim);
        w.StartObject();
        w.Key("slots");
        w.StartObject();
        w.Key("word");
        w.StartObject();
        // The slot starts out with "good", so every animation sets its own word at time 0.
        keysNamed(w, "attachment", "name", {{0, wd.anim}});
        keysNamed(w, "rgba", "color",
                  {{0, "ffffff00"}, {0.12, "ffffffff"}, {1.1, "ffffffff"}, {1.4, "ffffff00"}});
        w.EndObject();
        w.Key("burst");
        w.StartObject();
        keysNamed(w, "attachment", "name", {{0, "burst"}});
        keysNamed(w, "rgba", "color",
                  {{0, tint + "00"}, {0.15, wd.tint}, {1.0, tint + "66"}, {1.4, tint + "00"}});
        w.EndObject();
        w.EndObject();
        w.Key("bones");
        w.StartObject();
        w.Key("word");
        w.StartObject();
        // The word overshoots at 0.18, settles at 0.3, holds until 1.1, then grows a little while
        // its colour fades out.
        keysXY(w, "scale",
               {{0, 0.3, 0.3},
                {0.18, 1.2 * big, 1.2 * big},
                {0.3, big, big},
                {1.1, big, big},
                {1.4, 1.1 * big, 1.1 * big}});
        keysXY(w, "translate", {{0, 0, -20}, {0.3, 0, 0}, {1.1, 0, 12}, {1.4, 0, 60}});
        keysRotate(w, {{0, -8}, {0.18, 3}, {0.3, 0}, {1.4, 0}});
        w.EndObject();
        w.Key("burst");
        w.StartObject();
        keysXY(w, "scale", {{0, 0.2, 0.2}, {0.35, 1.0, 1.0}, {1.4, 1.25, 1.25}});
        // Later words turn the burst further clockwise, from 40 degrees for the first to 90 for
        // the sixth.
        keysRotate(w, {{0, 0}, {1.4, -40.0 - 10.0 * static_cast<double>(i)}});
        w.EndObject();
        w.EndObject();
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();
    o.text("spine/good/good_e.json", finish(buffer));
}

void countdown(Out& o) {
    std::vector<Region> regions;
    // Digit d lands at index d - 1, with the glow after the five digits.
    for (int d = 1; d <= 5; ++d)
        regions.push_back({std::to_string(d),
                           word(o, std::to_string(d), 150, rgb(0xffffff), rgb(0xd8ffd0), rgb(0x0f4a22))});
    Image glow(200, 200);
    glow.fill(circle(100, 100, 96), radial(100, 100, 96, rgb(0x9bff7a, 0.55f), rgb(0x9bff7a, 0.f)), 2.f);
    regions.push_back({"glow", glow});
    writeAtlas(o, "spine/daojishi", "daojishi.png", regions);

    std::vector<std::pair<double, std::string>> attach, numColor, glowColor;
    std::vector<Key> scale;
    // Each pass covers one second: k = 0 shows 5 and k = 4 shows 1, the only digit with the
    // reddish tint.
    for (int k = 0; k < 5; ++k) {
        attach.push_back({double(k), std::to_string(5 - k)});
        std::string tint = k == 4 ? "ff9a8a" : "ffffff";
        numColor.push_back({k + 0.0, tint + "ff"});
        numColor.push_back({k + 0.85, tint + "c0"});
        glowColor.push_back({k + 0.0, "ffffffff"});
        glowColor.push_back({k + 0.6, "ffffff30"});
        scale.push_back({k + 0.0, 1.5, 1.5});
        scale.push_back({k + 0.22, 1.0, 1.0});
        // The digit shrinks until 0.97, leaving 0.03 seconds to jump back to 1.5 for the next one.
        scale.push_back({k + 0.97, 0.9, 0.9});
    }
    // The closing keys at 5.0 fade the last digit and the glow out and bring the animation to its
    // full five seconds.
    numColor.push_back({5.0, "ffffff00"});
    glowColor.push_back({5.0, "ffffff00"});
    scale.push_back({5.0, 0.8, 0.8});
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.SetIndent(' ', 1);
    skeletonStart(w, 200, 200, "glow", "num", "glow", "5");
    std::vector<const Region*> digits;
    for (int i = 0; i < 5; ++i) digits.push_back(&regions[static_cast<size_t>(i)]);
    defaultSkin(w, {{"glow", {&regions.back()}}, {"num", digits}});
    w.Key("animations");
    w.StartObject();
    w.Key("animation");
    w.StartObject();
    w.Key("slots");
    w.StartObject();
    w.Key("num");
    w.StartObject();
    keysNamed(w, "attachment", "name", attach);
    keysNamed(w, "rgba", "color", numColor);
    w.EndObject();
    w.Key("glow");
    w.StartObject();
    // The glow needs no attachment keys because its starting attachment never changes.
    keysNamed(w, "rgba", "color", glowColor);
    w.EndObject();
    w.EndObject();
    w.Key("bones");
    w.StartObject();
    w.Key("num");
    w.StartObject();
    keysXY(w, "scale", scale);
    w.EndObject();
    w.Key("glow");
    w.StartObject();
    // Half a turn clockwise over the count, as the glow always turned.
    keysRotate(w, {{0, 0}, {5, -180}});
    w.EndObject();
    w.EndObject();
    w.EndObject();
    w.EndObject();
    // Ends the root object opened in skeletonStart.
    w.EndObject();
    o.text("spine/daojishi/daojishi.json", finish(buffer));
}

}  // namespace

void makeSkeletons(Out& o) {
    praise(o);
    countdown(o);
}

}  // namespace fx
