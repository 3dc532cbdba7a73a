/*
 * Builds and runs two things over the game: a queue of toasts and a rewarded video that is really
 * a countdown panel. showToast and showVideo set the state, update advances it and places the
 * nodes, and click or closeVideo ends the video. A negative videoId_ means no video, and the toast
 * on show is the front of the queue. The toast panel has the higher z-order, so it draws above the
 * video.
 */
#include "Overlay.h"

#include <cmath>

#include "engine/Node.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"

namespace desktop {

using engine::Color3B;
using engine::Size;
using engine::Vec2;

namespace {
engine::ui::Layout* panel(const Color3B& color, std::uint8_t opacity, const Size& size) {
    auto* p = engine::ui::Layout::create();
    p->setBackGroundColor(color);
    p->setBackGroundColorOpacity(opacity);
    p->setContentSize(size);
    return p;
}

// The anchor is the text's middle, so a position of (110, 40) centres it in a 220 by 80 button.
engine::ui::Text* label(const std::string& text, float size) {
    auto* t = engine::ui::Text::create(text, "", size);
    t->setAnchorPoint(Vec2(0.5f, 0.5f));
    return t;
}

engine::ui::Layout* buttonPanel(const std::string& text, const Color3B& color) {
    auto* b = panel(color, 255, Size(220, 80));
    auto* t = label(text, 34);
    t->setPosition(Vec2(110, 40));
    b->addChild(t);
    return b;
}

// Hidden nodes take no click, which keeps "Collect" out of reach until the countdown ends. Points
// on the edge count as inside.
bool inside(engine::Node* n, const Vec2& world) {
    if (!n || !n->isVisible()) return false;
    Vec2 p = n->convertToNodeSpace(world);
    return p.x >= 0 && p.y >= 0 && p.x <= n->getContentSize().width && p.y <= n->getContentSize().height;
}
}  // namespace

Overlay::Overlay() : root_(engine::Node::create()) {
    videoPanel_ = panel(Color3B(10, 10, 20), 235, Size(720, 1280));
    videoPanel_->setVisible(false);
    videoText_ = label("", 40);
    videoPanel_->addChild(videoText_.get());
    closeButton_ = buttonPanel("Close", Color3B(120, 40, 40));
    videoPanel_->addChild(closeButton_.get());
    collectButton_ = buttonPanel("Collect", Color3B(40, 120, 60));
    collectButton_->setVisible(false);
    videoPanel_->addChild(collectButton_.get());
    root_->addChild(videoPanel_.get(), 1);

    toastPanel_ = panel(Color3B(30, 30, 30), 210, Size(600, 80));
    toastPanel_->setVisible(false);
    toastText_ = label("", 30);
    toastPanel_->addChild(toastText_.get());
    root_->addChild(toastPanel_.get(), 2);
}

Overlay::~Overlay() = default;

void Overlay::showToast(const std::string& text) {
    toasts_.push_back(text);
    // Only a toast that finds the queue empty starts at once; later ones wait for update to bring
    // them to the front.
    if (toasts_.size() == 1) {
        toastLeft_ = kToastSeconds;
        rebuildToast();
    }
}

void Overlay::rebuildToast() {
    if (toasts_.empty()) {
        toastPanel_->setVisible(false);
        return;
    }
    toastText_->setString(toasts_.front());
    Size ts = toastText_->getContentSize();
    // The panel is 60 wider than its text but at least 200: a text 100 wide gets 200, one 300 wide
    // gets 360.
    toastPanel_->setContentSize(Size(std::fmax(200.0f, ts.width + 60), ts.height + 30));
    toastText_->setPosition(Vec2(toastPanel_->getContentSize().width / 2, toastPanel_->getContentSize().height / 2));
    toastPanel_->setVisible(true);
}

void Overlay::showVideo(int id, std::function<void(int, bool)> done) {
    // This must come before the fields below are set, or the older video's callback would be
    // overwritten and never run.
    if (videoId_ >= 0) finishVideo(false);  // one video at a time: the older one counts as closed
    videoId_ = id;
    videoDone_ = std::move(done);
    videoLeft_ = kVideoSeconds;
    // No countdown value is -1, so the next update is sure to write the text.
    shownSeconds_ = -1;
    collectButton_->setVisible(false);
    videoPanel_->setVisible(true);
}

// The state is cleared before the callback runs, so a callback that calls showVideo keeps its new
// video, and a second close finds nothing left to call.
void Overlay::finishVideo(bool watched) {
    int id = videoId_;
    auto done = std::move(videoDone_);
    videoId_ = -1;
    videoDone_ = nullptr;
    videoPanel_->setVisible(false);
    if (done) done(id, watched);
}

void Overlay::update(float dt, const Size& visible, const Vec2& origin) {
    root_->setPosition(origin);
    if (videoId_ >= 0) {
        videoPanel_->setContentSize(visible);
        videoLeft_ = std::fmax(0.0f, videoLeft_ - dt);
        // Rounding up shows 5 for 4.98 seconds left and reaches 0 only when the time is fully
        // gone, the same moment "Collect" appears. The text is set only when the whole second
        // changes.
        int seconds = static_cast<int>(std::ceil(videoLeft_));
        if (seconds != shownSeconds_) {
            shownSeconds_ = seconds;
            videoText_->setString(seconds > 0 ? "Rewarded video  " + std::to_string(seconds)
                                              : "Video finished");
        }
        videoText_->setPosition(Vec2(visible.width / 2, visible.height / 2 + 80));
        closeButton_->setPosition(Vec2(visible.width - 240, visible.height - 100));
        collectButton_->setPosition(Vec2(visible.width / 2 - 110, visible.height / 2 - 120));
        collectButton_->setVisible(videoLeft_ <= 0);
    }
    if (!toasts_.empty()) {
        toastLeft_ -= dt;
        if (toastLeft_ <= 0) {
            // One toast at most leaves per update, however long `dt` is, and the next one gets its
            // full time.
            toasts_.pop_front();
            toastLeft_ = kToastSeconds;
            rebuildToast();
        }
        // Read after rebuildToast, since a new text may have changed the width used for centring.
        Size ps = toastPanel_->getContentSize();
        toastPanel_->setPosition(Vec2((visible.width - ps.width) / 2, 160));
    }
}

bool Overlay::click(const Vec2& designPoint) {
    if (videoId_ < 0) return false;
    if (inside(closeButton_.get(), designPoint))
        finishVideo(false);
    else if (inside(collectButton_.get(), designPoint))
        finishVideo(true);
    return true;  // the video covers the game
}

}  // namespace desktop
