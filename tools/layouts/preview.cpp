// Software preview of a layout file, for looking at screens without the engine:
//   layouts --preview NAME.csb OUT.png [WIDTH HEIGHT] [--demo]
// Applies the edge layout to the given visible size and draws the tree (images, char maps,
// panels, nested layouts) the way the engine places them. --demo puts sample jewels on the
// board and pieces in the tray so a play screen can be judged as a player sees it.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <rapidjson/document.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>

#include "../common/raster.h"
#include "layouts.h"

namespace lay {

namespace {

using raster::Image;

// Turns a layout file into a picture in four steps whose order matters. build makes a PNode tree
// from the JSON and measures the pictures, doLayout places nodes from the root's screen size
// downward, demo may then add sample cells using the final positions, and draw paints the tree,
// multiplying transforms and opacity on the way down. Node space has y upward while picture rows
// run downward; blit does the flip. Preview holds the picture cache and the parsed nested files,
// into which the nodes keep pointers.
struct PNode {
    std::string type = "Node", name, image, text, charMap, start = "0";
    // Anchors are fractions of the size, with 0, 0 at the lower-left corner. Size is before
    // scaling, rotation is in degrees and opacity runs from 0 to 255.
    double x = 0, y = 0, ax = 0, ay = 0, w = 0, h = 0, sx = 1, sy = 1, rot = 0, opacity = 255;
    bool visible = true, hasSize = false;
    int z = 0, itemW = 0, itemH = 0;
    // Red, green, blue and alpha from 0 to 1; an alpha of 0 means no background is painted.
    double bg[4] = {0, 0, 0, 0};
    // Points into the parsed document and does not own it, so that document must outlive the node.
    const rapidjson::Value* layout = nullptr;
    // Held by pointer, so nodes keep their address when the list is sorted or grows; demo relies
    // on this while it appends cells next to the START_POS node it is reading.
    std::vector<std::unique_ptr<PNode>> kids;
};

struct Preview {
    std::string assets;
    // Keeps the nested files parsed for as long as the nodes refer to them. Growth of the vector
    // moves the pointers, not the documents.
    std::vector<std::unique_ptr<rapidjson::Document>> docs;
    std::map<std::string, Image> cache;

    // Returns null for a picture that cannot be loaded. The failure is cached as an empty image,
    // so its message is printed once per name and the disk is not tried again.
    const Image* img(const std::string& name) {
        auto it = cache.find(name);
        if (it != cache.end()) return it->second.width() ? &it->second : nullptr;
        Image out;
        // The first folder that has the picture wins, the asset root before res.
        for (std::string dir : {"/", "/res/"}) {
            SDL_Surface* s = IMG_Load((assets + dir + name).c_str());
            if (!s) continue;
            // Brings each source format to four bytes per pixel, which on a little-endian machine
            // lie in memory as red, green, blue, alpha.
            SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
            out = Image(c->w, c->h);
            for (int y = 0; y < c->h; ++y)
                for (int x = 0; x < c->w; ++x) {
                    // Rows are stepped by pitch, since a surface row may be longer than width
                    // times 4 bytes.
                    const uint8_t* p = static_cast<const uint8_t*>(c->pixels) + y * c->pitch + x * 4;
                    float a = p[3] / 255.f, *q = out.at(x, y);
                    // Colours are stored multiplied by alpha, as the blending in blit expects: red
                    // 255 with alpha 128 becomes about 0.5, 0, 0, 0.5.
                    q[0] = p[0] / 255.f * a, q[1] = p[1] / 255.f * a, q[2] = p[2] / 255.f * a, q[3] = a;
                }
            SDL_FreeSurface(s);
            SDL_FreeSurface(c);
            break;
        }
        if (!out.width()) std::fprintf(stderr, "preview: no picture %s\n", name.c_str());
        cache[name] = out;
        return out.width() ? &cache[name] : nullptr;
    }

    // Later steps override earlier ones: defaults by type, then the natural size of the picture or
    // text, then the explicit keys. A key that is absent leaves the value from the step before.
    std::unique_ptr<PNode> build(const rapidjson::Value& v) {
        auto n = std::make_unique<PNode>();
        auto str = [&](const char* k, std::string& dst) {
            if (v.HasMember(k)) dst = v[k].GetString();
        };
        str("type", n->type);
        str("name", n->name);
        // Three keys feed one field, because a node draws at most one picture here; if several are
        // present, the last one read wins.
        str("image", n->image);
        str("normal", n->image);
        str("backgroundImage", n->image);
        str("text", n->text);
        str("charMap", n->charMap);
        str("startChar", n->start);
        // These types are anchored at their middle unless an "anchor" key says otherwise, so this
        // must run before that key is read. Node and Panel stay at the lower-left corner.
        if (n->type == "Sprite" || n->type == "ImageView" || n->type == "Button" || n->type == "TextAtlas" ||
            n->type == "LoadingBar")
            n->ax = n->ay = 0.5;
        if (v.HasMember("itemWidth")) n->itemW = v["itemWidth"].GetInt(), n->itemH = v["itemHeight"].GetInt();
        // Only the children and the size of the nested root are taken over; its own position,
        // scale and layout are dropped, and the keys of this node apply instead.
        if (n->type == "ProjectNode") {
            std::ifstream f(assets + "/res/" + v["file"].GetString());
            std::string t((std::istreambuf_iterator<char>(f)), {});
            docs.push_back(std::make_unique<rapidjson::Document>());
            docs.back()->Parse(t.c_str());
            auto inner = build((*docs.back())["root"]);
            n->kids = std::move(inner->kids);
            n->w = inner->w, n->h = inner->h, n->hasSize = inner->hasSize;
        }
        if (!n->image.empty() && img(n->image)) n->w = img(n->image)->width(), n->h = img(n->image)->height();
        // Text is as wide as its characters: "10" in cells of 40 x 54 measures 80 x 54. The anchor
        // shift in draw needs this size.
        if (n->type == "TextAtlas") n->w = n->itemW * double(n->text.size()), n->h = n->itemH;
        if (v.HasMember("position")) n->x = v["position"][0].GetDouble(), n->y = v["position"][1].GetDouble();
        if (v.HasMember("anchor")) n->ax = v["anchor"][0].GetDouble(), n->ay = v["anchor"][1].GetDouble();
        // An explicit size beats that of the picture, the text or the nested file.
        if (v.HasMember("size"))
            n->w = v["size"][0].GetDouble(), n->h = v["size"][1].GetDouble(), n->hasSize = true;
        if (v.HasMember("scale")) {
            if (v["scale"].IsArray())
                n->sx = v["scale"][0].GetDouble(), n->sy = v["scale"][1].GetDouble();
            else
                n->sx = n->sy = v["scale"].GetDouble();
        }
        if (v.HasMember("rotation")) n->rot = v["rotation"].GetDouble();
        if (v.HasMember("opacity")) n->opacity = v["opacity"].GetDouble();
        if (v.HasMember("visible")) n->visible = v["visible"].GetBool();
        if (v.HasMember("z")) n->z = v["z"].GetInt();
        if (v.HasMember("layout")) n->layout = &v["layout"];
        // Without "backgroundOpacity" the colour is opaque; 190 gives an alpha of about 0.75.
        if (v.HasMember("backgroundColor")) {
            for (int i = 0; i < 3; ++i) n->bg[i] = v["backgroundColor"][i].GetDouble() / 255;
            n->bg[3] = v.HasMember("backgroundOpacity") ? v["backgroundOpacity"].GetDouble() / 255 : 1;
        }
        if (v.HasMember("children"))
            for (const auto& c : v["children"].GetArray()) n->kids.push_back(build(c));
        // Lower z is drawn first. The sort is stable, so children of equal z keep their order and
        // later ones cover earlier ones.
        std::stable_sort(n->kids.begin(), n->kids.end(),
                         [](const auto& a, const auto& b) { return a->z < b->z; });
        return n;
    }

    // Works from parent to child, since a child's rules need the final size of its parent. The
    // caller must have set the root's size.
    static void doLayout(PNode& n) {
        for (auto& c : n.kids) {
            if (c->layout) {
                const rapidjson::Value& l = *c->layout;
                double W = n.w, H = n.h;
                auto has = [&](const char* k) { return l.HasMember(k); };
                auto num = [&](const char* k) { return l[k].GetDouble(); };
                // Sizes are stored before scaling, hence the division: full width of a 720 parent
                // at scale 0.5 is stored as 1440 and drawn as 720.
                if (has("widthPercent")) c->w = num("widthPercent") * W / c->sx;
                if (has("heightPercent")) c->h = num("heightPercent") * H / c->sy;
                if (has("stretchWidth") && has("left") && has("right"))
                    c->w = (W - num("left") - num("right")) / c->sx;
                if (has("stretchHeight") && has("top") && has("bottom"))
                    c->h = (H - num("top") - num("bottom")) / c->sy;
                // The edge rules below work with the size as drawn, so gaps hold for scaled nodes
                // too.
                double bw = c->w * c->sx, bh = c->h * c->sy;
                // The first rule present decides x, and without one the position from the file
                // stays. A 700-wide board with anchor 0 and hCenter 0 in a 720 parent gets 360 + 0
                // - 350 = 10.
                if (has("left"))
                    c->x = num("left") + c->ax * bw;
                else if (has("right"))
                    c->x = W - num("right") - (1 - c->ax) * bw;
                else if (has("hCenter"))
                    c->x = W / 2 + num("hCenter") + (c->ax - 0.5) * bw;
                else if (has("xPercent"))
                    c->x = num("xPercent") * W;
                // Same scheme upward from the bottom. A panel 200 high with anchor 0 and top 0 on
                // a 1600 screen gets y = 1600 - 0 - 200 = 1400.
                if (has("bottom"))
                    c->y = num("bottom") + c->ay * bh;
                else if (has("top"))
                    c->y = H - num("top") - (1 - c->ay) * bh;
                else if (has("vCenter"))
                    c->y = H / 2 + num("vCenter") + (c->ay - 0.5) * bh;
                else if (has("yPercent"))
                    c->y = num("yPercent") * H;
            }
            // Nodes without rules are walked too, as their children may have some.
            doLayout(*c);
        }
    }

    // Affine transform node space -> screen space (y up): [a c tx; b d ty].
    struct M {
        double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
        // The right-hand transform is applied first, so parent * local takes a point from the
        // child's space through the parent's to the screen.
        M operator*(const M& o) const {
            return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                    b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
        }
    };

    // Goes backward from each screen pixel to a point in the source, which leaves no holes when
    // the picture is turned or enlarged.
    void blit(Image& out, const Image& src, int sx0, int sy0, int sw, int sh, const M& m, double w, double h,
              float alpha) {
        // Destination rectangle (0,0)-(w,h) in node space shows the source region.
        double det = m.a * m.d - m.b * m.c;
        // A determinant near zero, as with scale 0, has no inverse, and nothing would be visible
        // anyway.
        if (std::fabs(det) < 1e-9 || w <= 0 || h <= 0) return;
        double xs[4] = {0, w, 0, w}, ys[4] = {0, 0, h, h};
        double minx = 1e9, maxx = -1e9, miny = 1e9, maxy = -1e9;
        // The box around the four transformed corners limits the pixels to test.
        for (int i = 0; i < 4; ++i) {
            double X = m.a * xs[i] + m.c * ys[i] + m.tx, Y = m.b * xs[i] + m.d * ys[i] + m.ty;
            minx = std::min(minx, X), maxx = std::max(maxx, X), miny = std::min(miny, Y),
            maxy = std::max(maxy, Y);
        }
        int H = out.height();
        // Screen y turns into rows here: with H = 1280, y from 1080 to 1280 covers rows 0 to 200.
        // Both loops are clamped to the output picture.
        for (int py = std::max(0, int(H - maxy)); py < std::min(H, int(H - miny) + 1); ++py)
            for (int px = std::max(0, int(minx)); px < std::min(out.width(), int(maxx) + 1); ++px) {
                // Samples at pixel centres, so row 0 of a 1280 picture is y = 1279.5; the next
                // line applies the inverse of the matrix.
                double X = px + 0.5 - m.tx, Y = (H - py - 0.5) - m.ty;
                double u = (m.d * X - m.c * Y) / det, v = (-m.b * X + m.a * Y) / det;
                // The box is larger than a turned rectangle, so each point is tested. The far
                // edges are left out, so adjoining rectangles do not both paint a shared edge
                // pixel.
                if (u < 0 || v < 0 || u >= w || v >= h) continue;
                float s[4];
                // v grows upward and source rows grow downward: v = 0 reads the lower end of the
                // region.
                src.sample(float(sx0 + u / w * sw), float(sy0 + (1 - v / h) * sh), s);
                float a = s[3] * alpha;
                if (a <= 0) continue;
                float* p = out.at(px, py);
                float k = 1 - a;
                // The source colour already contains its own alpha, so only the extra alpha is
                // multiplied in; what was there keeps the share k.
                for (int ch = 0; ch < 3; ++ch) p[ch] = s[ch] * alpha + p[ch] * k;
                p[3] = a + p[3] * k;
            }
    }

    // Paints background, picture, text and then children, so children cover their parent whatever
    // their z. A hidden node hides its whole subtree, and opacity multiplies down the tree.
    void draw(Image& out, const PNode& n, const M& parent, float alpha) {
        if (!n.visible) return;
        alpha *= float(n.opacity / 255);
        // Positive rotation in the file turns clockwise, while this matrix turns counter-clockwise
        // for positive angles with y up, hence the minus.
        double r = -n.rot * raster::kPi / 180, cs = std::cos(r), sn = std::sin(r);
        M local{cs * n.sx, sn * n.sx, -sn * n.sy, cs * n.sy, n.x, n.y};
        // Moves the origin from the anchor to the lower-left corner. Children inherit the result,
        // so their positions count from that corner.
        M toCorner{1, 0, 0, 1, -n.ax * n.w, -n.ay * n.h};
        M m = parent * local * toCorner;
        if (n.bg[3] > 0) {
            // A single pixel stretched over the node's rectangle serves as the flat background.
            Image px(1, 1);
            px.at(0, 0)[0] = float(n.bg[0]), px.at(0, 0)[1] = float(n.bg[1]), px.at(0, 0)[2] = float(n.bg[2]),
                     px.at(0, 0)[3] = 1;
            blit(out, px, 0, 0, 1, 1, m, n.w, n.h, alpha * float(n.bg[3]));
        }
        if (!n.image.empty() && img(n.image)) {
            const Image& s = *img(n.image);
            blit(out, s, 0, 0, s.width(), s.height(), m, n.w, n.h, alpha);
        }
        if (n.type == "TextAtlas" && img(n.charMap)) {
            const Image& s = *img(n.charMap);
            // Both limits guard the divisions: a missing cell width or a picture narrower than one
            // cell still gives one column.
            int cols = std::max(1, s.width() / std::max(1, n.itemW));
            for (size_t i = 0; i < n.text.size(); ++i) {
                int cell = n.text[i] - n.start[0];
                // A character before the start character has no cell; it is skipped but keeps its
                // width, because the offset below uses i.
                if (cell < 0) continue;
                M at = m * M{1, 0, 0, 1, double(i) * n.itemW, 0};
                // Cells fill the sheet row by row: with 5 columns, cell 7 is column 2 of row 1.
                blit(out, s, (cell % cols) * n.itemW, (cell / cols) * n.itemH, n.itemW, n.itemH, at, n.itemW,
                     n.itemH, alpha);
            }
        }
        for (const auto& c : n.kids) draw(out, *c, m, alpha);
    }

    // Depth first, the node itself included; of several nodes with the same name, the first in
    // drawing order is returned.
    PNode* find(PNode& n, const std::string& name) {
        if (n.name == name) return &n;
        for (auto& c : n.kids)
            if (PNode* f = find(*c, name)) return f;
        return nullptr;
    }
};

// Sample play: a half-filled board and three pieces in the tray.
void demo(Preview& p, PNode& root) {
    PNode* board = p.find(root, "Sprite_map_title");
    PNode* start = board ? p.find(*board, "START_POS") : nullptr;
    // Layouts without a board or its START_POS simply get no sample.
    if (!start) return;
    // The Tip button tells the splice screen from the main puzzle screens.
    bool splice = p.find(root, "Tip") != nullptr;
    double pitch = board->w < 700 || p.find(root, "Scene_Main_8x8") ? 84 : 67;
    if (root.name == "Scene_Main_8x8") pitch = 84;
    // Comes last so that the splice screen has pitch 67 whatever the tests above chose; the pitch
    // then decides between 8 and 10 cells.
    if (splice) pitch = 67;
    int n = pitch == 84 ? 8 : 10;
    // Fills in by hand what build would have set, since build has already run. Appended after the
    // sort, the cells are drawn over the children already there.
    auto cell = [&](PNode& parent, double x, double y, const std::string& img, double scale) {
        auto c = std::make_unique<PNode>();
        c->type = "Sprite", c->image = img, c->x = x, c->y = y, c->ax = c->ay = 0.5, c->sx = c->sy = scale;
        c->w = p.img(img)->width(), c->h = p.img(img)->height();
        parent.kids.push_back(std::move(c));
    };
    double cs = pitch == 84 ? 1.2 : 1.0;
    if (!splice) {
        const char* rows[10] = {"..........", "..........", "....22....", "...1233...", "..11.3..6.",
                                ".5554.66..", "44.5.9.6.1", "4..55.1111", "3333.22..1", "..4442225."};
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                char ch = rows[r][c];
                std::string img =
                    "enginegame/cells/baoshi_" + std::string(ch == '.' ? "0" : std::string(1, ch)) + ".png";
                // Each table entry is one character, so 9 stands for picture 10.
                if (ch == '9') img = "enginegame/cells/baoshi_10.png";
                cell(*board, start->x + c * pitch, start->y - r * pitch, img, cs);
            }
        PNode* tray = p.find(*board, "Image_3");
        const int shapes[3][4][2] = {{{0, 0}, {0, 1}, {1, 0}, {1, 1}},
                                     {{0, 0}, {1, 0}, {2, 0}, {2, 1}},
                                     {{0, 0}, {0, 1}, {0, 2}, {1, 1}}};
        const char* colours[3] = {"4", "6", "12"};
        for (int s = 0; s < 3 && tray; ++s) {
            // Offsets in shapes are row, then column. Subtracting 0.5 centres a 2 x 2 piece on the
            // slot: at pitch 67 and size 0.4 its columns fall at -13.4 and 13.4.
            PNode* slot = p.find(*tray, "Node_" + std::to_string(s + 1));
            for (auto& off : shapes[s])
                cell(*slot, (off[1] - 0.5) * pitch * 0.4, -(off[0] - 0.5) * pitch * 0.4,
                     std::string("enginegame/cells/baoshi_") +
                         (off[0] == 1 && s == 2 ? "12" : colours[s == 2 ? 0 : s]) + ".png",
                     0.4 * cs);
        }
    } else {
        // A heart figure with its frame; a few cells already covered.
        const char* fig[10] = {"..........", ".11....11.", "1111..1111", "1111111111", "1112111111",
                               "1111111211", ".11111111.", "..111111..", "...1111...", "....11...."};
        // Positions off the grid count as empty, so the frame test may ask about neighbours beyond
        // the edge.
        auto at = [&](int r, int c) { return r >= 0 && c >= 0 && r < 10 && c < 10 && fig[r][c] != '.'; };
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                std::string img;
                if (at(r, c)) {
                    // The tests run from general to special, and the later ones replace the
                    // picture for cells shown as covered.
                    img = fig[r][c] == '2' ? "block_9" : "block_8";
                    if ((r == 3 || r == 4) && c < 4) img = "baoshi_3";
                    if (r >= 7 && c >= 4 && c <= 5) img = "baoshi_6";
                } else {
                    bool N = at(r - 1, c), E = at(r, c + 1), S = at(r + 1, c), W = at(r, c - 1);
                    // block_52 is kept where the figure touches on two or more sides. One side
                    // alone gets a straight band, and a cell touching only at a corner ends up
                    // with no picture.
                    if (N || E || S || W || at(r - 1, c + 1) || at(r + 1, c + 1) || at(r + 1, c - 1) ||
                        at(r - 1, c - 1))
                        img = "block_52";
                    // Approximate: a straight band toward the side that touches the figure.
                    if (N && !E && !S && !W)
                        img = "block_17";
                    else if (S && !N && !E && !W)
                        img = "block_15";
                    else if (E && !N && !S && !W)
                        img = "block_14";
                    else if (W && !N && !S && !E)
                        img = "block_16";
                    else if (!N && !E && !S && !W)
                        img = "";
                }
                if (!img.empty())
                    cell(*board, start->x + c * pitch, start->y - r * pitch,
                         "enginegame/cells/" + img + ".png", 1.0);
            }
        // Four pieces of three cells each; the middle cell is raised by 27, about one cell of 67
        // at size 0.4.
        PNode* tray = p.find(root, "Image_3");
        if (tray)
            for (int i = 0; i < 4; ++i)
                for (int k = 0; k < 3; ++k)
                    cell(*tray, tray->w / 2 - 0.3 * tray->w * 0.9 + i * tray->w * 0.9 / 5 + (k - 1) * 27,
                         tray->h / 2 - 60 + (k == 1 ? 27 : 0),
                         "enginegame/cells/baoshi_" + std::to_string(i + 1) + ".png", 0.4);
    }
}

}  // namespace

// Returns 2 for too few arguments, 1 if the layout cannot be read or the picture cannot be
// written, and 0 otherwise.
int preview(int argc, char** argv, const std::string& assets) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: layouts --preview NAME.csb OUT.png [W H] [--demo]\n");
        return 2;
    }
    int W = 720, H = 1280;
    bool withDemo = false;
    // Collects what is left once --demo is taken out, so the flag may stand before or after the
    // size.
    std::vector<std::string> rest;
    for (int i = 4; i < argc; ++i) {
        if (std::string(argv[i]) == "--demo")
            withDemo = true;
        else
            rest.push_back(argv[i]);
    }
    // A single number is ignored and the design size stays.
    if (rest.size() >= 2) W = std::atoi(rest[0].c_str()), H = std::atoi(rest[1].c_str());
    Preview p{assets, {}, {}};
    std::ifstream f(assets + "/res/" + argv[2]);
    std::string text((std::istreambuf_iterator<char>(f)), {});
    // Has to stay alive until drawing ends, because the nodes point into it.
    rapidjson::Document d;
    d.Parse(text.c_str());
    if (d.HasParseError() || !d.HasMember("root")) {
        std::fprintf(stderr, "preview: cannot read %s\n", argv[2]);
        return 1;
    }
    auto root = p.build(d["root"]);
    // The root takes the requested screen size in place of its own, which is what makes the edge
    // rules react to other shapes.
    root->w = W, root->h = H;
    Preview::doLayout(*root);
    if (withDemo) demo(p, *root);
    Image out(W, H);
    out.fill([](float, float) { return -1.f; }, raster::rgb(0x101010));
    // Popups are centred on the screen by the game.
    Preview::M base;
    if (std::string(argv[2]).find("Layer_") == 0 || std::string(argv[2]).find("Scene_Pause") == 0) {
        // Only the three files named below keep this shift, as their panels have no layout rules.
        // On a 900-wide screen it is 90, which moves x = 360 to the middle, 450.
        base.tx = (W - 720) / 2.0, base.ty = (H - 1280) / 2.0;
        if (std::string(argv[2]) != "Layer_rate.csb" && std::string(argv[2]) != "Layer_Updatedversion.csb" &&
            std::string(argv[2]) != "Layer_Block_Pass.csb")
            base.tx = base.ty = 0;
    }
    p.draw(out, *root, base, 1.f);
    return raster::writePng(argv[3], out) ? 0 : 1;
}

}  // namespace lay
