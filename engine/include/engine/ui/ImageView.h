#pragma once
// A widget showing one image (a sprite frame name or an image file). Its content size follows
// the image unless set; a set size stretches the image, in nine slices when a centre rectangle
// is given.

#include <string>

#include "engine/RefPtr.h"
#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& image);
    ~ImageView() override;
    bool init() override;
    bool init(const std::string& image);
    const char* getTypeName() const override { return "ImageView"; }

    // False (and no picture) when the image cannot be found.
    bool loadTexture(const std::string& image);
    const std::string& getImageName() const { return image_; }
    // Fractions 0..1 of the image that stretch (nine-slice); an empty rect turns it off.
    void setCenterRectNormalized(const Rect& rect);
    // true (the default until a size is set): the content size follows the image.
    void ignoreContentAdaptWithSize(bool ignore);
    void setContentSize(const Size& size) override;
    Size getImageSize() const;

    std::string getShownContent() const override { return image_; }

protected:
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    void fitImage();

    RefPtr<Sprite> sprite_;
    std::string image_;
    Rect centerRect_;
    bool sizeFromImage_ = true;
};

}  // namespace engine::ui
