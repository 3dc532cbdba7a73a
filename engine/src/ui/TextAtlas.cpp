/*
 * Draws a string with fixed-size cells cut from a character map picture. Any change of text or map
 * runs rebuild, which sets the widget's size, finds the map texture and creates one sprite slot
 * per byte of the text. Slots stay aligned with the bytes: a character without a cell keeps an
 * empty slot, so it leaves a gap rather than shifting what follows.
 */
#include "engine/ui/TextAtlas.h"

#include "engine/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/CharMap.h"

namespace engine::ui {

TextAtlas* TextAtlas::create() { return createWithInit<TextAtlas>(); }

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap) {
    TextAtlas* t = create();
    if (t) t->setProperty(text, charMapFile, itemWidth, itemHeight, startCharMap);
    return t;
}

TextAtlas::~TextAtlas() = default;

bool TextAtlas::init() { return Widget::init(); }

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startCharMap) {
    text_ = text;
    charMap_ = charMapFile;
    itemWidth_ = itemWidth;
    itemHeight_ = itemHeight;
    // The cast to unsigned char keeps bytes above 127 from turning negative; without a start
    // character the map begins at '0'.
    startChar_ = startCharMap.empty() ? '0' : static_cast<unsigned char>(startCharMap[0]);
    rebuild();
}

void TextAtlas::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    rebuild();
}

int TextAtlas::getDrawnGlyphCount() const {
    int n = 0;
    for (const auto& g : glyphs_)
        if (g) ++n;
    return n;
}

std::vector<Rect> TextAtlas::getGlyphRects() const {
    std::vector<Rect> rects;
    // Gives an empty rectangle for a character without a cell, so indices still match the text.
    for (const auto& g : glyphs_) rects.push_back(g ? g->getTextureRect() : Rect());
    return rects;
}

void TextAtlas::rebuild() {
    glyphs_.clear();
    // The size is set before the map is looked up, so a missing map draws nothing but still takes
    // up its space. Five characters of width 20 make 100.
    setContentSize(Size(static_cast<float>(itemWidth_) * static_cast<float>(text_.size()),
                        static_cast<float>(itemHeight_)));
    if (charMap_.empty() || itemWidth_ <= 0 || itemHeight_ <= 0) return;

    // the map is a sprite frame (its part of a sheet) or a whole image file
    Texture2D* texture = nullptr;
    Rect area;
    // A frame stored turned in its sheet is passed over, as cells are cut along upright rows; the
    // name is then tried as an image file.
    if (SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(charMap_); f && !f->isRotated()) {
        texture = f->getTexture();
        area = f->getRect();
    } else if ((texture = TextureCache::getInstance()->addImage(charMap_))) {
        area = Rect(0, 0, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
    } else {
        log("char map not found [%s]", charMap_.c_str());
        return;
    }
    glyphs_.reserve(text_.size());
    for (size_t i = 0; i < text_.size(); ++i) {
        auto cell = charMapCell(static_cast<unsigned char>(text_[i]), startChar_, itemWidth_, itemHeight_,
                                static_cast<int>(area.size.width), static_cast<int>(area.size.height));
        if (!cell) {
            glyphs_.emplace_back(nullptr);
            continue;
        }
        // Cell positions are relative to the map, so the map's place in the sheet is added: a cell
        // at 40, 0 in an area starting at 100, 40 is cut at 140, 40.
        Rect r(area.origin.x + static_cast<float>(cell->x), area.origin.y + static_cast<float>(cell->y),
               static_cast<float>(itemWidth_), static_cast<float>(itemHeight_));
        RefPtr<Sprite> g(Sprite::createWithTexture(texture, r));
        g->setAnchorPoint(Vec2::ZERO);
        // The offset comes from the text index, so with cells 20 wide the slot at index 3 sits at
        // 60 even if an earlier one is empty.
        g->setPosition(Vec2(static_cast<float>(i) * static_cast<float>(itemWidth_), 0));
        glyphs_.push_back(g);
    }
}

void TextAtlas::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    for (const auto& g : glyphs_)
        if (g) drawPart(g.get(), renderer, nodeToWorld);
}

}  // namespace engine::ui
