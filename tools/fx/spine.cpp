// Skeletons in the public Spine JSON format (bones with translate/rotate/scale timelines, slots
// with region attachments, colour and attachment timelines) with a text atlas and its page.
#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>

#include "fx.h"

namespace fx {

namespace {

using namespace raster;

struct Region {
  std::string name;
  Image img;
  int x = 0, y = 0;
};

// Shelf-packs the regions into one page and writes the atlas text.
void writeAtlas(Out& o, const std::string& dir, const std::string& page, std::vector<Region>& regions) {
  std::vector<Region*> order;
  for (Region& r : regions) order.push_back(&r);
  std::sort(order.begin(), order.end(), [](Region* a, Region* b) {
    return a->img.height() != b->img.height() ? a->img.height() > b->img.height() : a->name < b->name;
  });
  const int width = 1024, gap = 2;
  int x = gap, y = gap, shelf = 0;
  for (Region* r : order) {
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
  int height = 1;
  while (height < y + shelf + gap) height *= 2;
  Image sheet(width, height);
  for (Region* r : order) sheet.draw(r->img, r->x, r->y);
  o.png(dir + "/" + page, sheet);
  std::ostringstream a;
  a << "\n" << page << "\nsize: " << width << "," << height << "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
  for (const Region& r : regions)
    a << r.name << "\n  rotate: false\n  xy: " << r.x << ", " << r.y << "\n  size: " << r.img.width() << ", " << r.img.height()
      << "\n  orig: " << r.img.width() << ", " << r.img.height() << "\n  offset: 0, 0\n  index: -1\n";
  std::string base = page.substr(0, page.rfind('.'));
  o.text(dir + "/" + base + ".atlas", a.str());
}

Image word(Out& o, const std::string& s, int size, Color top, Color bottom, Color outline) {
  TextStyle st;
  st.size = size;
  st.top = top;
  st.bottom = bottom;
  st.outline = outline;
  st.outlineWidth = size * 0.1f;
  st.shadow = rgb(0x000000, 0.4f);
  st.shadowDy = size * 0.07f;
  return styledText(o.fonts, s, st);
}

Image burst(int d, int rays) {
  Image img(d, d);
  float c = d / 2.f;
  img.fill(circle(c, c, c * 0.55f), radial(c, c, c * 0.55f, rgb(0xffffff, 0.55f), rgb(0xffffff, 0.f)), 2.f);
  for (int i = 0; i < rays; ++i) {
    float a = i * 2 * kPi / rays, w = kPi / rays * 0.45f;
    img.fill(polygon({{c, c}, {c + c * std::cos(a - w), c + c * std::sin(a - w)}, {c + c * std::cos(a + w), c + c * std::sin(a + w)}}),
             radial(c, c, c, rgb(0xffffff, 0.7f), rgb(0xffffff, 0.f)), 2.f);
  }
  return img;
}

std::string num(double v) {
  std::ostringstream s;
  s.precision(5);
  s << v;
  return s.str();
}

// Keyframe list writers.
struct Key {
  double t;
  double a = 0, b = 0;  // angle or x,y
};
std::string keys2(const std::vector<Key>& k) {
  std::ostringstream s;
  s << "[";
  for (size_t i = 0; i < k.size(); ++i)
    s << (i ? ", " : "") << "{ \"time\": " << num(k[i].t) << ", \"x\": " << num(k[i].a) << ", \"y\": " << num(k[i].b) << " }";
  s << "]";
  return s.str();
}
std::string keysAngle(const std::vector<Key>& k) {
  std::ostringstream s;
  s << "[";
  for (size_t i = 0; i < k.size(); ++i) s << (i ? ", " : "") << "{ \"time\": " << num(k[i].t) << ", \"angle\": " << num(k[i].a) << " }";
  s << "]";
  return s.str();
}
std::string keysColor(const std::vector<std::pair<double, std::string>>& k) {
  std::ostringstream s;
  s << "[";
  for (size_t i = 0; i < k.size(); ++i) s << (i ? ", " : "") << "{ \"time\": " << num(k[i].first) << ", \"color\": \"" << k[i].second << "\" }";
  s << "]";
  return s.str();
}
std::string keysAttach(const std::vector<std::pair<double, std::string>>& k) {
  std::ostringstream s;
  s << "[";
  for (size_t i = 0; i < k.size(); ++i) s << (i ? ", " : "") << "{ \"time\": " << num(k[i].first) << ", \"name\": \"" << k[i].second << "\" }";
  s << "]";
  return s.str();
}

std::string skinEntry(const Region& r) {
  return "\"" + r.name + "\": { \"x\": 0, \"y\": 0, \"width\": " + std::to_string(r.img.width()) + ", \"height\": " + std::to_string(r.img.height()) + " }";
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
  for (const Word& w : words) regions.push_back({w.anim, word(o, w.text, 88, rgb(w.top), rgb(w.bottom), rgb(w.outline))});
  regions.push_back({"burst", burst(440, 14)});
  writeAtlas(o, "spine/good", "good_e.png", regions);

  std::ostringstream j;
  j << "{\n\"skeleton\": { \"spine\": \"3.7.94\", \"width\": 640, \"height\": 440, \"images\": \"./\" },\n"
    << "\"bones\": [\n  { \"name\": \"root\" },\n  { \"name\": \"burst\", \"parent\": \"root\" },\n  { \"name\": \"word\", \"parent\": \"root\" }\n],\n"
    << "\"slots\": [\n  { \"name\": \"burst\", \"bone\": \"burst\", \"attachment\": \"burst\" },\n"
    << "  { \"name\": \"word\", \"bone\": \"word\", \"attachment\": \"good\" }\n],\n"
    << "\"skins\": {\n  \"default\": {\n    \"burst\": { " << skinEntry(regions.back()) << " },\n    \"word\": {\n";
  for (size_t i = 0; i < 6; ++i) j << "      " << skinEntry(regions[i]) << (i < 5 ? ",\n" : "\n");
  j << "    }\n  }\n},\n\"animations\": {\n";
  for (size_t i = 0; i < 6; ++i) {
    const Word& w = words[i];
    double big = 1.0 + 0.04 * i;  // stronger praise lands bigger
    j << "  \"" << w.anim << "\": {\n    \"slots\": {\n"
      << "      \"word\": { \"attachment\": " << keysAttach({{0, w.anim}})
      << ", \"color\": " << keysColor({{0, "ffffff00"}, {0.12, "ffffffff"}, {1.1, "ffffffff"}, {1.4, "ffffff00"}}) << " },\n"
      << "      \"burst\": { \"attachment\": " << keysAttach({{0, "burst"}})
      << ", \"color\": " << keysColor({{0, std::string(w.tint).substr(0, 6) + "00"}, {0.15, w.tint}, {1.0, std::string(w.tint).substr(0, 6) + "66"}, {1.4, std::string(w.tint).substr(0, 6) + "00"}}) << " }\n"
      << "    },\n    \"bones\": {\n"
      << "      \"word\": { \"scale\": " << keys2({{0, 0.3, 0.3}, {0.18, 1.2 * big, 1.2 * big}, {0.3, big, big}, {1.1, big, big}, {1.4, 1.1 * big, 1.1 * big}})
      << ", \"translate\": " << keys2({{0, 0, -20}, {0.3, 0, 0}, {1.1, 0, 12}, {1.4, 0, 60}})
      << ", \"rotate\": " << keysAngle({{0, -8}, {0.18, 3}, {0.3, 0}, {1.4, 0}}) << " },\n"
      << "      \"burst\": { \"scale\": " << keys2({{0, 0.2, 0.2}, {0.35, 1.0, 1.0}, {1.4, 1.25, 1.25}})
      << ", \"rotate\": " << keysAngle({{0, 0}, {1.4, -40.0 - 10 * i}}) << " }\n"
      << "    }\n  }" << (i < 5 ? ",\n" : "\n");
  }
  j << "}\n}\n";
  o.text("spine/good/good_e.json", j.str());
}

void countdown(Out& o) {
  std::vector<Region> regions;
  for (int d = 1; d <= 5; ++d)
    regions.push_back({std::to_string(d), word(o, std::to_string(d), 150, rgb(0xffffff), rgb(0xd8ffd0), rgb(0x0f4a22))});
  Image glow(200, 200);
  glow.fill(circle(100, 100, 96), radial(100, 100, 96, rgb(0x9bff7a, 0.55f), rgb(0x9bff7a, 0.f)), 2.f);
  regions.push_back({"glow", glow});
  writeAtlas(o, "spine/daojishi", "daojishi.png", regions);

  std::vector<std::pair<double, std::string>> attach, numColor, glowColor;
  std::vector<Key> scale;
  for (int k = 0; k < 5; ++k) {
    attach.push_back({double(k), std::to_string(5 - k)});
    std::string tint = k == 4 ? "ff9a8a" : "ffffff";
    numColor.push_back({k + 0.0, tint + "ff"});
    numColor.push_back({k + 0.85, tint + "c0"});
    glowColor.push_back({k + 0.0, "ffffffff"});
    glowColor.push_back({k + 0.6, "ffffff30"});
    scale.push_back({k + 0.0, 1.5, 1.5});
    scale.push_back({k + 0.22, 1.0, 1.0});
    scale.push_back({k + 0.97, 0.9, 0.9});
  }
  numColor.push_back({5.0, "ffffff00"});
  glowColor.push_back({5.0, "ffffff00"});
  scale.push_back({5.0, 0.8, 0.8});
  std::ostringstream j;
  j << "{\n\"skeleton\": { \"spine\": \"3.7.94\", \"width\": 200, \"height\": 200, \"images\": \"./\" },\n"
    << "\"bones\": [\n  { \"name\": \"root\" },\n  { \"name\": \"glow\", \"parent\": \"root\" },\n  { \"name\": \"num\", \"parent\": \"root\" }\n],\n"
    << "\"slots\": [\n  { \"name\": \"glow\", \"bone\": \"glow\", \"attachment\": \"glow\" },\n"
    << "  { \"name\": \"num\", \"bone\": \"num\", \"attachment\": \"5\" }\n],\n"
    << "\"skins\": {\n  \"default\": {\n    \"glow\": { " << skinEntry(regions.back()) << " },\n    \"num\": {\n";
  for (int i = 0; i < 5; ++i) j << "      " << skinEntry(regions[i]) << (i < 4 ? ",\n" : "\n");
  j << "    }\n  }\n},\n\"animations\": {\n  \"animation\": {\n    \"slots\": {\n"
    << "      \"num\": { \"attachment\": " << keysAttach(attach) << ", \"color\": " << keysColor(numColor) << " },\n"
    << "      \"glow\": { \"color\": " << keysColor(glowColor) << " }\n    },\n"
    << "    \"bones\": {\n      \"num\": { \"scale\": " << keys2(scale) << " },\n"
    << "      \"glow\": { \"rotate\": " << keysAngle({{0, 0}, {5, 180}}) << " }\n    }\n  }\n}\n}\n";
  o.text("spine/daojishi/daojishi.json", j.str());
}

}  // namespace

void makeSkeletons(Out& o) {
  praise(o);
  countdown(o);
}

}  // namespace fx
