/*
 * Gathers helpers that keep no state of their own: date arithmetic, screen-shape tests, and
 * starting timelines and particles on nodes. The shape tests parse the host's two values afresh on
 * each call. Both timeline calls go through runTimeline and differ only in the frame command that
 * follows.
 */
#include "state/uiTools.h"

#include <cstdlib>

#include "engine/Node.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutTimeline.h"
#include "state/EngineGlue.h"
#include "state/GameClock.h"
#include "state/HostConfig.h"

namespace {

// 2000 is a leap year and 1900 is not.
bool isLeap(int y) { return (y % 400 == 0) || (y % 4 == 0 && y % 100 != 0); }

struct ScreenRatio {
    int w = 0;
    int h = 0;
    bool valid = false;
    float r = 0.0f;
};

ScreenRatio screenRatio() {
    ScreenRatio s;
    // atoi turns text that is not a number into 0. A zero height skips the division and leaves
    // valid false, so every shape test then answers false.
    s.w = std::atoi(HostConfig::getConfig(4).c_str());
    s.h = std::atoi(HostConfig::getConfig(5).c_str());
    if (s.h != 0) {
        s.r = static_cast<float>(s.w) / static_cast<float>(s.h);
        s.valid = true;
    }
    return s;
}

// Both ends count as inside. 800 x 1280 gives 0.625 and passes the pad test, while 720 x 1280
// gives 0.5625 and passes none of the three.
bool inRange(const ScreenRatio& s, double lo, double hi) {
    const double r = s.r;
    return s.valid && r >= lo && r <= hi;
}

}  // namespace

MyDate uiTools::getcurrTime() {
    const std::tm t = GameClock::localTime();
    return MyDate{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday};
}

int uiTools::GetAbsDays(MyDate date) {
    static const int monthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int y = date.year - 1;
    // Counts the whole years before this one with their leap days. For 1 March 2024 that is 738395
    // + 505 - 20 + 5 = 738885; January and the leap February add 60, giving 738945.
    int days = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < date.month && m <= 12; ++m) {
        days += monthDays[m - 1];
        if (m == 2 && isLeap(date.year)) {
            days += 1;
        }
    }
    return days + date.day - 1;
}

bool uiTools::isandroidPad() {
    const ScreenRatio s = screenRatio();
    glue::log("====>a=%d,====>b=%d", s.w, s.h);
    return inRange(s, 0.62, 0.65);
}

bool uiTools::isFullScreenPhone() { return inRange(screenRatio(), 0.45, 0.55); }

bool uiTools::isandroidNormalPhone() { return inRange(screenRatio(), 0.7, 0.8); }

namespace {
engine::LayoutTimeline* runTimeline(engine::Node* node, const std::string& file) {
    if (node == nullptr) {
        return nullptr;
    }
    engine::LayoutTimeline* timeline = engine::LayoutLoader::createTimeline(file);
    if (timeline != nullptr) {
        node->runAction(timeline);
    }
    return timeline;
}
}  // namespace

engine::LayoutTimeline* uiTools::playTimeLineAni(engine::Node* node, const std::string& file,
                                                 bool loop) {
    engine::LayoutTimeline* timeline = runTimeline(node, file);
    if (timeline != nullptr) {
        timeline->gotoFrameAndPlay(0, loop);
    }
    return timeline;
}

// The type of the third argument picks the overload: true loops from frame 0, while 1 holds frame
// 5.
engine::LayoutTimeline* uiTools::playTimeLineAni(engine::Node* node, const std::string& file,
                                                 int id) {
    engine::LayoutTimeline* timeline = runTimeline(node, file);
    if (timeline != nullptr) {
        timeline->gotoFrameAndPause(id * 5);
    }
    return timeline;
}

void uiTools::playPaticePosTo(engine::Node* node, const std::string& file,
                              const engine::Vec2& offset) {
    // The effect becomes a sibling of the node, placed in the parent's coordinates, so a node
    // without a parent gets none.
    if (node == nullptr || node->getParent() == nullptr) {
        return;
    }
    engine::ParticleSystem* particles = engine::ParticleSystem::create(file);
    if (particles == nullptr) {
        return;
    }
    particles->setAutoRemoveOnFinish(true);
    particles->setPosition(node->getPosition() + offset);
    node->getParent()->addChild(particles, 1);
}
