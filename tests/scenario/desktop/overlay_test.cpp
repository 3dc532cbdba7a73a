// The window's overlay: the rewarded video's countdown, collect and close, and toasts shown two
// seconds each in turn.
#include <gtest/gtest.h>

#include "Overlay.h"
#include "engine/Node.h"
#include "support/Harness.h"

namespace desktop {
namespace {

using engine::Size;
using engine::Vec2;
using testsupport::Harness;

const Size kVisible(720, 1280);
// Where update() puts the buttons for a 720 x 1280 visible area.
const Vec2 kClose(720 - 240 + 110, 1280 - 100 + 40);
const Vec2 kCollect(360, 640 - 120 + 40);

TEST(Overlay, VideoIsCollectedOnlyAfterTheCountdownOrClosedAtAnyTime) {
    Harness h;
    Overlay overlay;
    std::vector<std::pair<int, bool>> done;
    auto record = [&](int id, bool watched) { done.emplace_back(id, watched); };

    overlay.showVideo(5, record);
    EXPECT_TRUE(overlay.isVideoShowing());
    overlay.update(1.0f, kVisible, Vec2::ZERO);
    EXPECT_TRUE(overlay.click(kCollect));  // taken by the overlay, but too early to collect
    EXPECT_TRUE(done.empty());
    overlay.update(Overlay::kVideoSeconds, kVisible, Vec2::ZERO);
    EXPECT_TRUE(overlay.click(kCollect));
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0], std::make_pair(5, true));
    EXPECT_FALSE(overlay.isVideoShowing());
    EXPECT_FALSE(overlay.click(kCollect));  // nothing showing: the game gets the click

    overlay.showVideo(6, record);
    overlay.update(0.5f, kVisible, Vec2::ZERO);
    overlay.click(kClose);
    ASSERT_EQ(done.size(), 2u);
    EXPECT_EQ(done[1], std::make_pair(6, false));

    // a second request while one shows closes the first; the back key closes too
    overlay.showVideo(7, record);
    overlay.showVideo(8, record);
    ASSERT_EQ(done.size(), 3u);
    EXPECT_EQ(done[2], std::make_pair(7, false));
    overlay.closeVideo();
    ASSERT_EQ(done.size(), 4u);
    EXPECT_EQ(done[3], std::make_pair(8, false));
    overlay.closeVideo();
    EXPECT_EQ(done.size(), 4u);
}

TEST(Overlay, ToastsShowTwoSecondsEachInTurn) {
    Harness h;
    Overlay overlay;
    overlay.showToast("one");
    overlay.showToast("two");
    engine::Node* root = overlay.root();
    auto toastVisible = [&] {
        for (engine::Node* c : root->getChildren())
            if (c->getLocalZOrder() == 2) return c->isVisible();
        return false;
    };
    overlay.update(1.9f, kVisible, Vec2::ZERO);
    EXPECT_TRUE(toastVisible());
    overlay.update(0.2f, kVisible, Vec2::ZERO);  // the second one now
    EXPECT_TRUE(toastVisible());
    overlay.update(2.0f, kVisible, Vec2::ZERO);
    EXPECT_FALSE(toastVisible());
}

}  // namespace
}  // namespace desktop
