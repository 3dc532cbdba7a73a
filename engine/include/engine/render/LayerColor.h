#pragma once
// A layer filled with one colour (its alpha times the displayed opacity), and one filled with a
// linear gradient between two colours along a direction.

#include "engine/Layer.h"
#include "engine/Math.h"
#include "engine/render/BlendFunc.h"

namespace engine {

class LayerColor : public Layer {
public:
    // The size of the window when not given.
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    const char* getTypeName() const override { return "LayerColor"; }

    // The colour's alpha becomes the layer's opacity, as the fill is drawn with it.
    void setColorAndOpacity(const Color4B& color);
    void changeWidth(float w) { setContentSize(Size(w, getContentSize().height)); }
    void changeHeight(float h) { setContentSize(Size(getContentSize().width, h)); }
    void changeWidthAndHeight(float w, float h) { setContentSize(Size(w, h)); }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    LayerColor() = default;
    bool initWithColor(const Color4B& color, float width, float height);
    // Colours of the corners bottom-left, bottom-right, top-left, top-right before the node tint.
    virtual void cornerColors(Color4B out[4]) const;
    BlendFunc blend_ = BlendFunc::ALPHA_NON_PREMULTIPLIED;
};

class LayerGradient : public LayerColor {
public:
    // Along (0, -1) (top to bottom) when no vector is given.
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& along);
    const char* getTypeName() const override { return "LayerGradient"; }

    void setStartColor(const Color4B& c) { start_ = c; }
    void setEndColor(const Color4B& c) { end_ = c; }
    const Color4B& getStartColor() const { return start_; }
    const Color4B& getEndColor() const { return end_; }
    void setVector(const Vec2& along) { along_ = along; }
    const Vec2& getVector() const { return along_; }

protected:
    void cornerColors(Color4B out[4]) const override;

private:
    LayerGradient() = default;
    Color4B start_, end_;
    Vec2 along_{0, -1};
};

}  // namespace engine
