/*
 * Shows a percentage by drawing a matching slice of a picture inside the widget's area. The sprite
 * is a private part drawn through drawPart, while the stored frame remembers the full picture
 * rectangle that slices are cut from. Changes of image, size, percentage or direction all end in
 * updateBar, which recomputes slice, size and position together.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "ui/NodeImage.h"

namespace engine::ui {

LoadingBar* LoadingBar::create() { return createWithInit<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& image, float percent) {
    LoadingBar* bar = create();
    if (!bar) return nullptr;
    if (!image.empty()) bar->loadTexture(image);
    bar->setPercent(percent);
    return bar;
}

LoadingBar::~LoadingBar() = default;

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    sprite_ = Sprite::create();
    sprite_->setAnchorPoint(Vec2::ZERO);
    return true;
}

bool LoadingBar::loadTexture(const std::string& image) {
    RefPtr<Sprite> s(createImageSprite(image));
    // createImageSprite hands back an empty sprite for a missing image, so the texture is the
    // test; on failure the old picture stays.
    if (!s->getTexture()) return false;
    image_ = image;
    sprite_ = s;
    frame_ = s->getSpriteFrame();
    sprite_->setAnchorPoint(Vec2::ZERO);
    // The base version is called because the override would run updateBar a second time. Any size
    // set earlier is replaced by the picture's own.
    Widget::setContentSize(sprite_->getContentSize());
    updateBar();
    return true;
}

void LoadingBar::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    updateBar();
}

void LoadingBar::setPercent(float percent) {
    percent_ = std::clamp(percent, 0.0f, 100.0f);
    updateBar();
}

void LoadingBar::setDirection(Direction direction) {
    direction_ = direction;
    updateBar();
}

void LoadingBar::updateBar() {
    SpriteFrame* frame = frame_.get();
    if (!frame || !sprite_) return;
    // show the filled part of the picture, unstretched, from the chosen edge
    Rect full = frame->getRect();
    float f = percent_ / 100.0f;
    const Size& size = getContentSize();
    if (frame->isRotated()) {
        // a picture stored turned in its sheet is shown whole, scaled to the fill
        sprite_->setSpriteFrame(frame);
        sprite_->setContentSize(Size(size.width * f, size.height));
    } else {
        float w = full.size.width * f;
        // With a picture at x 10, 200 wide, filled 25 percent from the right, w is 50 and x is
        // 160. In a widget 400 wide the slice is drawn 100 wide at position 300.
        float x = direction_ == Direction::LEFT ? full.origin.x : full.origin.x + full.size.width - w;
        sprite_->setTextureRect(Rect(x, full.origin.y, w, full.size.height));
        sprite_->setContentSize(Size(size.width * f, size.height));
    }
    sprite_->setPosition(Vec2(direction_ == Direction::LEFT ? 0 : size.width * (1 - f), 0));
}

void LoadingBar::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (sprite_ && sprite_->getTexture() && percent_ > 0) drawPart(sprite_.get(), renderer, nodeToWorld);
}

}  // namespace engine::ui
