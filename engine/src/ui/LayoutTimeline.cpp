/*
 * Plays keyframed tracks on a node tree at sixty frames per second times a speed factor. Starting
 * the action stores the root node; a goto or play call chooses the frame range, and step turns
 * elapsed time into whole frames. Each change of frame goes through applyFrame, which samples the
 * shared timeline data and writes the values to the named nodes. Arriving at the end frame runs
 * the last-frame callback and, without looping, ends playback.
 */
#include "engine/ui/LayoutTimeline.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "ui/NodeImage.h"

namespace engine {
namespace {

constexpr double kFramesPerSecond = 60.0;

// First name anywhere in the subtree (depth first, the root included), the rest as children.
Node* findTarget(Node* root, const std::vector<std::string>& path) {
    // The first node named path[0] decides the result: if the remaining names do not lead down
    // from it, the search gives null and does not try another node of that name.
    if (!root || path.empty()) return nullptr;
    Node* first = nullptr;
    std::vector<Node*> stack{root};
    while (!stack.empty() && !first) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->getName() == path[0]) {
            first = n;
            break;
        }
        // Children are pushed in reverse so that the first child is popped first, which keeps the
        // search in document order when names repeat.
        const auto& children = n->getChildren();
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    for (size_t i = 1; first && i < path.size(); ++i) first = first->getChildByName(path[i]);
    return first;
}

// Rounds before clamping, so 254.6 gives 255 and -3 gives 0 instead of wrapping around.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

LayoutTimeline* LayoutTimeline::create(std::shared_ptr<const TimelineData> data) {
    if (!data) return nullptr;
    auto* t = new LayoutTimeline(std::move(data));
    t->autorelease();
    return t;
}

LayoutTimeline::LayoutTimeline(std::shared_ptr<const TimelineData> data) : data_(std::move(data)) {
    speed_ = data_->speed;
    endFrame_ = data_->duration;
}

// The copy shares the timeline data and takes over the speed. Range, current frame, looping and
// callback are not carried over, so it starts with the full duration as its end.
LayoutTimeline* LayoutTimeline::clone() const {
    auto* t = create(data_);
    t->speed_ = speed_;
    return t;
}

void LayoutTimeline::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    node_ = target;
    // A frame chosen before there was a target could not be shown, since applyFrame returns
    // without a node; it is applied now.
    if (frameChosen_) applyFrame(currentFrame_);
}

void LayoutTimeline::stop() {
    // stopped also when the node dies: never touch it again
    playing_ = false;
    node_ = nullptr;
    Action::stop();
}

void LayoutTimeline::gotoFrameAndPlay(int start, bool loop) { gotoFrameAndPlay(start, data_->duration, loop); }

void LayoutTimeline::gotoFrameAndPlay(int start, int end, bool loop) {
    startFrame_ = std::max(0, start);
    // An end before the start collapses to a one-frame range: start 10 and end 4 play just frame
    // 10.
    endFrame_ = std::max(startFrame_, end);
    loop_ = loop;
    currentFrame_ = startFrame_;
    frameClock_ = 0;
    playing_ = true;
    frameChosen_ = true;
    applyFrame(currentFrame_);
    // A one-frame range without looping is finished at once, and step would never arrive at its
    // end, so the end is reported here.
    if (startFrame_ == endFrame_ && !loop_) reachEnd();
}

void LayoutTimeline::gotoFrameAndPause(int frame) {
    // The playing range stays as it was, and the frame may lie beyond its end.
    currentFrame_ = std::max(0, frame);
    frameClock_ = 0;
    playing_ = false;
    frameChosen_ = true;
    applyFrame(currentFrame_);
}

bool LayoutTimeline::play(const std::string& animationName, bool loop) {
    const TimelineAnimation* a = data_->findAnimation(animationName);
    if (!a) return false;
    gotoFrameAndPlay(a->start, a->end, loop);
    return true;
}

// At the end of a range that does not loop there is nothing left to play, so the call has no
// effect there.
void LayoutTimeline::resume() {
    if (loop_ || currentFrame_ < endFrame_) playing_ = true;
}

void LayoutTimeline::reachEnd() {
    if (!loop_) playing_ = false;
    if (lastFrameCallback_) {
        RefPtr<LayoutTimeline> keep(this);  // the callback may stop this action
        auto callback = lastFrameCallback_;
        callback();
    }
}

void LayoutTimeline::step(float dt) {
    if (!playing_ || dt <= 0) return;
    frameClock_ += static_cast<double>(dt) * kFramesPerSecond * speed_;
    // a little slack so that sixty steps of 1/60 s make sixty frames
    int advance = static_cast<int>(std::floor(frameClock_ + 1e-4));
    if (advance <= 0) return;
    frameClock_ -= advance;
    if (frameClock_ < 0) frameClock_ = 0;
    int length = endFrame_ - startFrame_ + 1;
    // Whole loops are dropped but the phase is kept: with a length of 10, an advance of 57 becomes
    // 7 + 10 = 17. The extra loop ensures the end is still passed and reported.
    if (loop_ && advance > 2 * length) advance = advance % length + length;  // bound the work
    while (advance > 0 && playing_) {
        if (currentFrame_ < endFrame_) {
            // Jumps straight to the end frame at most, so frames in between are not applied, but
            // the end never goes unreported.
            int steps = std::min(advance, endFrame_ - currentFrame_);
            currentFrame_ += steps;
            advance -= steps;
            applyFrame(currentFrame_);
            if (currentFrame_ == endFrame_) reachEnd();
        } else if (loop_) {
            // after the end frame comes the start frame
            currentFrame_ = startFrame_;
            --advance;
            applyFrame(currentFrame_);
            if (startFrame_ == endFrame_) reachEnd();
        } else {
            playing_ = false;
        }
    }
}

void LayoutTimeline::applyFrame(int frame) {
    if (!node_) return;
    for (const auto& track : data_->tracks) {
        // Targets are looked up anew for each frame, so nodes may come and go during playback; a
        // track without its node is skipped.
        Node* n = findTarget(node_, track.target);
        if (!n) continue;
        TimelineSample s = sampleTrack(track, frame);
        switch (track.property) {
        case TimelineProperty::Position: n->setPosition(Vec2(s.value[0], s.value[1])); break;
        case TimelineProperty::Scale: n->setScale(s.value[0], s.value[1]); break;
        case TimelineProperty::Rotation: n->setRotation(s.value[0]); break;
        case TimelineProperty::Opacity: n->setOpacity(toByte(s.value[0])); break;
        case TimelineProperty::Color:
            n->setColor(Color3B{toByte(s.value[0]), toByte(s.value[1]), toByte(s.value[2])});
            break;
        case TimelineProperty::Visible: n->setVisible(s.flag); break;
        case TimelineProperty::Image: setNodeImage(n, *s.image); break;
        }
    }
}

}  // namespace engine
