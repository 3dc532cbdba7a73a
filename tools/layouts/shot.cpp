// Engine screenshots of layouts, headless: the real loader and renderer draw each layout at
// a visible size; the play screens get a sample position (cells through their own layouts,
// pieces, the praise skeleton, the board particles) and the revive dialog its countdown.
//   layouts --shot OUT_DIR [W H] NAME.csb[:praise]...
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../common/frames.h"
#include "engine/engine.h"
#include "engine/render/GLViewHeadless.h"
#include "engine/render/LayerColor.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/Sprite.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutTimeline.h"

using namespace engine;

namespace lay {

// Depth-first search that tests n itself before its children, so with duplicate names the first in
// tree order wins. Returns nullptr when nothing matches; most callers here use the result
// directly, so the layouts they are given must contain the names they ask for.
Node* find(Node* n, const std::string& name) {
    if (n->getName() == name) return n;
    for (Node* c : n->getChildren())
        if (Node* f = find(c, name)) return f;
    return nullptr;
}

// A node's position is expressed in its parent's space, so the conversion goes through the parent.
// The node must therefore have one, which rules out a detached root.
Vec2 world(Node* n) {
    return n->getParent()->convertToWorldSpace(n->getPosition());
}

// One cell layout holds the different looks as stretches of its timeline, five frames apart: look
// 3 is frame 15. The timeline has to be running on the node before it is moved to the frame, and
// it is paused there so the look stays put.
Node* cell(const std::string& file, int look) {
    Node* c = LayoutLoader::createNode(file);
    LayoutTimeline* t = LayoutLoader::createTimeline(file);
    c->runAction(t);
    t->gotoFrameAndPause(5 * look);
    return c;
}

// Fills the main board with a sample position, pieces in the tray, praise mid-air, particles.
void mainDemo(Scene* scene, Node* root, const char* praise) {
    Node* start = find(root, "START_POS");
    // The board variant is recognised by a node name inside the layout, not by the file name. It
    // selects the pitch, the cell count and the cell scale together.
    bool small = find(root, "Scene_Main_8x8") != nullptr;
    float pitch = small ? 84 : 67;
    int n = small ? 8 : 10;
    Vec2 s = world(start);
    // One character per cell, top row first: a dot is look 0 and a digit is its own look, except
    // 9, which stands for look 10. The 8 x 8 board reads only the first eight rows and columns.
    const char* rows[10] = {"..........", "..........", "....22....", "...1233...", "..11.3..6.",
                            ".5554.66..", "44.5.9.6.1", "4..55.1111", "3333722..1", "..4442225."};
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            char ch = rows[r][c];
            int look = ch == '.' ? 0 : ch - '0';
            if (ch == '9') look = 10;
            Node* k = cell("Node_Pic_BaoShi.csb", look);
            // START_POS is the centre of the top left cell position, so y falls as the row grows.
            // The cast drops fractions to keep cells on whole coordinates: row 2, column 4 at
            // pitch 67 is 268 right and 134 down.
            k->setPosition(Vec2(int(s.x + c * pitch), int(s.y - r * pitch)));
            if (small) k->setScale(1.2f);
            scene->addChild(k);
        }
    const int shapes[3][4][2] = {
        {{0, 0}, {0, 1}, {1, 0}, {1, 1}}, {{0, 0}, {1, 0}, {2, 0}, {2, 1}}, {{0, 0}, {0, 1}, {0, 2}, {1, 1}}};
    const int colour[3] = {4, 6, 2};
    for (int t = 0; t < 3; ++t) {
        Node* slot = find(root, "Node_" + std::to_string(t + 1));
        Node* piece = Node::create();
        for (int i = 0; i < 4; ++i) {
            // The last cell of the third piece gets look 2 + 7 = 9 and the whole second piece look
            // 20, so the tray shows more than the plain colours.
            int look = (t == 2 && i == 3) ? colour[t] + 7 : (t == 1 ? 20 : colour[t]);
            Node* k = cell("Node_Pic_BaoShi.csb", look);
            // Shape entries are row, then column. Subtracting a half centres a 2 x 2 block on the
            // piece's origin: at pitch 67 its cells lie 33.5 to each side. Larger shapes extend
            // further right or down.
            k->setPosition(Vec2((shapes[t][i][1] - 0.5f) * pitch, (0.5f - shapes[t][i][0]) * pitch));
            piece->addChild(k);
        }
        piece->setScale(0.4f);
        piece->setPosition(world(slot));
        // Drawn above the board cells, which use the default order, and the particles at 1.
        scene->addChild(piece, 1008);
    }
    // The game's placements: board rectangle (corner, size) and emitter offsets from the root.
    Node* board = find(root, "Sprite_map_title");
    Vec2 b = world(board);
    Size bs = board->getContentSize();
    if (ParticleSystem* p = ParticleSystem::create("enginegame/slowdown.plist")) {
        p->setPosition(Vec2(0, b.y + bs.height / 2 + 20));
        scene->addChild(p, 1);
    }
    if (ParticleSystem* p = ParticleSystem::create("enginegame/liuguang.plist")) {
        p->setPosition(Vec2(b.x - bs.width / 2 + 20, b.y - bs.height / 2 + 10));
        // The four moves add up to zero, so each round of 6 seconds ends where it began and the
        // repetition does not drift.
        p->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(1.5f, Vec2(bs.width - 40, 0)), MoveBy::create(1.5f, Vec2(0, bs.height - 40)),
            MoveBy::create(1.5f, Vec2(40 - bs.width, 0)), MoveBy::create(1.5f, Vec2(0, 40 - bs.height)),
            nullptr)));
        scene->addChild(p, 1);
    }
    if (praise) {
        SkeletonAnimation* sk =
            SkeletonAnimation::createWithJsonFile("spine/good/good_e.json", "spine/good/good_e.atlas", 1.f);
        if (sk) {
            sk->setPosition(Vec2(b.x + bs.width / 2, b.y + 2 * bs.height / 3));
            sk->setAnimation(0, praise, false);
            scene->addChild(sk, 1100);
        }
    }
}

void reviveDemo(Node* root) {
    Node* anchor = find(root, "Node_1");
    if (SkeletonAnimation* sk = SkeletonAnimation::createWithJsonFile("spine/daojishi/daojishi.json",
                                                                      "spine/daojishi/daojishi.atlas", 1.f)) {
        sk->setAnimation(0, "animation", false);
        // Order 1 puts the skeleton in front of the ring, which is added below at order 0.
        anchor->addChild(sk, 1);
    }
    ProgressTimer* ring = ProgressTimer::create(Sprite::create("enginegame/circle_1.png"));
    ring->setReverseDirection(true);
    ring->setPercentage(62);
    anchor->addChild(ring, 0, 100);
}

// A heart figure with its frame, one piece laid, the rest in the tray.
void spliceDemo(Scene* scene, Node* root) {
    const char* fig[10] = {"..........", ".11....11.", "1111..1111", "1111111111", "1112111111",
                           "1111111211", ".11111111.", "..111111..", "...1111...", "....11...."};
    // Anything outside the grid counts as empty, which lets the neighbour lookups below run over
    // the border without checks of their own.
    auto at = [&](int r, int c) { return r >= 0 && c >= 0 && r < 10 && c < 10 && fig[r][c] != '.'; };
    Vec2 s = world(find(root, "START_POS"));
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 10; ++c) {
            int look = 0;
            if (at(r, c)) {
                look = fig[r][c] == '2' ? 9 : 8;
                // These six cells on the left of rows 3 and 4 play the piece already laid, so
                // their look replaces the open figure look.
                if ((r == 3 || r == 4) && c < 3) look = 3;
            } else {
                // Cells around the figure pick their frame picture from their eight neighbours:
                // the four sides clockwise from the top, then the corners clockwise from the upper
                // right. The order has to match the parameters of codeFor().
                int code =
                    frames::codeFor(at(r - 1, c), at(r, c + 1), at(r + 1, c), at(r, c - 1), at(r - 1, c + 1),
                                    at(r + 1, c + 1), at(r + 1, c - 1), at(r - 1, c - 1));
                // Code 0 means no frame here and keeps the empty look; other codes are shifted by
                // 7 to reach their looks in the cell layout.
                look = code ? code + 7 : 0;
            }
            Node* k = cell("Node_Pic_Block.csb", look);
            k->setPosition(Vec2(int(s.x + c * 67), int(s.y - r * 67)));
            scene->addChild(k);
        }
    Node* tray = find(root, "Image_3");
    Vec2 C = world(tray);
    float W = tray->getContentSize().width * 0.9f, H = tray->getContentSize().height * 0.8f * 0.25f;
    const int shapes[5][4][2] = {{{0, 0}, {0, 1}, {1, 0}, {1, 1}},
                                 {{0, 0}, {1, 0}, {2, 0}, {2, 1}},
                                 {{0, 0}, {0, 1}, {0, 2}, {1, 1}},
                                 {{0, 0}, {1, 0}, {1, 1}, {2, 1}},
                                 {{0, 0}, {0, 1}, {0, 2}, {0, 3}}};
    for (int i = 0; i < 5; ++i) {
        // Four pieces form the lower row at -0.3, -0.1, 0.1 and 0.3 of W from the tray's centre;
        // the fifth sits alone above the middle. H comes to a fifth of the tray's height.
        Vec2 p = i < 4 ? Vec2(C.x - 0.3f * W + i * W / 5, C.y - H) : Vec2(C.x, C.y + H);
        Node* piece = Node::create();
        for (auto& o : shapes[i]) {
            // The third piece takes look 6 because look 3 already marks the laid cells in the
            // figure.
            Node* k = cell("Node_Pic_Block.csb", i + 1 == 3 ? 6 : i + 1);
            k->setPosition(Vec2((o[1] - 0.5f) * 67, (0.5f - o[0]) * 67));
            piece->addChild(k);
        }
        piece->setScale(0.4f);
        piece->setPosition(p);
        scene->addChild(piece, 1008);
    }
}

namespace {

// How the game shows each layout: laid out to the visible size, or centred as a popup over a
// dimmed play screen.
enum class Show { Screen, OverPlay, PopupOverPlay };

// rfind with start 0 is a prefix test, so language variants such as Scene_Win_CN.csb fall in the
// same group as the base layout. Names that match nothing are shown as plain screens.
Show showOf(const std::string& name) {
    if (name == "Layer_rate.csb" || name == "Layer_Updatedversion.csb" || name == "Layer_Block_Pass.csb" ||
        name.rfind("Scene_Pause", 0) == 0)
        return Show::PopupOverPlay;
    if (name.rfind("Scene_Win", 0) == 0 || name == "Layer_Continue_Revive.csb" || name == "Layer_Teach1.csb")
        return Show::OverPlay;
    return Show::Screen;
}

// Returns nullptr, with nothing added to the scene, when the layout cannot be loaded. The root is
// laid out before the demo runs because the demos read world positions from it. The praise is used
// only by the main board.
Node* playScreen(Scene* scene, const std::string& layout, const char* praise) {
    Node* root = LayoutLoader::createNode(layout);
    if (!root) return nullptr;
    LayoutLoader::layoutToSize(root, Director::getInstance()->getVisibleSize());
    scene->addChild(root);
    if (layout == "Scene_Main_Block.csb")
        spliceDemo(scene, root);
    else
        mainDemo(scene, root, praise);
    return root;
}

}  // namespace

int shot(int argc, char** argv) {
    // argv: layouts --shot OUT_DIR [W H] NAMES...
    if (argc < 4) return 2;
    // Exit codes: 2 for too few arguments, 1 when the view cannot be installed or a layout failed,
    // 0 when each one was written.
    std::string out = argv[2];
    int i = 3, W = 720, H = 1280;
    // The size is optional and is recognised by argv[3] being a positive number; a layout name
    // gives 0 and is kept as the first name. At least one name must follow the two numbers.
    if (argc > 5 && std::atoi(argv[3]) > 0) W = std::atoi(argv[3]), H = std::atoi(argv[4]), i = 5;
    GLViewHeadless* view = GLViewHeadless::install(W, H);
    if (!view) return 1;
    // 720 x 1280 has a ratio of 0.5625 and keeps the design width; a 768 x 1024 view has 0.75 and
    // keeps the design height instead.
    view->setDesignResolutionSize(
        720, 1280, double(W) / H > 0.6 ? ResolutionPolicy::FIXED_HEIGHT : ResolutionPolicy::FIXED_WIDTH);
    FileUtils::getInstance()->setDefaultResourceRootPath(std::string(POLYBLOCK_ASSETS_DIR) + "/");
    FileUtils::getInstance()->addSearchPath("res");
    Director* d = Director::getInstance();
    const Size visible = d->getVisibleSize();
    int failures = 0;
    for (; i < argc; ++i) {
        std::string name = argv[i], praise;
        size_t colon = name.find(':');
        if (colon != std::string::npos) praise = name.substr(colon + 1), name = name.substr(0, colon);
        Scene* scene = Scene::create();
        // Frames to draw before the picture is taken. Animated layouts raise it so that they are
        // caught in motion: 24 frames are 0.4 seconds, 80 are about 1.3.
        int frames = 3;
        Show show = showOf(name);
        if (name.rfind("Scene_Main", 0) == 0) {
            if (!playScreen(scene, name, praise.empty() ? nullptr : praise.c_str())) ++failures;
            frames = 24;
        } else {
            if (show != Show::Screen)
                playScreen(scene, name == "Layer_Block_Pass.csb" ? "Scene_Main_Block.csb" : "Scene_Main.csb",
                           nullptr);
            Node* root = LayoutLoader::createNode(name);
            // A layout that fails to load is counted and skipped, so the remaining names are still
            // drawn.
            if (!root) {
                std::printf("cannot load %s\n", name.c_str());
                ++failures;
                continue;
            }
            if (show == Show::PopupOverPlay) {
                // The dimming layer at 2000 and the popup at 2001 have to stay above the tray
                // pieces at 1008 and the praise at 1100.
                scene->addChild(LayerColor::create(Color4B(0, 0, 0, 200), visible.width, visible.height),
                                2000);
                if (name.rfind("Scene_Pause", 0) == 0) {
                    LayoutLoader::layoutToSize(root, visible);
                } else {
                    root->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
                    root->setPosition(Vec2(visible.width / 2, visible.height / 2));
                }
                scene->addChild(root, 2001);
            } else if (name.rfind("Node_", 0) == 0 && name != "Node_Background_Main.csb") {
                // Small nodes (score popup, tap hint, cells) shown in the middle of the screen.
                root->setPosition(Vec2(visible.width / 2, visible.height / 2));
                scene->addChild(LayerColor::create(Color4B(20, 24, 64, 255), visible.width, visible.height));
                scene->addChild(root);
                if (LayoutTimeline* t = LayoutLoader::createTimeline(name))
                    root->runAction(t), t->gotoFrameAndPlay(0, true);
                frames = 10;
            } else {
                LayoutLoader::layoutToSize(root, visible);
                scene->addChild(root, 10000);
            }
            if (name == "Layer_Continue_Revive.csb") reviveDemo(root), frames = 80;
            if (name.rfind("Scene_Win", 0) == 0) {
                LayoutTimeline* t = LayoutLoader::createTimeline(name);
                // The animated nodes of the result layouts lie below "bg", so the timeline runs
                // there.
                if (Node* bg = find(root, "bg")) bg->runAction(t), t->gotoFrameAndPlay(0, true);
                frames = 40;
            }
        }
        if (d->getRunningScene())
            d->replaceScene(scene);
        else
            d->runWithScene(scene);
        // A fixed step makes the point reached in an animation depend on the frame count, not on
        // how fast the machine draws.
        for (int f = 0; f < frames; ++f) d->drawFrame(1.0f / 60);
        // The name is cut at its first dot and the praise appended, so one layout can be shot with
        // several praises without overwriting: Scene_Main.csb:good becomes Scene_Main_good.png.
        std::string png =
            out + "/" + name.substr(0, name.find('.')) + (praise.empty() ? "" : "_" + praise) + ".png";
        bool ok = view->saveScreenshot(png);
        failures += !ok;
        std::printf("%s -> %s %s\n", name.c_str(), png.c_str(), ok ? "ok" : "FAILED");
    }
    return failures ? 1 : 0;
}

}  // namespace lay
