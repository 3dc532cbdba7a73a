#pragma once
// A number label drawn from a char-map image: a grid of equal cells holding consecutive
// characters from a start character (for example "/0123456789" starting at '/'). Each
// character of the text draws its cell; one outside the map draws nothing but keeps its width.

#include <string>
#include <vector>

#include "engine/RefPtr.h"
#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap);
    ~TextAtlas() override;
    bool init() override;
    const char* getTypeName() const override { return "TextAtlas"; }

    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    const std::string& getCharMapFile() const { return charMap_; }

    std::string getShownContent() const override { return text_; }
    // The characters of the text that have a cell in the map (for tests and dumps).
    int getDrawnGlyphCount() const;
    // Per character, the part of the char-map texture it draws (in texture pixels from the
    // top-left); a zero rectangle where the map has no cell for it.
    std::vector<Rect> getGlyphRects() const;

protected:
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    void rebuild();

    std::string text_;
    std::string charMap_;
    int itemWidth_ = 0;
    int itemHeight_ = 0;
    unsigned char startChar_ = '0';
    std::vector<RefPtr<Sprite>> glyphs_;  // one per character, null where the map has none
};

}  // namespace engine::ui
