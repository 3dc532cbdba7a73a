#pragma once
// A panel: a widget that holds other nodes, with an optional background colour or image and
// optional clipping of its children to its rectangle. Touch is off by default.

#include <string>

#include "engine/RefPtr.h"
#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

class Layout : public Widget {
public:
    static Layout* create();
    ~Layout() override;
    bool init() override;
    const char* getTypeName() const override { return "Panel"; }

    void setBackGroundColor(const Color3B& color);
    void setBackGroundColorOpacity(std::uint8_t opacity);
    // Draws no colour again.
    void removeBackGroundColor();
    bool hasBackGroundColor() const { return hasColor_; }
    const Color3B& getBackGroundColor() const { return bgColor_; }
    std::uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }
    bool setBackGroundImage(const std::string& image);
    const std::string& getBackGroundImage() const { return bgImageName_; }
    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }

    void setContentSize(const Size& size) override;
    std::string getShownContent() const override { return bgImageName_; }

protected:
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

private:
    void fitBackground();

    bool hasColor_ = false;
    Color3B bgColor_ = Color3B::WHITE;
    std::uint8_t bgOpacity_ = 255;
    RefPtr<Sprite> bgImage_;
    RefPtr<Sprite> bgColorSprite_;
    std::string bgImageName_;
    bool clipping_ = false;
};

}  // namespace engine::ui
