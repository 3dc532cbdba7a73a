#pragma once
// Text in a TrueType font, drawn as quads of the shared glyph atlas so that labels batch with
// each other and with nothing else in between. Laid out again when the text or its style
// changes; its content size is the text's size, or the dimensions when they are set.

#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/render/TextLayout.h"
#include "engine/render/Vertex.h"

namespace engine {

class Label : public Node {
public:
    // `fontFile` through the search paths; when it cannot be found the default font is used.
    // nullptr when no font can be opened at all.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlign = TextHAlignment::LEFT,
                                TextVAlignment vAlign = TextVAlignment::TOP);
    // The default font at this size (the name of a system font means nothing here).
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                       TextVAlignment vAlign = TextVAlignment::TOP);
    static Label* create();

    // The font used when a label's own is missing; "fonts/DejaVuSans-Bold.ttf" (under the assets)
    // unless set.
    static void setDefaultFontFile(const std::string& fontFile);
    static const std::string& getDefaultFontFile();

    const char* getTypeName() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setTTFFont(const std::string& fontFile);
    const std::string& getFontFile() const { return fontFile_; }
    void setFontSize(float size);
    float getFontSize() const { return style_.fontSize; }
    void setDimensions(float width, float height);
    Size getDimensions() const {
        return Size(static_cast<float>(style_.boxWidth), static_cast<float>(style_.boxHeight));
    }
    void setWidth(float width) { setDimensions(width, static_cast<float>(style_.boxHeight)); }
    void setAlignment(TextHAlignment h);
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h) { setAlignment(h, style_.vAlign); }
    void setVerticalAlignment(TextVAlignment v) { setAlignment(style_.hAlign, v); }
    TextHAlignment getHorizontalAlignment() const { return style_.hAlign; }
    TextVAlignment getVerticalAlignment() const { return style_.vAlign; }
    // The glyphs' own colour (the node colour tints on top of it).
    void setTextColor(const Color4B& color);
    Color4B getTextColor() const;
    void enableOutline(const Color4B& color, int size = 1);
    void disableEffect();

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    // The glyph quads as laid out (for tests and tools).
    const std::vector<GlyphQuad>& glyphQuads() const { return layout_.quads(); }

protected:
    Label() = default;

private:
    bool initWith(const std::string& text, const std::string& fontFile, float fontSize,
                  const Size& dimensions, TextHAlignment h, TextVAlignment v);
    // Opens the faces for the font, size and outline; false when no font could be opened.
    bool openFaces();
    // Lays the text out again and resizes the node.
    void relayout();

    std::string text_;
    std::string fontFile_;  // as asked for
    TextStyle style_;
    FontFace* fill_ = nullptr;
    FontFace* outline_ = nullptr;
    TextLayout layout_;
    std::vector<V2F_C4B_T2F> vertices_;  // kept between frames
};

}  // namespace engine
