#include "puzzle/PuzzleServices.h"

#include "LeaderBoard.h"
#include "app/HostBridge.h"
#include "app/ZelkSDK.h"
#include "engine/Log.h"
#include "engine/Node.h"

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

void leaderboardLoginIfWanted() {
    if (remoteString("leaderboard") != "fb") return;
    if (!isLogin()) return;
    if (!zelk::LeaderBoard::user_id.empty()) return;
    zelk::LeaderBoard::login([](bool) {});
}
void updateScoreAchievement(int score) { zelk::LeaderBoard::updateScoreAchievement(score); }
void uploadScoreIfPossible(int score) { zelk::LeaderBoard::uploadScoreIfPossible(score); }

}  // namespace puzzle::services

// ---- sounds, flow, layouts and pictures: through the engine parts present in this build ----

#include "engine/Action.h"
#include "engine/ActionsInstant.h"
#include "engine/Layer.h"
#if __has_include("state/MusicHelper.h")
#include "state/MusicHelper.h"
#define PUZZLE_HAS_MUSIC 1
#endif
#if __has_include("app/FlowSelector.h")
#include "app/FlowSelector.h"
#define PUZZLE_HAS_FLOW 1
#endif
#if __has_include("engine/ui/LayoutLoader.h")
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutTimeline.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/Widget.h"
#define PUZZLE_HAS_UI 1
#endif
#if __has_include("engine/render/Sprite.h")
#include "engine/render/Sprite.h"
#define PUZZLE_HAS_SPRITE 1
#endif
#if __has_include("engine/render/LayerColor.h")
#include "engine/render/LayerColor.h"
#define PUZZLE_HAS_LAYER_COLOR 1
#endif
#if __has_include("engine/render/ProgressTimer.h")
#include "engine/render/ProgressTimer.h"
#define PUZZLE_HAS_PROGRESS 1
#endif
#if __has_include("engine/render/SkeletonAnimation.h")
#include "engine/render/SkeletonAnimation.h"
#define PUZZLE_HAS_SKELETON 1
#endif
#if __has_include("engine/render/ParticleSystem.h")
#include "engine/render/ParticleSystem.h"
#define PUZZLE_HAS_PARTICLES 1
#endif

namespace puzzle::services {

int playEffect(const std::string& file) {
#ifdef PUZZLE_HAS_MUSIC
    return MusicHelper::shared()->playEffect(file.c_str(), false);
#else
    (void)file;
    return -1;
#endif
}

void stopEffect(int id) {
#ifdef PUZZLE_HAS_MUSIC
    MusicHelper::shared()->stopEffect(id);
#else
    (void)id;
#endif
}

void playMusic(const std::string& file, bool loop) {
#ifdef PUZZLE_HAS_MUSIC
    MusicHelper::shared()->playMusic(file.c_str(), loop);
#else
    (void)file;
    (void)loop;
#endif
}

void flowNext() {
#ifdef PUZZLE_HAS_FLOW
    FlowSelector::shared()->next();
#endif
}

engine::Node* loadLayout(const std::string& name) {
#ifdef PUZZLE_HAS_UI
    return engine::LayoutLoader::createNode(name);
#else
    (void)name;
    return nullptr;
#endif
}

void layoutToSize(engine::Node* root, const engine::Size& size) {
    if (!root) return;
#ifdef PUZZLE_HAS_UI
    engine::LayoutLoader::layoutToSize(root, size);
#else
    root->setContentSize(size);
#endif
}

engine::Action* createTimeline(const std::string& name) {
#ifdef PUZZLE_HAS_UI
    return engine::LayoutLoader::createTimeline(name);
#else
    (void)name;
    return nullptr;
#endif
}

void timelineShowFrame(engine::Action* timeline, int frame) {
#ifdef PUZZLE_HAS_UI
    if (auto* t = dynamic_cast<engine::LayoutTimeline*>(timeline)) t->gotoFrameAndPause(frame);
#else
    (void)timeline;
    (void)frame;
#endif
}

void timelinePlay(engine::Action* timeline, int from, int to, bool loop) {
#ifdef PUZZLE_HAS_UI
    if (auto* t = dynamic_cast<engine::LayoutTimeline*>(timeline)) t->gotoFrameAndPlay(from, to, loop);
#else
    (void)timeline;
    (void)from;
    (void)to;
    (void)loop;
#endif
}

void setLabelText(engine::Node* label, const std::string& text) {
#ifdef PUZZLE_HAS_UI
    if (auto* atlas = dynamic_cast<engine::ui::TextAtlas*>(label)) atlas->setString(text);
#else
    (void)label;
    (void)text;
#endif
}

std::string labelText(engine::Node* label) {
#ifdef PUZZLE_HAS_UI
    if (auto* atlas = dynamic_cast<engine::ui::TextAtlas*>(label)) return atlas->getString();
#else
    (void)label;
#endif
    return "";
}

bool onWidgetTouch(engine::Node* widget, std::function<void(int)> handler) {
#ifdef PUZZLE_HAS_UI
    auto* w = dynamic_cast<engine::ui::Widget*>(widget);
    if (!w) return false;
    w->addTouchEventListener([handler](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        handler(static_cast<int>(type));
    });
    return true;
#else
    (void)widget;
    (void)handler;
    return false;
#endif
}

void setWidgetTouchEnabled(engine::Node* widget, bool enabled) {
#ifdef PUZZLE_HAS_UI
    if (auto* w = dynamic_cast<engine::ui::Widget*>(widget)) w->setTouchEnabled(enabled);
#else
    (void)widget;
    (void)enabled;
#endif
}

std::string imageOf(engine::Node* node) {
#ifdef PUZZLE_HAS_UI
    if (auto* w = dynamic_cast<engine::ui::Widget*>(node)) return w->getShownContent();
#else
    (void)node;
#endif
    return "";
}

engine::Node* makeColorLayer(const engine::Color4B& color, const engine::Size& size) {
#ifdef PUZZLE_HAS_LAYER_COLOR
    return engine::LayerColor::create(color, size.width, size.height);
#else
    (void)color;
    engine::Layer* layer = engine::Layer::create();
    layer->setContentSize(size);
    return layer;
#endif
}

engine::Node* makeImageSprite(const std::string& image) {
#ifdef PUZZLE_HAS_SPRITE
    if (!image.empty()) {
        if (engine::Node* s = engine::Sprite::create(image)) return s;
    }
#endif
    (void)image;
    return engine::Node::create();
}

engine::Node* makeSkeleton(const std::string& json, const std::string& atlas, float scale) {
#ifdef PUZZLE_HAS_SKELETON
    return engine::SkeletonAnimation::createWithJsonFile(json, atlas, scale);
#else
    (void)json;
    (void)atlas;
    (void)scale;
    return nullptr;
#endif
}

void playSkeletonOnce(engine::Node* skeleton, const std::string& animation, std::function<void()> done) {
#ifdef PUZZLE_HAS_SKELETON
    auto* s = dynamic_cast<engine::SkeletonAnimation*>(skeleton);
    if (!s) return;
    s->setCompleteListener([done](const engine::TrackEntry&) {
        if (done) done();
    });
    s->setAnimation(0, animation, false);
#else
    (void)skeleton;
    (void)animation;
    (void)done;
#endif
}

void pauseSkeleton(engine::Node* skeleton) {
    if (skeleton) skeleton->pause();
}

engine::Node* makeProgressRing(const std::string& image) {
#ifdef PUZZLE_HAS_PROGRESS
    if (auto* sprite = dynamic_cast<engine::Sprite*>(makeImageSprite(image))) {
        auto* ring = engine::ProgressTimer::create(sprite);
        ring->setType(engine::ProgressTimer::Type::RADIAL);
        ring->setReverseDirection(true);
        ring->setPercentage(100);
        return ring;
    }
#endif
    (void)image;
    return engine::Node::create();
}

void setProgressPercent(engine::Node* ring, float percent) {
#ifdef PUZZLE_HAS_PROGRESS
    if (auto* p = dynamic_cast<engine::ProgressTimer*>(ring)) p->setPercentage(percent);
#else
    (void)ring;
    (void)percent;
#endif
}

engine::Node* playParticlesBeside(engine::Node* node, const std::string& file, const engine::Vec2& offset) {
    if (!node || !node->getParent()) return nullptr;
#ifdef PUZZLE_HAS_PARTICLES
    auto* particles = engine::ParticleSystem::create(file);
    if (!particles) return nullptr;
    particles->setAutoRemoveOnFinish(true);
    particles->setPosition(node->getPosition() + offset);
    node->getParent()->addChild(particles, 1);
    return particles;
#else
    (void)file;
    (void)offset;
    return nullptr;
#endif
}

}  // namespace puzzle::services
