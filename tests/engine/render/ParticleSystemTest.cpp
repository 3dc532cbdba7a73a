// Particle systems from emitter files: they emit, finish after their duration, remove
// themselves when asked, and repeat themselves exactly under the same seed.

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

// Builds particle systems from a small emitter file written to the test's asset directory, or from
// a config made in code, then steps the engine by simulated time and checks counts, activity,
// parents and pixels. emitterFile() rewrites the same "burst.plist" on each call, so a test writes
// the file first and creates its system from it before the next write.
class ParticleSystemTest : public rendertest::RenderTest {
protected:
    std::string emitterFile(float duration, const std::string& texture = "dot.png") {
        // The dot picture is written whatever `texture` says, so passing another name leaves the
        // emitter pointing at a picture that does not exist.
        writeSolid("dot.png", 8, 8, Color4B(255, 255, 255, 255));
        return writeText("burst.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>maxParticles</key><real>40</real>
  <key>duration</key><real>)" + std::to_string(duration) + R"(</real>
  <key>emitterType</key><real>0</real>
  <key>angle</key><real>90</real><key>angleVariance</key><real>60</real>
  <key>speed</key><real>80</real><key>speedVariance</key><real>30</real>
  <key>particleLifespan</key><real>0.4</real><key>particleLifespanVariance</key><real>0.1</real>
  <key>startParticleSize</key><real>10</real><key>finishParticleSize</key><real>2</real>
  <key>startColorRed</key><real>1</real><key>startColorGreen</key><real>0.5</real>
  <key>startColorBlue</key><real>0</real><key>startColorAlpha</key><real>1</real>
  <key>finishColorAlpha</key><real>0</real>
  <key>sourcePositionVariancex</key><real>20</real>
  <key>gravityy</key><real>-50</real>
  <key>blendFuncSource</key><integer>770</integer><key>blendFuncDestination</key><integer>1</integer>
  <key>textureFileName</key><string>)" + texture + R"(</string>
</dict></plist>)");
    }
};

TEST_F(ParticleSystemTest, FinishesAndRemovesItselfWhenAsked) {
    emitterFile(0.3f);
    ParticleSystem* p = ParticleSystem::create("burst.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_NE(p->getTexture(), nullptr);
    p->setAutoRemoveOnFinish(true);
    p->setPosition(100, 30);
    scene_->addChild(p);
    // Removal from the scene drops the parent's reference; this one keeps `p` valid for the checks
    // that follow.
    RefPtr<ParticleSystem> keep(p);
    // With no rate in the file it is 40 particles / 0.4 s = 100 a second, so about 20 exist by
    // now. The shortest life is 0.3 s, so none has died yet.
    harness_->stepSeconds(0.2f);
    EXPECT_TRUE(p->isActive());
    EXPECT_GT(p->getParticleCount(), 5);
    EXPECT_EQ(p->getParent(), scene_);
    drawFrame();
    int lit = 0;
    for (int x = 60; x < 140; ++x)
        for (int y = 20; y < 100; ++y) lit += at(static_cast<float>(x), static_cast<float>(y)).r > 60;
    EXPECT_GT(lit, 20) << "particles are drawn";
    harness_->stepSeconds(0.2f);
    EXPECT_FALSE(p->isActive()) << "emission ends with the duration";
    // Emission stops at 0.3 s and the longest life is 0.5 s, so the last particle is gone by 0.8
    // s. This step takes the clock past 1 s.
    harness_->stepSeconds(0.6f);
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_EQ(p->getParent(), nullptr) << "removed itself once the last particle died";
}

TEST_F(ParticleSystemTest, StaysWithoutAutoRemoveAndRunsForeverWithoutDuration) {
    emitterFile(0.1f);
    ParticleSystem* once = ParticleSystem::create("burst.plist");
    ASSERT_NE(once, nullptr);
    scene_->addChild(once);
    // Overwrites the file `once` was made from; `once` has already read its 0.1 s duration.
    emitterFile(-1);
    ParticleSystem* forever = ParticleSystem::create("burst.plist");
    ASSERT_NE(forever, nullptr);
    scene_->addChild(forever);
    harness_->stepSeconds(2.f);
    EXPECT_EQ(once->getParent(), scene_);
    EXPECT_EQ(once->getParticleCount(), 0);
    EXPECT_TRUE(forever->isActive());
    EXPECT_GT(forever->getParticleCount(), 0);
    // Stopping ends emission but leaves living particles to run out, which takes at most 0.5 s
    // here.
    forever->stopSystem();
    harness_->stepSeconds(1.f);
    EXPECT_EQ(forever->getParticleCount(), 0);
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    emitterFile(-1);
    auto run = [&](unsigned seed) {
        scene_->removeAllChildren();
        // Seeded before the system is created, so that nothing random is drawn ahead of the seed.
        ParticleSystem::setRandomSeed(seed);
        ParticleSystem* p = ParticleSystem::create("burst.plist");
        p->setPosition(100, 30);
        scene_->addChild(p);
        harness_->stepSeconds(0.3f);
        drawFrame();
        return pixels_;
    };
    // The second run with seed 7 also shows that the first leaves nothing behind that alters the
    // picture.
    const auto a = run(7), b = run(7), c = run(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereEmittedGroupedOnesMoveWithTheEmitter) {
    ParticleConfig still;
    still.maxParticles = 5;
    still.life = 10;
    still.emissionRate = 100;
    still.startSize = still.endSize = 8;
    still.startColor = {1, 1, 1, 1};
    still.endColor = {1, 1, 1, 1};
    still.blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    struct Case {
        ParticleConfig::PositionType type;
        bool litAtStart, litAtEnd;
    } cases[] = {
        {ParticleConfig::PositionType::kFree, true, false},
        {ParticleConfig::PositionType::kRelative, true, false},
        {ParticleConfig::PositionType::kGrouped, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        scene_->removeAllChildren();
        Node* holder = Node::create();
        holder->setScale(2);  // particles scale with their nodes
        scene_->addChild(holder);
        ParticleSystem* p = ParticleSystem::createWithConfig(still);
        ASSERT_NE(p, nullptr);
        p->setPositionType(c.type);
        // The holder's scale of 2 puts local (25, 25) at (50, 50) on screen, and the later (75,
        // 25) at (150, 50).
        p->setPosition(25, 25);
        holder->addChild(p);
        harness_->step(3);
        EXPECT_EQ(p->getParticleCount(), 5);
        // Stopped before the move, so no particle can be emitted at the new place and light it up.
        p->stopSystem();
        p->setPosition(75, 25);
        drawFrame();
        EXPECT_EQ(at(50, 50).r > 200, c.litAtStart);
        EXPECT_EQ(at(150, 50).r > 200, c.litAtEnd);
        // Probes 6 points right of the lit centre, at 156 or 56. A square 16 wide reaches 8 points
        // out, while an unscaled one would reach 4 and miss.
        EXPECT_GT(at(150 + (c.litAtEnd ? 6 : -94), 50).r, 200) << "8-point particles drawn 16 wide";
    }
}

TEST_F(ParticleSystemTest, MissingFilesAndTextures) {
    EXPECT_EQ(ParticleSystem::create("nothing.plist"), nullptr);
    // Well-formed, but it holds a sheet's "frames" and no emitter settings.
    writeText("bad.plist", "<plist><dict><key>frames</key><dict/></dict></plist>");
    EXPECT_EQ(ParticleSystem::create("bad.plist"), nullptr);
    // A missing texture draws plain squares rather than failing.
    emitterFile(-1, "gone.png");
    ParticleSystem* p = ParticleSystem::create("burst.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getTexture(), nullptr);
    scene_->addChild(p);
    harness_->stepSeconds(0.2f);
    drawFrame();
}

}  // namespace
