/*
 * Builds autoreleased sprite frames, each a texture with a region, rotation, trim offset and
 * original size. The functions that take a file name load through TextureCache and return null if
 * that gives no texture.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSize()));
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
    if (!texture) return nullptr;
    auto* f = new SpriteFrame();
    f->texture_ = texture;
    f->rect_ = rect;
    f->rotated_ = rotated;
    f->offset_ = offset;
    // Without a usable original size the frame counts as untrimmed and takes the region's size.
    f->originalSize_ = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    f->name_ = texture->getPath();
    f->autorelease();
    return f;
}

SpriteFrame* SpriteFrame::create(const std::string& filename) {
    SpriteFrame* f = createWithTexture(TextureCache::getInstance()->addImage(filename));
    // Replaces the texture path that createWithTexture stored as the name.
    if (f) f->setName(filename);
    return f;
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    SpriteFrame* f = createWithTexture(TextureCache::getInstance()->addImage(filename), rect);
    if (f) f->setName(filename);
    return f;
}

}  // namespace engine
