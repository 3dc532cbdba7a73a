/*
 * Draws text as a single textured quad. The text and its style are rasterised into an image by
 * refresh(), which turns it into a texture and sets the node's content size to match. Setters
 * store their value and call refresh() again, so each change costs a new rasterisation and
 * texture, while draw() only reuses the last result. Labels whose font file cannot be found fall
 * back to a default font shared by all of them.
 */
#include "engine/render/Label.h"

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/render/GLRenderer.h"
#include "render/QuadMath.h"

namespace engine {

using namespace render_detail;

namespace {
// Holding the string inside a function creates it on first use, so other static objects can call
// this during start-up whatever the initialisation order.
std::string& defaultFont() {
    static std::string font = "fonts/DejaVuSans-Bold.ttf";  // shipped under assets/
    return font;
}
}  // namespace

// Existing labels are not redrawn. One that relies on the fallback picks up the new default at its
// next refresh().
void Label::setDefaultFontFile(const std::string& fontFile) { defaultFont() = fontFile; }
const std::string& Label::getDefaultFontFile() { return defaultFont(); }

bool Label::initWith(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                     TextHAlignment h, TextVAlignment v) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    text_ = text;
    fontFile_ = fontFile;
    // Sizes of zero or less become 1, the same rule as in setFontSize(), so the rasteriser always
    // gets a positive size.
    style_.fontSize = fontSize > 0 ? fontSize : 1;
    style_.boxWidth = static_cast<int>(dimensions.width);
    style_.boxHeight = static_cast<int>(dimensions.height);
    style_.hAlign = h;
    style_.vAlign = v;
    // Without a usable font or image the initialisation fails, and createWithTTF() then deletes
    // the label and returns null.
    return refresh();
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto* l = new Label();
    if (!l->initWith(text, fontFile, fontSize, dimensions, hAlign, vAlign)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

// The requested font name is ignored: the default font file is used on every platform.
Label* Label::createWithSystemFont(const std::string& text, const std::string& /*font*/, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return createWithTTF(text, defaultFont(), fontSize, dimensions, hAlign, vAlign);
}

Label* Label::create() { return createWithTTF("", defaultFont(), 24); }

// Rebuilds the texture from the current text and style. If no font is found or rendering fails, it
// returns false early, and the previous texture and content size stay in place.
bool Label::refresh() {
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(fontFile_);
    if (path.empty()) {
        path = files->fullPathForFilename(defaultFont());
        if (path.empty()) {
            log("Label: font %s not found, nor the default %s", fontFile_.c_str(), defaultFont().c_str());
            return false;
        }
    }
    // Only the resolved path goes into the style. fontFile_ keeps the name that was asked for, so
    // a later refresh() tries it again before falling back.
    style_.fontFile = path;
    Image image;
    if (!TextRasterizer::render(text_, style_, image)) return false;
    // Empty text without a box has no texture and zero size, and draw() skips it. If either box
    // dimension is set, the label keeps the rendered size even with no text.
    if (text_.empty() && style_.boxWidth <= 0 && style_.boxHeight <= 0) {
        texture_ = nullptr;
        setContentSize(Size::ZERO);
        return true;
    }
    // The size has to be read first, because the next line moves the image away.
    const Size size(static_cast<float>(image.width), static_cast<float>(image.height));
    Texture2D* texture = Texture2D::createWithImage(std::move(image));
    if (texture) texture->setPath("label:" + text_);
    texture_ = texture;
    setContentSize(size);
    return true;
}

void Label::setString(const std::string& text) {
    // Setting the same text every frame, as a score display might, costs no rasterisation.
    if (text == text_) return;
    text_ = text;
    refresh();
}

void Label::setTTFFont(const std::string& fontFile) {
    fontFile_ = fontFile;
    refresh();
}

void Label::setFontSize(float size) {
    style_.fontSize = size > 0 ? size : 1;
    refresh();
}

void Label::setDimensions(float width, float height) {
    style_.boxWidth = static_cast<int>(width);
    style_.boxHeight = static_cast<int>(height);
    refresh();
}

void Label::setAlignment(TextHAlignment h) { setAlignment(h, style_.vAlign); }

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    style_.hAlign = h;
    style_.vAlign = v;
    refresh();
}

// This colour is rendered into the texture itself. The node's own colour and opacity are applied
// per vertex in draw(), so changing those needs no refresh().
void Label::setTextColor(const Color4B& c) {
    style_.color[0] = c.r, style_.color[1] = c.g, style_.color[2] = c.b, style_.color[3] = c.a;
    refresh();
}

Color4B Label::getTextColor() const {
    return Color4B(style_.color[0], style_.color[1], style_.color[2], style_.color[3]);
}

void Label::enableOutline(const Color4B& c, int size) {
    style_.outlineSize = size > 0 ? size : 0;
    style_.outlineColor[0] = c.r, style_.outlineColor[1] = c.g, style_.outlineColor[2] = c.b;
    style_.outlineColor[3] = c.a;
    refresh();
}

void Label::disableEffect() {
    style_.outlineSize = 0;
    refresh();
}

void Label::draw(Renderer& renderer, const AffineTransform& t) {
    GLRenderer* gl = GLRenderer::from(renderer);
    if (!gl || !texture_) return;
    const unsigned int name = texture_->getName();
    if (!name) return;
    const Size s = getContentSize();
    const Color4B c = displayedColor(*this);
    // v runs against y: the corners at y = 0 get v = 1 and those at full height get v = 0, which
    // puts the image's first row along the top edge.
    V2F_C4B_T2F q[4] = {vertex(t, 0, 0, 0, 1, c), vertex(t, s.width, 0, 1, 1, c), vertex(t, 0, s.height, 0, 0, c),
                        vertex(t, s.width, s.height, 1, 0, c)};
    gl->drawQuad(name, BlendFunc::ALPHA_NON_PREMULTIPLIED, q);
}

}  // namespace engine
