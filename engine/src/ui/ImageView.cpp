/*
 * Shows one image through a sprite that is stretched to the widget's size. The size comes from the
 * image while sizeFromImage_ is set, and setting a size by hand ends that. init has to run before
 * the other methods, since it creates the sprite they use.
 */
#include "engine/ui/ImageView.h"

#include "engine/render/Sprite.h"
#include "ui/NodeImage.h"

namespace engine::ui {

ImageView* ImageView::create() { return createWithInit<ImageView>(); }

ImageView* ImageView::create(const std::string& image) {
    auto* iv = new ImageView();
    if (!iv->init(image)) {
        delete iv;
        return nullptr;
    }
    iv->autorelease();
    return iv;
}

ImageView::~ImageView() = default;

bool ImageView::init() {
    if (!Widget::init()) return false;
    sprite_ = Sprite::create();
    sprite_->setAnchorPoint(Vec2::ZERO);
    return true;
}

bool ImageView::init(const std::string& image) {
    if (!init()) return false;
    // The result is not checked, so a view whose image fails to load is still created and draws
    // nothing.
    if (!image.empty()) loadTexture(image);
    return true;
}

bool ImageView::loadTexture(const std::string& image) {
    if (!setSpriteImage(sprite_.get(), image)) return false;
    // Reached on success only, so after a failed load the stored name is still the previous one.
    image_ = image;
    // Applied again for the new image; a zero size means that no centre rectangle was set.
    if (!(centerRect_.size == Size::ZERO)) sprite_->setCenterRectNormalized(centerRect_);
    if (sizeFromImage_) Widget::setContentSize(getImageSize());
    fitImage();
    return true;
}

Size ImageView::getImageSize() const {
    SpriteFrame* f = sprite_->getSpriteFrame();
    return f && sprite_->getTexture() ? f->getOriginalSize() : Size::ZERO;
}

void ImageView::setCenterRectNormalized(const Rect& rect) {
    centerRect_ = rect;
    // A zero size turns the centre rectangle off by making it cover the whole image.
    sprite_->setCenterRectNormalized(rect.size == Size::ZERO ? Rect(0, 0, 1, 1) : rect);
}

void ImageView::ignoreContentAdaptWithSize(bool ignore) {
    sizeFromImage_ = ignore;
    if (ignore && sprite_->getTexture()) Widget::setContentSize(getImageSize());
    fitImage();
}

void ImageView::setContentSize(const Size& size) {
    sizeFromImage_ = false;
    Widget::setContentSize(size);
    fitImage();
}

void ImageView::fitImage() {
    if (sprite_) sprite_->setContentSize(getContentSize());
}

void ImageView::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (sprite_->getTexture()) drawPart(sprite_.get(), renderer, nodeToWorld);
}

}  // namespace engine::ui
