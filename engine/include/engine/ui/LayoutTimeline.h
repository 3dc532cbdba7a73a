#pragma once
// A layout file's timeline running on a node (an instance of the layout, or a node inside one).
// It is an action: run it on the node with runAction(), then play a frame range, loop it, or
// stop it at a frame. It never finishes by itself; it stays on the node until stopped, so a
// later play can reuse it. Once stopped (stopAllActions, the node's cleanup or end) it no longer
// touches the node until it is run again; a frame chosen before running shows when it starts.
// See engine/docs/layout-format.md.

#include <functional>
#include <memory>
#include <string>

#include "engine/Action.h"
#include "engine/ui/TimelineData.h"

namespace engine {

class LayoutTimeline : public Action {
public:
    static LayoutTimeline* create(std::shared_ptr<const TimelineData> data);

    // Shows frame `start` now and plays to the timeline's last frame.
    void gotoFrameAndPlay(int start, bool loop = true);
    // Shows frame `start` now and plays to `end`; looped it goes on from `start` after `end`,
    // otherwise it stops on `end`.
    void gotoFrameAndPlay(int start, int end, bool loop);
    // Shows frame `frame` now and holds it.
    void gotoFrameAndPause(int frame);
    // Plays a named range of the file's "animations"; false when there is none of that name.
    bool play(const std::string& animationName, bool loop);
    void pause() { playing_ = false; }
    void resume();
    bool isPlaying() const { return playing_; }

    int getCurrentFrame() const { return currentFrame_; }
    int getStartFrame() const { return startFrame_; }
    int getEndFrame() const { return endFrame_; }
    int getDuration() const { return data_->duration; }
    bool isLooping() const { return loop_; }
    void setTimeSpeed(float speed) { speed_ = speed > 0 ? speed : speed_; }
    float getTimeSpeed() const { return speed_; }
    const TimelineData& data() const { return *data_; }

    // Called each time a play reaches its end frame (once for a play that does not loop).
    void setLastFrameCallFunc(std::function<void()> callback) { lastFrameCallback_ = std::move(callback); }
    void clearLastFrameCallFunc() { lastFrameCallback_ = nullptr; }

    // Action
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;
    void update(float) override {}
    LayoutTimeline* clone() const override;

    // The node the frames are applied to, while it runs on one.
    Node* getNode() const { return node_; }
    // Applies frame `frame` to the node's subtree without changing the play state.
    void applyFrame(int frame);

private:
    explicit LayoutTimeline(std::shared_ptr<const TimelineData> data);
    void reachEnd();

    std::shared_ptr<const TimelineData> data_;
    Node* node_ = nullptr;
    int startFrame_ = 0;
    int endFrame_ = 0;
    int currentFrame_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    float speed_ = 1.0f;
    bool frameChosen_ = false;  // a goto happened: show that frame when started
    double frameClock_ = 0;  // frames elapsed since the current frame was shown, as a fraction
    std::function<void()> lastFrameCallback_;
};

}  // namespace engine
