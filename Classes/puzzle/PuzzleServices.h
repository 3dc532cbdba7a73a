#pragma once
// The main puzzle's calls out of the scene: sounds, host calls (analytics, remote values,
// rewarded videos), the leaderboard and the flow queue, and the few picture types it builds in
// code. One place, so the scene code reads as the game's own steps.

#include <functional>
#include <string>

#include "engine/Math.h"

#include "engine/Color.h"
#include "engine/Size.h"
#include "screens/ScreenUi.h"

namespace engine {
class Action;
class Node;
}

namespace puzzle::services {

// Sounds (through the game's audio front end).
int playEffect(const std::string& file);
void stopEffect(int id);
void playMusic(const std::string& file, bool loop);

// Host.
void track(const std::string& event);
void trackEvent(const std::string& name, const std::string& values);
void trackEvent(const std::string& name, const std::string& a, const std::string& b, int n);
int remoteInt(const std::string& key);
bool remoteBool(const std::string& key);
std::string remoteString(const std::string& key);
bool isLogin();
void closeNativeBanner(const std::string& slot);
void pauseGame();
bool hasRewardAd(const std::string& tag);
// done(true) when the video was watched to the end; a host without videos answers false later.
void showRewardAd(const std::string& tag, std::function<void(bool)> done);

// Leaderboard.
void leaderboardLoginIfWanted();
void updateScoreAchievement(int score);
void uploadScoreIfPossible(int score);

// Flow queue.
void flowNext();

// Layouts and widgets.
engine::Node* loadLayout(const std::string& name);  // null (with a log line) when missing
void layoutToSize(engine::Node* root, const engine::Size& size);
// A layout file's timeline (an action to run on an instance), or null.
engine::Action* createTimeline(const std::string& name);
void timelineShowFrame(engine::Action* timeline, int frame);
void timelinePlay(engine::Action* timeline, int from, int to, bool loop);
// Labels and widget touches: the screens' helpers.
using screenui::labelText;
using screenui::onWidgetTouch;
using screenui::setLabelText;
using screenui::setWidgetTouchEnabled;
// The image a widget shows, or "".
std::string imageOf(engine::Node* node);
using screenui::makeColorLayer;

// Pictures.
engine::Node* makeImageSprite(const std::string& image);  // a bare node when the image is missing
engine::Node* makeSkeleton(const std::string& json, const std::string& atlas, float scale);
// Plays `animation` once on track 0; done runs when it completes.
void playSkeletonOnce(engine::Node* skeleton, const std::string& animation, std::function<void()> done);
void pauseSkeleton(engine::Node* skeleton);
// A radial progress display of `image`, reverse direction, at 100 %.
engine::Node* makeProgressRing(const std::string& image);
void setProgressPercent(engine::Node* ring, float percent);
// A particle system placed at node's position + offset beside it (z-order 1); removes itself when done.
engine::Node* playParticlesBeside(engine::Node* node, const std::string& file, const engine::Vec2& offset);

}  // namespace puzzle::services

namespace puzzle {
using services::makeImageSprite;
}
