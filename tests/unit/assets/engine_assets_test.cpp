// The engine's drawing runtime reads the generated sheets, emitters and skeletons: every frame
// the game names is in its sheet, the emitters find their textures, the praise skeleton has its
// six animations and the countdown lasts five seconds.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/SpriteFrameCache.h"
#include "support/Harness.h"

namespace {

using namespace engine;

class EngineAssets : public ::testing::Test {
 protected:
  testsupport::Harness h;
  void SetUp() override { FileUtils::getInstance()->addSearchPath("res"); }
};

TEST_F(EngineAssets, SheetsHoldTheFramesTheGameNames) {
  SpriteFrameCache* cache = SpriteFrameCache::getInstance();
  const std::pair<const char*, std::vector<std::string>> sheets[] = {
      {"class_enginegame.plist",
       {"enginegame/common/huangshouzhi7.png", "enginegame/jewel/tips2.png", "enginegame/jewel/Spin_default.png",
        "enginegame/jewel/Refresh_default.png", "enginegame/cells/block_grey.png", "enginegame/jewel/sound.png",
        "enginegame/jewel/shengyin2.png"}},
      {"class_extend_1.plist", {"enginegame/cells/baoshi_0.png", "enginegame/cells/baoshi_20.png", "enginegame/cells/block_55.png"}},
      {"Class_Rate.plist", {"enginegame/ui/star_on.png", "enginegame/ui/star_off.png"}},
  };
  for (const auto& [plist, frames] : sheets) {
    ASSERT_TRUE(cache->addSpriteFramesWithFile(plist)) << plist;
    for (const std::string& f : frames) EXPECT_NE(cache->getSpriteFrameByName(f), nullptr) << plist << " " << f;
  }
  for (const std::string& line : h.logs().lines()) EXPECT_EQ(line.find("sprite sheet"), std::string::npos) << line;
}

TEST_F(EngineAssets, EmittersFindTheirTexturesAndRunUntilRemoved) {
  Scene* scene = h.runScene();
  for (const char* plist : {"enginegame/slowdown.plist", "enginegame/liuguang.plist"}) {
    ParticleSystem* p = ParticleSystem::create(plist);
    ASSERT_NE(p, nullptr) << plist;
    EXPECT_NE(p->getTexture(), nullptr) << plist;
    scene->addChild(p);
    h.stepSeconds(6.0f);
    // Still there and emitting after the board's 6 s round trip: duration −1.
    EXPECT_EQ(p->getParent(), scene) << plist;
    EXPECT_GT(p->getParticleCount(), 0) << plist;
  }
}

TEST_F(EngineAssets, SkeletonsHaveTheirAnimations) {
  SkeletonAnimation* praise = SkeletonAnimation::createWithJsonFile("spine/good/good_e.json", "spine/good/good_e.atlas", 1.f);
  ASSERT_NE(praise, nullptr);
  for (const char* a : {"good", "great", "awesome", "excellent", "perfect", "amazing"}) {
    EXPECT_TRUE(praise->hasAnimation(a)) << a;
    // Short enough to finish before the next placement's praise.
    EXPECT_GT(praise->getAnimationDuration(a), 0.8f) << a;
    EXPECT_LT(praise->getAnimationDuration(a), 2.0f) << a;
  }
  SkeletonAnimation* countdown = SkeletonAnimation::createWithJsonFile("spine/daojishi/daojishi.json", "spine/daojishi/daojishi.atlas", 1.f);
  ASSERT_NE(countdown, nullptr);
  ASSERT_TRUE(countdown->hasAnimation("animation"));
  EXPECT_FLOAT_EQ(countdown->getAnimationDuration("animation"), 5.0f);

  // Played once, the countdown completes once, after five seconds.
  Scene* scene = h.runScene();
  scene->addChild(countdown);
  int completions = 0;
  countdown->setCompleteListener([&](int, const std::string& name) {
    EXPECT_EQ(name, "animation");
    ++completions;
  });
  countdown->setAnimation(0, "animation", false);
  h.stepSeconds(4.9f);
  EXPECT_EQ(completions, 0);
  h.stepSeconds(0.3f);
  EXPECT_EQ(completions, 1);
}

}  // namespace
