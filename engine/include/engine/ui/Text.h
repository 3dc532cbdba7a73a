#pragma once
// A widget showing one line (or lines) of text in a TrueType font; its content size is the
// text's size.

#include <string>

#include "engine/RefPtr.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
}

namespace engine::ui {

class Text : public Widget {
public:
    enum class HAlign { LEFT, CENTER, RIGHT };

    // fontFile empty: the engine's default font.
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontFile, float fontSize);
    ~Text() override;
    bool init() override;
    bool init(const std::string& text, const std::string& fontFile, float fontSize);
    const char* getTypeName() const override { return "Text"; }

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setFontName(const std::string& fontFile);
    const std::string& getFontName() const { return fontFile_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    void setTextHorizontalAlignment(HAlign align);

    std::string getShownContent() const override { return text_; }

protected:
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    void rebuild();

    RefPtr<Label> label_;  // drawn in this widget's place, not a child
    std::string text_;
    std::string fontFile_;
    float fontSize_ = 24;
    Color4B textColor_ = Color4B::WHITE;
    HAlign align_ = HAlign::CENTER;
};

}  // namespace engine::ui
