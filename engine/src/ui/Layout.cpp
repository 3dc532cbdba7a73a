/*
 * A panel that can draw a plain colour and an image behind its children and can clip what it draws
 * to its own rectangle. Both backgrounds are sprites kept at the panel's size by fitBackground,
 * which runs after a size change and after a new background is set. Clipping wraps the normal
 * visit in stencil steps and needs a GLRenderer.
 */
#include "engine/ui/Layout.h"

#include "engine/render/GLRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextureCache.h"
#include "ui/NodeImage.h"

namespace engine::ui {

namespace {
// One white pixel, tinted to draw a plain colour.
Texture2D* whitePixel() {
    // Kept in the texture cache under this key, so panels and clip masks share one texture.
    const char* key = "__ui_white_pixel";
    if (Texture2D* t = TextureCache::getInstance()->getTextureForKey(key)) return t;
    Image img;
    img.width = img.height = 1;
    img.pixels = {255, 255, 255, 255};
    return TextureCache::getInstance()->addImage(std::move(img), key);
}
}  // namespace

Layout* Layout::create() { return createWithInit<Layout>(); }

Layout::~Layout() = default;

bool Layout::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ZERO);
    return true;
}

void Layout::setBackGroundColor(const Color3B& color) {
    hasColor_ = true;
    bgColor_ = color;
    if (!bgColorSprite_) {
        // The single pixel is stretched over the panel by fitBackground; the colour and opacity
        // are applied in draw, so changing them needs no new sprite.
        bgColorSprite_ = RefPtr<Sprite>(Sprite::createWithTexture(whitePixel()));
        bgColorSprite_->setAnchorPoint(Vec2::ZERO);
    }
    fitBackground();
}

void Layout::setBackGroundColorOpacity(std::uint8_t opacity) { bgOpacity_ = opacity; }

void Layout::removeBackGroundColor() {
    hasColor_ = false;
    bgColorSprite_ = nullptr;
}

bool Layout::setBackGroundImage(const std::string& image) {
    RefPtr<Sprite> s(createImageSprite(image));
    // The new sprite is tried before anything is replaced, so a failed load leaves the old
    // background in place.
    if (!s->getTexture()) return false;
    bgImageName_ = image;
    bgImage_ = s;
    bgImage_->setAnchorPoint(Vec2::ZERO);
    fitBackground();
    return true;
}

void Layout::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    fitBackground();
}

void Layout::fitBackground() {
    for (Sprite* s : {bgColorSprite_.get(), bgImage_.get()})
        if (s) s->setContentSize(getContentSize());
}

void Layout::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    // The colour goes first, so the image covers it.
    if (hasColor_ && bgColorSprite_) drawPart(bgColorSprite_.get(), renderer, nodeToWorld, bgColor_, bgOpacity_);
    if (bgImage_) drawPart(bgImage_.get(), renderer, nodeToWorld);
}

void Layout::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // Without clipping, when hidden, or with another kind of renderer, the panel is visited as a
    // plain widget.
    auto* gl = clipping_ && isVisible() ? dynamic_cast<GLRenderer*>(&renderer) : nullptr;
    if (!gl) {
        Widget::visit(renderer, parentToWorld);
        return;
    }
    // the panel's rectangle goes into the stencil; what is drawn then stays inside it
    AffineTransform nodeToWorld = concat(getNodeToParentTransform(), parentToWorld);
    // The mask is not a child, so it is given the panel's own world transform below, while
    // Widget::visit still takes the parent's.
    RefPtr<Sprite> mask(Sprite::createWithTexture(whitePixel()));
    mask->setAnchorPoint(Vec2::ZERO);
    mask->setContentSize(getContentSize());
    // When clipping cannot start, the content is drawn unclipped and endClip is not called.
    if (!gl->beginClip(false, 1.0f)) {
        Widget::visit(renderer, parentToWorld);
        return;
    }
    // The order matters: the mask is drawn between beginClip and beginClipContent, and the content
    // between beginClipContent and endClip.
    mask->visit(renderer, nodeToWorld);
    gl->beginClipContent();
    Widget::visit(renderer, parentToWorld);
    gl->endClip();
}

}  // namespace engine::ui
