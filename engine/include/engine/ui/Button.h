#pragma once
// A push button: normal, pressed and disabled images (pressed and disabled fall back to the
// normal one), an optional title, and an optional zoom while pressed. Touch is on by default.

#include <string>

#include "engine/RefPtr.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace engine::ui {

class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "");
    ~Button() override;
    bool init() override;
    bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);
    const char* getTypeName() const override { return "Button"; }

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled);
    void loadTextureNormal(const std::string& image);
    void loadTexturePressed(const std::string& image);
    void loadTextureDisabled(const std::string& image);
    const std::string& getNormalImage() const { return normalName_; }
    const std::string& getPressedImage() const { return pressedName_; }
    const std::string& getDisabledImage() const { return disabledName_; }

    void setTitleText(const std::string& text);
    const std::string& getTitleText() const { return titleText_; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleFontSize_; }
    void setTitleFontName(const std::string& fontFile);
    void setTitleColor(const Color3B& color);
    const Color3B& getTitleColor() const { return titleColor_; }

    // Grows the pressed look by this fraction (0 = off, the default).
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }
    void setPressedActionEnabled(bool enabled) { zoomScale_ = enabled ? (zoomScale_ > 0 ? zoomScale_ : 0.1f) : 0.0f; }

    void ignoreContentAdaptWithSize(bool ignore);
    void setContentSize(const Size& size) override;

    // The image shown now: disabled, pressed or normal.
    std::string getShownContent() const override;

protected:
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    void onLookChanged() override {}

private:
    enum class Look { Normal, Pressed, Disabled };
    Look currentLook() const;
    Sprite* spriteFor(Look look) const;
    void fitImages();
    void layoutTitle();

    RefPtr<Sprite> normal_, pressed_, disabled_;
    std::string normalName_, pressedName_, disabledName_;
    RefPtr<Label> title_;  // drawn over the image, not a child
    std::string titleText_;
    std::string titleFont_;
    float titleFontSize_ = 24;
    Color3B titleColor_ = Color3B::WHITE;
    float zoomScale_ = 0;
    bool sizeFromImage_ = true;
};

}  // namespace engine::ui
