#include "puzzle/PuzzleServices.h"

#include "LeaderBoard.h"
#include "app/FlowSelector.h"
#include "app/HostBridge.h"
#include "app/ZelkSDK.h"
#include "engine/Action.h"
#include "engine/Node.h"
#include "engine/render/LayerColor.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ProgressTimer.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/Sprite.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutTimeline.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#include "state/MusicHelper.h"

namespace puzzle::services {

void track(const std::string& event) { HostBridge::track(event); }
void trackEvent(const std::string& name, const std::string& values) { HostBridge::trackEvent(name, values); }
void trackEvent(const std::string& name, const std::string& a, const std::string& b, int n) {
    HostBridge::trackEvent(name, a, b, n);
}
int remoteInt(const std::string& key) { return HostBridge::getRemoteConfigInt(key); }
bool remoteBool(const std::string& key) { return HostBridge::getRemoteConfigBoolean(key); }
std::string remoteString(const std::string& key) { return HostBridge::getRemoteConfigString(key); }
bool isLogin() { return HostBridge::isLogin(); }
void closeNativeBanner(const std::string& slot) { HostBridge::closeNativeBanner(slot); }
void pauseGame() { HostBridge::pauseGame(); }
bool hasRewardAd(const std::string& tag) { return ZelkSDK::hasRewardAd(tag); }
void showRewardAd(const std::string& tag, std::function<void(bool)> done) { ZelkSDK::showRewardAd(tag, std::move(done)); }

// Logs in only when the remote value selects it, the host reports a login and no user id is held
// yet, so repeated calls after a successful login that sets the id do nothing. The outcome is
// ignored.
void leaderboardLoginIfWanted() {
    if (remoteString("leaderboard") != "fb") return;
    if (!isLogin()) return;
    if (!zelk::LeaderBoard::user_id.empty()) return;
    zelk::LeaderBoard::login([](bool) {});
}
void updateScoreAchievement(int score) { zelk::LeaderBoard::updateScoreAchievement(score); }
void uploadScoreIfPossible(int score) { zelk::LeaderBoard::uploadScoreIfPossible(score); }

int playEffect(const std::string& file) {
    return MusicHelper::shared()->playEffect(file.c_str(), false);
}

void stopEffect(int id) {
    MusicHelper::shared()->stopEffect(id);
}

void playMusic(const std::string& file, bool loop) {
    MusicHelper::shared()->playMusic(file.c_str(), loop);
}

void flowNext() {
    FlowSelector::shared()->next();
}

engine::Node* loadLayout(const std::string& name) {
    return engine::LayoutLoader::createNode(name);
}

void layoutToSize(engine::Node* root, const engine::Size& size) {
    if (!root) return;
    engine::LayoutLoader::layoutToSize(root, size);
}

engine::Action* createTimeline(const std::string& name) {
    return engine::LayoutLoader::createTimeline(name);
}

void timelineShowFrame(engine::Action* timeline, int frame) {
    // Null or an action of another type is ignored, so cells without a timeline need no check at
    // the call. Look 3 of a cell picture arrives here as frame 15.
    if (auto* t = dynamic_cast<engine::LayoutTimeline*>(timeline)) t->gotoFrameAndPause(frame);
}

void timelinePlay(engine::Action* timeline, int from, int to, bool loop) {
    if (auto* t = dynamic_cast<engine::LayoutTimeline*>(timeline)) t->gotoFrameAndPlay(from, to, loop);
}

std::string imageOf(engine::Node* node) {
    return node ? engine::LayoutLoader::getImageName(node) : "";
}

// Falls back to an empty node when the name is empty or the sprite cannot be made, so callers can
// name the result and add it as a child at once.
engine::Node* makeImageSprite(const std::string& image) {
    if (!image.empty()) {
        if (engine::Node* s = engine::Sprite::create(image)) return s;
    }
    return engine::Node::create();
}

engine::Node* makeSkeleton(const std::string& json, const std::string& atlas, float scale) {
    return engine::SkeletonAnimation::createWithJsonFile(json, atlas, scale);
}

// If the node is not a skeleton nothing plays and done is not called, so a caller must not count
// on it for a step that has to happen.
void playSkeletonOnce(engine::Node* skeleton, const std::string& animation, std::function<void()> done) {
    auto* s = dynamic_cast<engine::SkeletonAnimation*>(skeleton);
    if (!s) return;
    // Set before the animation starts, so its completion cannot be missed. The listener keeps its
    // own copy of done, which may be empty.
    s->setCompleteListener([done](const engine::TrackEntry&) {
        if (done) done();
    });
    s->setAnimation(0, animation, false);
}

void pauseSkeleton(engine::Node* skeleton) {
    if (skeleton) skeleton->pause();
}

engine::Node* makeProgressRing(const std::string& image) {
    // The cast tells a real sprite from the bare node that stands in for a missing image; a ring
    // can be built only from the former.
    if (auto* sprite = dynamic_cast<engine::Sprite*>(makeImageSprite(image))) {
        auto* ring = engine::ProgressTimer::create(sprite);
        ring->setType(engine::ProgressTimer::Type::RADIAL);
        ring->setReverseDirection(true);
        ring->setPercentage(100);
        return ring;
    }
    return engine::Node::create();
}

void setProgressPercent(engine::Node* ring, float percent) {
    // Does nothing for the plain node that makeProgressRing returns without an image.
    if (auto* p = dynamic_cast<engine::ProgressTimer*>(ring)) p->setPercentage(percent);
}

engine::Node* playParticlesBeside(engine::Node* node, const std::string& file, const engine::Vec2& offset) {
    // The particles become a sibling of the node, so a node without a parent has nowhere to put
    // them and gets null.
    if (!node || !node->getParent()) return nullptr;
    auto* particles = engine::ParticleSystem::create(file);
    if (!particles) return nullptr;
    particles->setAutoRemoveOnFinish(true);
    // Both share one parent and so one coordinate space: a node at (100, 50) with offset (0, 20)
    // puts the particles at (100, 70).
    particles->setPosition(node->getPosition() + offset);
    node->getParent()->addChild(particles, 1);
    return particles;
}

}  // namespace puzzle::services
