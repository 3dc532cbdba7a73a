/*
 * Draws a touchable widget as one of up to three sprites, with an optional title on top. The look
 * is worked out afresh at each draw from the enabled, bright and highlighted state, so a state
 * change does not have to swap sprites. The sprites and the title are held as members rather than
 * added as children, so the button sizes and centres them itself: loading an image or changing the
 * size ends in fitImages, which goes on to layoutTitle.
 */
#include "engine/ui/Button.h"

#include "engine/render/Sprite.h"
#include "ui/NodeImage.h"
#include "engine/render/Label.h"

namespace engine::ui {

Button* Button::create() { return createWithInit<Button>(); }

// Returns null when init fails. An image that cannot be found does not count as failure, because
// loadTextures reports nothing back.
Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    auto* b = new Button();
    if (!b->init(normal, pressed, disabled)) {
        delete b;
        return nullptr;
    }
    b->autorelease();
    return b;
}

Button::~Button() = default;

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

bool Button::init(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    if (!init()) return false;
    loadTextures(normal, pressed, disabled);
    return true;
}

namespace {
// A sprite for a button look, or null when the name is empty or the image is missing.
RefPtr<Sprite> lookSprite(const std::string& image) {
    if (image.empty()) return nullptr;
    Sprite* s = createImageSprite(image);
    if (!s->getTexture()) return nullptr;
    s->setAnchorPoint(Vec2(0.5f, 0.5f));
    return RefPtr<Sprite>(s);
}
}  // namespace

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::loadTextureNormal(const std::string& image) {
    normalName_ = image;
    normal_ = lookSprite(image);
    // Goes straight to Widget, because the button's own setContentSize would clear sizeFromImage_
    // and later images would no longer set the size.
    if (sizeFromImage_ && normal_) Widget::setContentSize(normal_->getContentSize());
    fitImages();
}

void Button::loadTexturePressed(const std::string& image) {
    pressedName_ = image;
    pressed_ = lookSprite(image);
    fitImages();
}

void Button::loadTextureDisabled(const std::string& image) {
    disabledName_ = image;
    disabled_ = lookSprite(image);
    fitImages();
}

void Button::ignoreContentAdaptWithSize(bool ignore) {
    sizeFromImage_ = ignore;
    if (ignore && normal_) {
        // fitImages has already stretched the sprite to the button, so the image's own size has to
        // come from the frame.
        SpriteFrame* f = normal_->getSpriteFrame();
        if (f) Widget::setContentSize(f->getOriginalSize());
    }
    fitImages();
}

void Button::setContentSize(const Size& size) {
    // An explicit size wins from here on: images loaded later are fitted to it until
    // ignoreContentAdaptWithSize(true).
    sizeFromImage_ = false;
    Widget::setContentSize(size);
    fitImages();
}

void Button::fitImages() {
    const Size& size = getContentSize();
    for (Sprite* s : {normal_.get(), pressed_.get(), disabled_.get()}) {
        if (!s) continue;
        s->setContentSize(size);
        // The sprites are anchored at their middle, so placing them at the centre lets the zoom in
        // draw grow them evenly on all sides.
        s->setPosition(Vec2(size.width / 2, size.height / 2));
    }
    layoutTitle();
}

void Button::setTitleText(const std::string& text) {
    titleText_ = text;
    // The label is made on the first call, from the font and size stored so far. If that fails,
    // title_ stays null and the next call tries again.
    if (!title_) {
        title_ = Label::createWithTTF(text, titleFont_.empty() ? Label::getDefaultFontFile() : titleFont_,
                                      titleFontSize_);
        if (!title_) return;
        title_->setAnchorPoint(Vec2(0.5f, 0.5f));
    } else {
        title_->setString(text);
    }
    layoutTitle();
}

void Button::setTitleFontSize(float size) {
    titleFontSize_ = size;
    if (title_) title_->setFontSize(size);
    layoutTitle();
}

void Button::setTitleFontName(const std::string& fontFile) {
    titleFont_ = fontFile;
    if (title_) title_->setTTFFont(fontFile.empty() ? Label::getDefaultFontFile() : fontFile);
    layoutTitle();
}

void Button::setTitleColor(const Color3B& color) { titleColor_ = color; }

void Button::layoutTitle() {
    if (title_) title_->setPosition(Vec2(getContentSize().width / 2, getContentSize().height / 2));
}

Button::Look Button::currentLook() const {
    // Tested first, so a disabled button that is still highlighted does not look pressed.
    if (!isEnabled() || !isBright()) return Look::Disabled;
    if (isHighlighted()) return Look::Pressed;
    return Look::Normal;
}

Sprite* Button::spriteFor(Look look) const {
    if (look == Look::Disabled && disabled_) return disabled_.get();
    if (look == Look::Pressed && pressed_) return pressed_.get();
    return normal_.get();
}

// Makes the same choice as spriteFor, so the name matches the sprite that is drawn; change the two
// together.
std::string Button::getShownContent() const {
    Look look = currentLook();
    if (look == Look::Disabled && disabled_) return disabledName_;
    if (look == Look::Pressed && pressed_) return pressedName_;
    return normalName_;
}

void Button::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    Look look = currentLook();
    Sprite* s = spriteFor(look);
    // The zoom follows the look and not the sprite found, so a button without a pressed image
    // still reacts: a zoomScale_ of 0.1 draws it at 1.1.
    float zoom = look == Look::Pressed ? 1.0f + zoomScale_ : 1.0f;
    if (s) {
        s->setScale(zoom);
        drawPart(s, renderer, nodeToWorld);
    }
    if (title_ && !titleText_.empty()) {
        title_->setScale(zoom);
        drawPart(title_.get(), renderer, nodeToWorld, titleColor_);
    }
}

}  // namespace engine::ui
