#pragma once
// What the desktop host draws over the game in the window: toasts for two seconds each and the
// rewarded "video", a dark screen with a short countdown that the player finishes (collecting
// the reward) or closes.

#include <deque>
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/RefPtr.h"

namespace engine {
class Node;
namespace ui {
class Layout;
class Text;
}  // namespace ui
}  // namespace engine

namespace desktop {

class Overlay {
public:
    static constexpr float kToastSeconds = 2.0f;
    static constexpr float kVideoSeconds = 5.0f;

    Overlay();
    ~Overlay();

    // The node to draw after the scene (design coordinates of the visible area).
    engine::Node* root() const { return root_.get(); }

    void showToast(const std::string& text);
    // `done(watched)` runs once, when the player collects or closes.
    void showVideo(int id, std::function<void(int id, bool watched)> done);
    bool isVideoShowing() const { return videoId_ >= 0; }
    // The player closes the video (no reward).
    void closeVideo() {
        if (videoId_ >= 0) finishVideo(false);
    }

    // Advances the countdown and the toasts; lays the overlay out for the visible area.
    void update(float dt, const engine::Size& visibleSize, const engine::Vec2& visibleOrigin);
    // A click in design coordinates while the video shows: true when the overlay took it.
    bool click(const engine::Vec2& designPoint);

private:
    void finishVideo(bool watched);
    void rebuildToast();

    engine::RefPtr<engine::Node> root_;
    engine::RefPtr<engine::ui::Layout> videoPanel_;
    engine::RefPtr<engine::ui::Text> videoText_;
    engine::RefPtr<engine::ui::Layout> closeButton_;
    engine::RefPtr<engine::ui::Layout> collectButton_;
    engine::RefPtr<engine::ui::Layout> toastPanel_;
    engine::RefPtr<engine::ui::Text> toastText_;
    std::deque<std::string> toasts_;
    float toastLeft_ = 0;
    int videoId_ = -1;
    float videoLeft_ = 0;
    int shownSeconds_ = -1;
    std::function<void(int, bool)> videoDone_;
};

}  // namespace desktop
