/*
 * Shows a texture, or a part of one, as a node. The setters and showFrame() reduce files, textures
 * and sheet frames to the same state: a texture, a rectangle on it, a rotation flag, a trim offset
 * and the untrimmed size. draw() turns that state into one quad, or into nine slices once a centre
 * rectangle is set. Choosing a picture resets the content size to its untrimmed size, so a size
 * set by the caller must come afterwards.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "render/QuadMath.h"

namespace engine {

using namespace render_detail;

Sprite* Sprite::create() {
    auto* s = new Sprite();
    if (!s->init()) {
        delete s;
        return nullptr;
    }
    s->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    s->autorelease();
    return s;
}

bool Sprite::initWithFile(const std::string& filename) {
    // A leading # asks for a sheet frame and nothing else: if it is missing, no file is tried. A
    // lone # is treated as a file name.
    if (filename.size() > 1 && filename[0] == '#') {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(filename.substr(1));
        if (!frame) return false;
        showFrame(frame);
        return true;
    }
    // the file's picture packed onto a shared sheet: the same pixels, and it batches
    if (SpriteFrame* packed = SpriteFrameCache::getInstance()->getPackedSpriteFrame(filename)) {
        showFrame(packed);
        return true;
    }
    if (FileUtils::getInstance()->isFileExist(filename)) {
        if (Texture2D* t = TextureCache::getInstance()->addImage(filename)) {
            setTexture(t);
            // Set after setTexture(), which has just written the texture's own path there.
            resourceName_ = filename;
            return true;
        }
    }
    // Art often names sheet frames like files.
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(filename)) {
        showFrame(frame);
        return true;
    }
    return false;
}

Sprite* Sprite::create(const std::string& filename) {
    Sprite* s = create();
    if (!s->initWithFile(filename)) {
        log("Sprite: cannot show %s", filename.c_str());
        // No delete here: create() has already put the sprite in the autorelease pool.
        return nullptr;
    }
    return s;
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Sprite* s = create(filename);
    if (s) s->setTextureRect(rect);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    Sprite* s = create();
    s->setTexture(texture);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) return nullptr;
    Sprite* s = create();
    // Assigned directly, because setTexture() would first set up the whole texture only for
    // setTextureRect() to replace that.
    s->texture_ = texture;
    s->resourceName_ = texture->getPath();
    s->setTextureRect(rect, rotated);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    Sprite* s = create();
    s->showFrame(frame);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log("Sprite: no sprite frame named %s", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

bool Sprite::setTexture(const std::string& filename) {
    Texture2D* t = TextureCache::getInstance()->addImage(filename);
    if (!t) return false;
    setTexture(t);
    resourceName_ = filename;
    return true;
}

// Shows the whole texture. With null the rectangle and content size become zero and draw() returns
// early, while resourceName_ keeps its last value.
void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    frame_ = nullptr;
    if (!texture) {
        rect_ = Rect::ZERO;
        setContentSize(Size::ZERO);
        return;
    }
    resourceName_ = texture->getPath();
    setTextureRect(Rect(Vec2::ZERO, texture->getContentSize()));
}

// When untrimmedSize is larger than the rectangle, the zero offset centres the pixels in it: 40
// wide in 60 leaves 10 on each side. Without a positive size the rectangle counts as untrimmed.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rotated_ = rotated;
    offset_ = Vec2::ZERO;
    originalSize_ = (untrimmedSize.width > 0 && untrimmedSize.height > 0) ? untrimmedSize : rect.size;
    // The old frame no longer describes the picture; getSpriteFrame() makes a new one on demand.
    frame_ = nullptr;
    setContentSize(originalSize_);
}

// Copies the frame's values, so draw() never consults the frame itself. The frame must not be
// null; callers check.
void Sprite::showFrame(SpriteFrame* frame) {
    texture_ = frame->getTexture();
    rect_ = frame->getRect();
    rotated_ = frame->isRotated();
    offset_ = frame->getOffset();
    originalSize_ = frame->getOriginalSize();
    frame_ = frame;
    resourceName_ = frame->getName();
    // The untrimmed size keeps the node's box steady across animation frames that were trimmed
    // differently.
    setContentSize(originalSize_);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame) showFrame(frame);
}

bool Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        log("Sprite: no sprite frame named %s", frameName.c_str());
        return false;
    }
    showFrame(frame);
    return true;
}

SpriteFrame* Sprite::getSpriteFrame() const {
    // After a change of texture or rectangle the frame is built on first request and kept until
    // the next change. Without a texture the result is null.
    if (!frame_ && texture_) {
        frame_ = SpriteFrame::createWithTexture(texture_.get(), rect_, rotated_, offset_, originalSize_);
    }
    return frame_.get();
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    // Compares texture and rectangle rather than pointers, so another frame object for the same
    // pixels also matches.
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

void Sprite::setCenterRectNormalized(const Rect& r) {
    const float x = std::clamp(r.origin.x, 0.f, 1.f), y = std::clamp(r.origin.y, 0.f, 1.f);
    // The size is limited to what is left beyond the origin: x 0.8 with width 0.5 becomes width
    // 0.2.
    const float w = std::clamp(r.size.width, 0.f, 1.f - x), h = std::clamp(r.size.height, 0.f, 1.f - y);
    centerNormalized_ = Rect(x, y, w, h);
}

// Takes pixels of the untrimmed picture, so the picture must be set first; without one the call
// does nothing. The stored fractions carry over to a later picture of another size.
void Sprite::setCenterRect(const Rect& r) {
    if (originalSize_.width <= 0 || originalSize_.height <= 0) return;
    setCenterRectNormalized(Rect(r.origin.x / originalSize_.width, r.origin.y / originalSize_.height,
                                 r.size.width / originalSize_.width, r.size.height / originalSize_.height));
}

// A centre covering the whole picture leaves no caps, which means plain stretching.
bool Sprite::isNineSliced() const { return !(centerNormalized_ == Rect(0, 0, 1, 1)); }

void Sprite::draw(Renderer& renderer, const AffineTransform& t) {
    GLRenderer* gl = GLRenderer::from(renderer);
    if (!gl || !texture_) return;
    const Size c = getContentSize();
    const Size o = originalSize_;
    if (c.width <= 0 || c.height <= 0 || o.width <= 0 || o.height <= 0) return;
    const unsigned int name = texture_->getName();
    if (!name) return;
    const Color4B color = displayedColor(*this);
    UvQuad uv = frameUvs(static_cast<float>(texture_->getPixelsWide()), static_cast<float>(texture_->getPixelsHigh()),
                         rect_, rotated_);
    // A horizontal flip exchanges the texture coordinates of the left and right corners, leaving
    // the geometry in place. This works for rotated frames too, since u and v move together.
    if (flippedX_) {
        std::swap(uv.u[0], uv.u[1]), std::swap(uv.v[0], uv.v[1]);
        std::swap(uv.u[2], uv.u[3]), std::swap(uv.v[2], uv.v[3]);
    }
    if (flippedY_) {
        std::swap(uv.u[0], uv.u[2]), std::swap(uv.v[0], uv.v[2]);
        std::swap(uv.u[1], uv.u[3]), std::swap(uv.v[1], uv.v[3]);
    }

    if (!isNineSliced()) {
        // The trimmed pixels sit inside the original picture; mirrored with the flips.
        const float sx = c.width / o.width, sy = c.height / o.height;
        const float ox = flippedX_ ? -offset_.x : offset_.x, oy = flippedY_ ? -offset_.y : offset_.y;
        // An original 100 wide with 60 kept pixels and offset 10 starts at 20 + 10 = 30 and ends
        // at 90. Flipped, the offset is -10 and it spans 10 to 70. Then sx scales both to the
        // content size.
        const float x0 = ((o.width - rect_.size.width) / 2 + ox) * sx;
        const float y0 = ((o.height - rect_.size.height) / 2 + oy) * sy;
        const float x1 = x0 + rect_.size.width * sx, y1 = y0 + rect_.size.height * sy;
        V2F_C4B_T2F q[4] = {vertex(t, x0, y0, uv.u[0], uv.v[0], color), vertex(t, x1, y0, uv.u[1], uv.v[1], color),
                            vertex(t, x0, y1, uv.u[2], uv.v[2], color), vertex(t, x1, y1, uv.u[3], uv.v[3], color)};
        gl->drawQuad(name, blend_, q);
        return;
    }

    // Nine slices. Caps keep their size unless the content is too small for them.
    const Rect& n = centerNormalized_;
    // The centre rectangle is measured from the top-left while vertices run upwards, so top comes
    // from origin.y and bottom is the remainder.
    float left = n.origin.x * o.width, right = o.width - (n.origin.x + n.size.width) * o.width;
    float top = n.origin.y * o.height, bottom = o.height - (n.origin.y + n.size.height) * o.height;
    // xo and yo are the cuts in the original picture, used for texture coordinates; xc and yc are
    // the matching cuts in the content, used for positions.
    const float xo[4] = {0, left, o.width - right, o.width};
    const float yo[4] = {0, bottom, o.height - top, o.height};
    // Caps of 30 and 30 in a content 40 wide are scaled by 2/3 to 20 each, so they meet without
    // overlapping and the middle vanishes.
    const float kx = left + right > c.width ? c.width / (left + right) : 1.f;
    const float ky = top + bottom > c.height ? c.height / (top + bottom) : 1.f;
    const float xc[4] = {0, left * kx, c.width - right * kx, c.width};
    const float yc[4] = {0, bottom * ky, c.height - top * ky, c.height};
    V2F_C4B_T2F v[16];
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            float u = 0, w = 0;
            uvAt(uv, xo[i] / o.width, yo[j] / o.height, u, w);
            // The 16 points form a grid numbered by rows from the bottom-left; the indices below
            // depend on this.
            v[j * 4 + i] = vertex(t, xc[i], yc[j], u, w, color);
        }
    }
    // Room for nine cells of two triangles, 9 * 6; n6 counts what is really used.
    uint16_t idx[54];
    size_t n6 = 0;
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            // Cells without width or height are left out, such as the caps of a centre that
            // reaches the edge.
            if (xc[i + 1] - xc[i] <= 0 || yc[j + 1] - yc[j] <= 0) continue;
            // The centre cell, i = j = 1, has corners 5, 6, 9 and 10: one step right adds 1 and
            // one row up adds 4.
            const auto bl = static_cast<uint16_t>(j * 4 + i);
            const uint16_t br = bl + 1, tl = bl + 4, tr = bl + 5;
            const uint16_t cell[6] = {bl, br, tl, tl, br, tr};
            for (uint16_t k : cell) idx[n6++] = k;
        }
    }
    gl->drawTriangles(name, blend_, v, 16, idx, n6);
}

}  // namespace engine
