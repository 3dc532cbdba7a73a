#pragma once
// A picture drawn as textured triangles with the node's full world transform, colour and
// displayed opacity. It shows a sprite frame (from a sheet, or a whole image file); the picture
// fills the content size, which starts as the frame's original size. With a centre rectangle
// it is drawn nine-sliced: the borders keep their size and the centre stretches.

#include <string>

#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"

namespace engine {

class Sprite : public Node {
public:
    // An empty sprite (shows nothing until given a texture or frame).
    static Sprite* create();
    // An image file through the search paths; "#name" means the sprite frame of that name, and a
    // name that is no file but a known sprite frame shows that frame. nullptr when neither exists.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // nullptr (with a log line) when no sheet added so far has the frame.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    const char* getTypeName() const override { return "Sprite"; }

    // Shows a whole image (content size and texture rectangle follow it). False when the file
    // cannot be loaded; the sprite keeps what it showed.
    bool setTexture(const std::string& filename);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    // The part of the texture shown, in texture pixels from the top-left.
    void setTextureRect(const Rect& rect, bool rotated = false, const Size& untrimmedSize = Size::ZERO);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rotated_; }

    void setSpriteFrame(SpriteFrame* frame);
    // False (with a log line) when the frame is unknown; the sprite keeps what it showed.
    bool setSpriteFrame(const std::string& frameName);
    // The frame shown (one is made for a plain texture).
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;
    // The file or frame name last shown, for dumps and tests.
    const std::string& getResourceName() const { return resourceName_; }

    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }

    // Centre rectangle as fractions of the picture, measured from its top-left; (0, 0, 1, 1)
    // (the default) stretches the whole picture. Values are clamped into the picture.
    void setCenterRectNormalized(const Rect& rectTopLeft);
    const Rect& getCenterRectNormalized() const { return centerNormalized_; }
    // The same in picture points (cap insets), from the top-left.
    void setCenterRect(const Rect& rectInPoints);
    bool isNineSliced() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    Sprite() = default;
    bool initWithFile(const std::string& filename);

private:
    void showFrame(SpriteFrame* frame);

    RefPtr<Texture2D> texture_;
    mutable RefPtr<SpriteFrame> frame_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    Rect centerNormalized_{0, 0, 1, 1};
    std::string resourceName_;
};

}  // namespace engine
