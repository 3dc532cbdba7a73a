/*
 * Draws a string through a private label and keeps the widget's size equal to the label's. Setters
 * store the value, pass it to the label, and call rebuild where the change can alter the measured
 * size. The label is not a child node, so draw hands it to drawPart.
 */
#include "engine/ui/Text.h"

#include "engine/render/Label.h"

namespace engine::ui {

Text* Text::create() { return createWithInit<Text>(); }

Text* Text::create(const std::string& text, const std::string& fontFile, float fontSize) {
    auto* t = new Text();
    // Until init has succeeded the object is not in the autorelease pool, so a failure must delete
    // it here.
    if (!t->init(text, fontFile, fontSize)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

Text::~Text() = default;

bool Text::init() { return init("", "", 24); }

bool Text::init(const std::string& text, const std::string& fontFile, float fontSize) {
    if (!Widget::init()) return false;
    text_ = text;
    fontFile_ = fontFile;
    fontSize_ = fontSize > 0 ? fontSize : 24;
    // The default font goes to the label alone; fontFile_ stays empty and so still records that no
    // font was named.
    label_ = Label::createWithTTF(text_, fontFile_.empty() ? Label::getDefaultFontFile() : fontFile_, fontSize_);
    if (!label_) label_ = Label::create();  // no font at all: the label shows nothing
    if (label_) label_->setAnchorPoint(Vec2::ZERO);
    rebuild();
    return true;
}

void Text::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    if (label_) label_->setString(text_);
    rebuild();
}

void Text::setFontSize(float size) {
    fontSize_ = size;
    if (label_) label_->setFontSize(size);
    rebuild();
}

void Text::setFontName(const std::string& fontFile) {
    fontFile_ = fontFile;
    if (label_) label_->setTTFFont(fontFile.empty() ? Label::getDefaultFontFile() : fontFile);
    rebuild();
}

void Text::setTextColor(const Color4B& color) {
    textColor_ = color;
    // Colour does not affect the measured size, so no rebuild follows.
    if (label_) label_->setTextColor(color);
}

void Text::setTextHorizontalAlignment(HAlign align) {
    align_ = align;
    if (label_)
        label_->setHorizontalAlignment(align == HAlign::LEFT    ? TextHAlignment::LEFT
                                       : align == HAlign::RIGHT ? TextHAlignment::RIGHT
                                                                : TextHAlignment::CENTER);
    rebuild();
}

// Without a label the widget is zero wide but keeps one font size of height.
void Text::rebuild() { setContentSize(label_ ? label_->getContentSize() : Size(0, fontSize_)); }

void Text::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (label_ && !text_.empty()) drawPart(label_.get(), renderer, nodeToWorld);
}

}  // namespace engine::ui
