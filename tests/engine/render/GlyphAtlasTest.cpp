// The glyph atlas and the labels laid out from it: packing, reuse, starting again when full,
// sizes and pictures as SDL2_ttf gives them for a whole line, and batching.

#include <SDL2/SDL_ttf.h>

#include <cstring>
#include <string>

#include "RenderFixture.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"

namespace {

using namespace engine;
using rendertest::Pixel;

// Absolute path built from a compile-time macro. The labels and the direct SDL2_ttf rendering
// below both open this one file, so their pictures can be compared pixel by pixel.
const std::string kFont = std::string(POLYBLOCK_ASSETS_DIR) + "/fonts/DejaVuSans-Bold.ttf";

// Builds a fully opaque block with four bytes per pixel. The packing tests look only at sizes and
// positions, so the picture itself needs no shape. The cast comes first so that the product is
// computed in size_t.
GlyphInk inkOf(int w, int h) {
    GlyphInk ink;
    ink.image.width = w;
    ink.image.height = h;
    ink.image.pixels.assign(static_cast<size_t>(w) * h * 4, 255);
    return ink;
}

// Keys 0 to 3 must land on page 0 and 4 to 7 on page 1. Two glyphs take 44 of the 64 pixels in
// either direction, and a third would end at 66, so a page is full after four and the ninth insert
// finds no room on either page.
TEST(GlyphAtlasPacking, GlyphsFillShelvesThenPagesThenTheAtlasStartsAgain) {
    // 64 x 64 pages take two shelves of two 20 x 20 glyphs (22 x 22 with their margin)
    GlyphAtlas atlas(64, 2);
    std::vector<const AtlasGlyph*> placed;
    for (uint64_t key = 0; key < 8; ++key) {
        const AtlasGlyph* g = atlas.insert(key, inkOf(20, 20), 21);
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->page, static_cast<int>(key / 4)) << key;
        // The stored size includes the margin: 20 pixels of ink plus one on each side.
        EXPECT_EQ(g->width, 22);
        EXPECT_LE(g->x + g->width, 64);
        EXPECT_LE(g->y + g->height, 64);
        placed.push_back(g);
    }
    for (size_t i = 0; i < placed.size(); ++i)
        for (size_t j = i + 1; j < placed.size(); ++j) {
            const AtlasGlyph &a = *placed[i], &b = *placed[j];
            // Two glyphs are apart if they lie on different pages or if one ends at or before the
            // other's start along x or y. Touching edges pass, because the margins already count
            // as part of each rectangle.
            const bool apart = a.page != b.page || a.x + a.width <= b.x || b.x + b.width <= a.x ||
                               a.y + a.height <= b.y || b.y + b.height <= a.y;
            EXPECT_TRUE(apart) << i << " overlaps " << j;
        }
    EXPECT_EQ(atlas.pageCount(), 2);
    // Compares addresses, so an entry has to stay where it is while later glyphs are inserted.
    EXPECT_EQ(atlas.find(3), placed[3]) << "a glyph is found again, not packed twice";

    // every page full: the atlas starts again with the new glyph alone
    const AtlasGlyph* next = atlas.insert(100, inkOf(20, 20), 21);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(atlas.generation(), 1u);
    EXPECT_EQ(atlas.find(3), nullptr);
    EXPECT_EQ(atlas.glyphCount(), 1);
    EXPECT_EQ(atlas.pageCount(), 1);
    EXPECT_EQ(next->page, 0);
    EXPECT_EQ(atlas.find(100), next);

    EXPECT_EQ(atlas.insert(9, inkOf(80, 10), 80), nullptr) << "larger than a page";
    // A glyph without ink still gets an entry, because its advance is needed to place what
    // follows. Page -1 keeps it distinct from the null result, which means the glyph cannot fit.
    const AtlasGlyph* space = atlas.insert(32, GlyphInk{}, 9);
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->page, -1) << "no ink, nothing to draw";
    EXPECT_EQ(space->advance, 9);
}

// With margins the three glyphs are 12 wide, 36 together, so all would fit side by side on a 64
// pixel shelf. Height alone sends the third to a new one, and there is room for it: 32 + 8 is
// below 64.
TEST(GlyphAtlasPacking, ShortGlyphsShareAShelfOfTheirHeight) {
    GlyphAtlas atlas(64, 1);
    const AtlasGlyph* tall = atlas.insert(1, inkOf(10, 30), 11);
    const AtlasGlyph* near = atlas.insert(2, inkOf(10, 26), 11);
    const AtlasGlyph* flat = atlas.insert(3, inkOf(10, 6), 11);
    ASSERT_TRUE(tall && near && flat);
    EXPECT_EQ(near->y, tall->y) << "close in height: the same shelf";
    EXPECT_GE(flat->y, tall->y + tall->height) << "far shorter: a shelf of its own";
}

TEST(TextLayoutDecode, Utf8ToCharactersWithAReplacementForEachBadByte) {
    // A sequence cut short yields one replacement per byte, so E2 82 before "a" gives two and the
    // "a" survives. The literals are split there because a hex escape would otherwise swallow the
    // "a" as another digit.
    const struct {
        const char* bytes;
        std::vector<char32_t> chars;
    } cases[] = {
        {"a", {U'a'}},
        {"\xC3\xA9", {0xE9}},
        {"\xE2\x82\xAC", {0x20AC}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC3", {0xFFFD}},
        {"\xFF"
         "a",
         {0xFFFD, U'a'}},
        {"\xE2\x82"
         "a",
         {0xFFFD, 0xFFFD, U'a'}},
        {"", {}},
    };
    // Shared by all cases on purpose of the check: decode must replace earlier contents, or the
    // final empty string would still show the three characters of the case before it.
    std::vector<char32_t> out;
    for (const auto& c : cases) {
        TextLayout::decode(c.bytes, out);
        EXPECT_EQ(out, c.chars) << c.bytes;
    }
}

// A line as SDL2_ttf renders it whole: the picture labels used to be.
Image wholeLine(const std::string& text, int size) {
    // Returned empty when the font cannot be opened or the text cannot be rendered; callers assert
    // on that before using the size.
    Image out;
    TTF_Font* font = TTF_OpenFont(kFont.c_str(), size);
    if (!font) return out;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_CloseFont(font);
    if (!s) return out;
    // On a little-endian machine this format lays bytes out as R, G, B, A, the order the image's
    // pixels use.
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(s);
    out.width = c->w;
    out.height = c->h;
    out.pixels.resize(static_cast<size_t>(c->w) * c->h * 4);
    // Rows are copied one at a time because a surface's pitch may be larger than its width times
    // four.
    for (int y = 0; y < c->h; ++y)
        std::memcpy(&out.pixels[static_cast<size_t>(y) * c->w * 4],
                    static_cast<const uint8_t*>(c->pixels) + static_cast<size_t>(y) * c->pitch,
                    static_cast<size_t>(c->w) * 4);
    SDL_FreeSurface(c);
    return out;
}

struct TextCase {
    const char* text;
    int size;
};
// Pairs such as AV and Wa move closer under kerning, accented, Greek and Cyrillic letters take two
// UTF-8 bytes, and the euro sign, dash and star take three. Both comparison tests run through the
// whole table.
const TextCase kTexts[] = {
    {"Hi", 20},
    {"Highscore 500 achieved", 30},
    {"Achievement unlocked", 30},
    {"AVATAR Wave, Type; \"quoted\"", 34},
    {"Café crème brûlée", 24},
    {"Größe ÄÖÜ ß", 40},
    {"Ωμέγα Привет", 28},
    {"0123456789 +-%", 16},
    {"fi fl ffi jj", 22},
    {"€ 5 – 10 ★", 26},
};

class LabelPictureTest : public rendertest::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        Label::setDefaultFontFile(kFont);
    }
    // The default font is static state that outlives the fixture, so it is put back for tests that
    // run later in the same process.
    void TearDown() override {
        Label::setDefaultFontFile("fonts/DejaVuSans-Bold.ttf");
        RenderTest::TearDown();
    }
};

TEST_F(LabelPictureTest, SizesMatchAWholeLineAndGlyphsAreReused) {
    // wholeLine opens the font directly through SDL2_ttf, which fails unless the library has been
    // initialised.
    TTF_Init();
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE(c.text);
        const Image line = wholeLine(c.text, c.size);
        ASSERT_FALSE(line.empty());
        Label* label = Label::createWithTTF(c.text, kFont, static_cast<float>(c.size));
        ASSERT_NE(label, nullptr);
        EXPECT_NEAR(label->getContentSize().width, line.width, 1.0);
        EXPECT_EQ(label->getContentSize().height, line.height);
        // The atlas is shared and keeps glyphs from earlier texts, so the count is compared with
        // this snapshot and not with a fixed number.
        const int glyphs = GlyphAtlas::shared().glyphCount();
        Label* twin = Label::createWithTTF(c.text, kFont, static_cast<float>(c.size));
        ASSERT_NE(twin, nullptr);
        EXPECT_EQ(GlyphAtlas::shared().glyphCount(), glyphs) << "the same glyphs again";
        EXPECT_EQ(twin->glyphQuads().size(), label->glyphQuads().size());
    }
}

TEST_F(LabelPictureTest, LabelsLookLikeTheirWholeLineAndDrawInOneCall) {
    TTF_Init();
    // each text beside a picture of its whole line, both white on black
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE(c.text);
        scene_->removeAllChildren();
        Image line = wholeLine(c.text, c.size);
        ASSERT_FALSE(line.empty());
        // Read before the image is moved into the texture below. Columns past the frame would read
        // as zero for both pictures and pull the average difference down, hence the limit.
        const int w = std::min(line.width, kWidth), h = line.height;  // as much as the frame shows
        Label* label = Label::createWithTTF(c.text, kFont, static_cast<float>(c.size));
        label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        // The label starts at row 50 and the picture at row 0 of a frame 100 high, so a line may
        // be at most 50 high before the two overlap or the label is cut off.
        label->setPosition(0, 50);
        scene_->addChild(label);
        Sprite* picture = Sprite::createWithTexture(Texture2D::createWithImage(std::move(line)));
        picture->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        picture->setPosition(0, 0);
        scene_->addChild(picture);
        drawFrame();
        long total = 0;
        int worst = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // One channel is enough, since white on black has equal red, green and blue.
                const int d = std::abs(at(x, 50 + y).r - at(x, y).r);
                total += d;
                worst = std::max(worst, d);
            }
        EXPECT_LE(worst, 2) << "the same pixels, up to rounding";
        // The mean catches many small differences that the limit of 2 lets through: over 200 x 40
        // pixels the differences may add up to 400 at most.
        EXPECT_LE(static_cast<double>(total) / (w * h), 0.05);
    }

    // labels of several sizes and colours, outlined or not: one draw call
    scene_->removeAllChildren();
    const float sizes[] = {14, 20, 26, 32};
    for (int i = 0; i < 4; ++i) {
        Label* l = Label::createWithTTF("Score " + std::to_string(i * 1234), kFont, sizes[i]);
        l->setPosition(100, 12.f + 24.f * i);
        l->setTextColor(Color4B(static_cast<uint8_t>(60 * i), 200, 255, 255));
        if (i == 2) l->enableOutline(Color4B(0, 0, 0, 255), 2);
        scene_->addChild(l);
    }
    drawFrame();
    // static_cast does not check the type, so the director's renderer must really be a GLRenderer
    // here.
    auto& gl = static_cast<GLRenderer&>(Director::getInstance()->getRenderer());
    EXPECT_EQ(gl.drawCallsLastFrame(), 1);
    EXPECT_EQ(gl.textureBindsLastFrame(), 1);
}

TEST_F(LabelPictureTest, OutlineLiesUnderTheGlyphsInItsColour) {
    Label* l = Label::createWithTTF("O", kFont, 60);
    l->setTextColor(Color4B(255, 255, 255, 255));
    l->enableOutline(Color4B(255, 0, 0, 255), 3);
    l->setPosition(100, 50);
    scene_->addChild(l);
    drawFrame();
    // across the ring of the O: red edge, white glyph, red edge inside, black hole
    int redRun = 0, white = 0;
    // Scans from the left towards the label's centre at x = 100, so it crosses one side of the
    // ring. Blended pixels between the two colours count as neither, and redRun adds up the outer
    // and inner edges.
    for (int x = 60; x < 100; ++x) {
        const Pixel p = at(static_cast<float>(x), 50);
        if (p.r > 200 && p.g < 60) ++redRun;
        if (p.r > 200 && p.g > 200) ++white;
    }
    EXPECT_GE(redRun, 3);
    EXPECT_GE(white, 4);
    // An outline of 3 adds about 6 to the width, 3 on each side; asking for more than 5 leaves
    // room for rounding.
    EXPECT_GT(l->getContentSize().width, Label::createWithTTF("O", kFont, 60)->getContentSize().width + 5);
}

TEST_F(LabelPictureTest, AFullAtlasStartsAgainAndOlderLabelsStillDraw) {
    Label* early = Label::createWithTTF("W", kFont, 60);
    early->setPosition(40, 50);
    scene_->addChild(early);
    // Counts bright pixels in an 80 x 80 window around the early label. It reads the last frame
    // drawn, so drawFrame has to come before each call.
    auto ink = [this] {
        int n = 0;
        for (int x = 0; x < 80; ++x)
            for (int y = 10; y < 90; ++y) n += at(static_cast<float>(x), static_cast<float>(y)).r > 128;
        return n;
    };
    drawFrame();
    const int before = ink();
    const unsigned generation = GlyphAtlas::shared().generation();
    // huge glyphs of many characters: more than every page holds
    std::string many;
    // Appends the 94 printable ASCII characters other than the space.
    for (char c = '!'; c <= '~'; ++c) many += c;
    Label* flood = Label::createWithTTF(many, kFont, 300);
    ASSERT_NE(flood, nullptr);
    // Greater than, not one more, because a single flood may restart the atlas several times.
    EXPECT_GT(GlyphAtlas::shared().generation(), generation);
    // Hidden so that its huge glyphs add nothing to the pixels counted around the early label.
    flood->setVisible(false);
    scene_->addChild(flood);
    drawFrame();
    EXPECT_EQ(ink(), before) << "the older label laid out again from the fresh atlas";
    // Without this, two blank frames would also compare equal.
    EXPECT_GT(before, 300);
    // The shared atlas outlives the fixture, so the huge glyphs are dropped before another test
    // uses it.
    GlyphAtlas::shared().clear();
}

}  // namespace
