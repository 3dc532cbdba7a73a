#pragma once
// A bar that shows a percentage of its image, filled from the left or from the right.

#include <string>

#include "engine/RefPtr.h"
#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
class SpriteFrame;
}

namespace engine::ui {

class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    static LoadingBar* create(const std::string& image, float percent = 0);
    ~LoadingBar() override;
    bool init() override;
    const char* getTypeName() const override { return "LoadingBar"; }

    bool loadTexture(const std::string& image);
    const std::string& getImageName() const { return image_; }
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }

    // The bar's size; the picture is stretched to it.
    void setContentSize(const Size& size) override;

    std::string getShownContent() const override { return image_; }

protected:
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    void updateBar();

    RefPtr<Sprite> sprite_;
    RefPtr<SpriteFrame> frame_;  // the whole picture
    std::string image_;
    float percent_ = 0;
    Direction direction_ = Direction::LEFT;
};

}  // namespace engine::ui
