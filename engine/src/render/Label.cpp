/*
 * Lays out a text as glyph quads and draws them from the shared glyph atlas. Setters that affect
 * shape store their value in style_ and run relayout(), after openFaces() where the font, size or
 * outline changed; colours wait in style_ until draw() reads them. The quads refer to places on
 * atlas pages, so draw() first compares generations and rebuilds the layout if the atlas has been
 * cleared since.
 */
#include "engine/render/Label.h"

#include <algorithm>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Texture2D.h"
#include "render/QuadMath.h"

namespace engine {

using namespace render_detail;

namespace {
std::string& defaultFont() {
    static std::string font = "fonts/DejaVuSans-Bold.ttf";  // shipped under assets/
    return font;
}
}  // namespace

// Labels already made keep their faces; the new default counts from the next create(),
// createWithSystemFont() or fallback in openFaces().
void Label::setDefaultFontFile(const std::string& fontFile) {
    defaultFont() = fontFile;
}
const std::string& Label::getDefaultFontFile() {
    return defaultFont();
}

bool Label::initWith(const std::string& text, const std::string& fontFile, float fontSize,
                     const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    text_ = text;
    fontFile_ = fontFile;
    style_.fontSize = fontSize > 0 ? fontSize : 1;
    style_.boxWidth = static_cast<int>(dimensions.width);
    style_.boxHeight = static_cast<int>(dimensions.height);
    style_.hAlign = h;
    style_.vAlign = v;
    // The style must be filled in by now, because openFaces() takes the size and outline from it.
    if (!openFaces()) return false;
    relayout();
    return true;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* l = new Label();
    if (!l->initWith(text, fontFile, fontSize, dimensions, hAlign, vAlign)) {
        // The label is not in the autorelease pool yet, so it is deleted directly.
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& /*font*/, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return createWithTTF(text, defaultFont(), fontSize, dimensions, hAlign, vAlign);
}

Label* Label::create() {
    return createWithTTF("", defaultFont(), 24);
}

// Turns fontFile_ and style_ into faces. A missing file falls back to the default font. On failure
// fill_ and outline_ keep their earlier faces, which is why callers run relayout() only after
// success.
bool Label::openFaces() {
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(fontFile_);
    if (path.empty()) {
        path = files->fullPathForFilename(defaultFont());
        if (path.empty()) {
            log("Label: font %s not found, nor the default %s", fontFile_.c_str(), defaultFont().c_str());
            return false;
        }
    }
    // Rounds to whole pixels: 23.5 gives 24, while 0.3 would give 0 and is raised to 1.
    const int size = std::max(1, static_cast<int>(style_.fontSize + 0.5f));
    FontFace* fill = FontFace::get(path, size, 0);
    if (!fill) return false;
    fill_ = fill;
    // Stays null without an outline, hence relayout() hands it on as a pointer but fill_ as a
    // reference.
    outline_ = style_.outlineSize > 0 ? FontFace::get(path, size, style_.outlineSize) : nullptr;
    return true;
}

void Label::relayout() {
    // Without a face there is nothing to measure with, so the content size is left alone.
    if (!fill_) return;
    layout_.build(text_, style_, *fill_, outline_, GlyphAtlas::shared());
    setContentSize(layout_.size());
}

void Label::setString(const std::string& text) {
    // An unchanged text skips the layout, so setting the same string every frame costs little.
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setTTFFont(const std::string& fontFile) {
    fontFile_ = fontFile;
    if (openFaces()) relayout();
}

void Label::setFontSize(float size) {
    style_.fontSize = size > 0 ? size : 1;
    if (openFaces()) relayout();
}

void Label::setDimensions(float width, float height) {
    style_.boxWidth = static_cast<int>(width);
    style_.boxHeight = static_cast<int>(height);
    relayout();
}

void Label::setAlignment(TextHAlignment h) {
    setAlignment(h, style_.vAlign);
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    style_.hAlign = h;
    style_.vAlign = v;
    relayout();
}

// No relayout is needed: the colour enters the vertices in draw(), not the layout.
void Label::setTextColor(const Color4B& c) {
    style_.color[0] = c.r, style_.color[1] = c.g, style_.color[2] = c.b, style_.color[3] = c.a;
}

Color4B Label::getTextColor() const {
    return Color4B(style_.color[0], style_.color[1], style_.color[2], style_.color[3]);
}

void Label::enableOutline(const Color4B& c, int size) {
    style_.outlineSize = size > 0 ? size : 0;
    style_.outlineColor[0] = c.r, style_.outlineColor[1] = c.g, style_.outlineColor[2] = c.b;
    style_.outlineColor[3] = c.a;
    if (openFaces()) relayout();
}

void Label::disableEffect() {
    // With size 0, openFaces() sets outline_ to null and the next layout has no outline face.
    style_.outlineSize = 0;
    if (openFaces()) relayout();
}

namespace {
// Two triangles a quad, for as many quads as a draw takes.
const uint16_t* quadIndices(size_t quads) {
    static std::vector<uint16_t> indices;
    // The list only grows and is kept between calls, so just the missing quads are added. Quad 1
    // gets 4, 5, 6, 6, 5, 7. The returned pointer holds until a later call has to grow the list.
    for (size_t q = indices.size() / 6; q < quads; ++q) {
        const auto v = static_cast<uint16_t>(q * 4);
        for (uint16_t i : {0, 1, 2, 2, 1, 3}) indices.push_back(static_cast<uint16_t>(v + i));
    }
    return indices.data();
}
// 16000 quads use 64000 vertices, so the highest index is 63999, below the limit of 65535.
constexpr size_t kQuadsPerDraw = 16000;  // within 16-bit indices
}  // namespace

void Label::draw(Renderer& renderer, const AffineTransform& t) {
    GLRenderer* gl = GLRenderer::from(renderer);
    if (!gl) return;
    GlyphAtlas& atlas = GlyphAtlas::shared();
    if (layout_.generation() != atlas.generation()) relayout();  // the atlas started again
    const std::vector<GlyphQuad>& quads = layout_.quads();
    if (quads.empty()) return;
    const Color4B node = displayedColor(*this);
    // the colour's alpha fades the outline too
    const Color4B fill = tint(getTextColor(), node);
    const Color4B edge =
        tint(Color4B(style_.outlineColor[0], style_.outlineColor[1], style_.outlineColor[2], style_.color[3]),
             node);
    // Each pass gathers a run of neighbouring quads on one page and draws it. Quads are not sorted
    // by page, which keeps the layout's drawing order; a text that switches between pages
    // therefore takes more draws.
    for (size_t i = 0; i < quads.size();) {
        const int page = quads[i].page;
        vertices_.clear();
        for (; i < quads.size() && quads[i].page == page && vertices_.size() < kQuadsPerDraw * 4; ++i) {
            const GlyphQuad& q = quads[i];
            const Color4B& c = q.outline ? edge : fill;
            // Corners go bottom-left, bottom-right, top-left, top-right, the order quadIndices()
            // relies on; the lower two take v1.
            vertices_.push_back(vertex(t, q.x, q.y, q.u0, q.v1, c));
            vertices_.push_back(vertex(t, q.x + q.width, q.y, q.u1, q.v1, c));
            vertices_.push_back(vertex(t, q.x, q.y + q.height, q.u0, q.v0, c));
            vertices_.push_back(vertex(t, q.x + q.width, q.y + q.height, q.u1, q.v0, c));
        }
        Texture2D* texture = atlas.page(page);
        const unsigned int name = texture ? texture->getName() : 0;
        // Skipping is enough to go on, as the inner loop has already moved i past this run.
        if (!name) continue;
        const size_t count = vertices_.size() / 4;
        gl->drawTriangles(name, BlendFunc::ALPHA_NON_PREMULTIPLIED, vertices_.data(), vertices_.size(),
                          quadIndices(count), count * 6);
    }
}

}  // namespace engine
