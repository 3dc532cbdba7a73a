/*
 * Exercises the music and effect switches through the shared helper and checks the outcome in the
 * audio engine itself. The helper is a singleton that takes its start state from the stored
 * settings, so the fixture drops it around each test, and a test has to store a setting before its
 * first call to shared(). Switching music off does not refuse it: the music runs at volume 0,
 * whereas a muted effect is not started and gives -1.
 */
#include <cstdlib>

#include "StateFixture.h"
#include "engine/audio/AudioEngine.h"
#include "state/MusicHelper.h"
#include "state/Settings.h"

using statetest::StateTest;

class Music : public StateTest {
protected:
    void SetUp() override {
        StateTest::SetUp();
        MusicHelper::purgeShared();
        // SDL's dummy driver needs no sound device; the variable has to be set before SDL opens
        // its audio.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    void TearDown() override {
        // Comes before the base class teardown, so the helper goes while the fixture is still in
        // place.
        MusicHelper::purgeShared();
        StateTest::TearDown();
    }
    static engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
};

TEST_F(Music, StoredSwitchOffStartsSilent) {
    Settings::setBool("m_bPlayMusic", false);
    MusicHelper* m = MusicHelper::shared();
    EXPECT_FALSE(m->getm_bPlayMusic());
    // Only the music switch was stored; the effect switch takes its start value from it.
    EXPECT_FALSE(m->getm_bPlayEffect());
    EXPECT_EQ(m->playEffect("sound/click.mp3", false), -1);
    m->playMusic("sound/bgbird3.mp3", true);
    EXPECT_TRUE(audio()->isMusicPlaying());
    EXPECT_FLOAT_EQ(audio()->getMusicVolume(), 0.0f);

    // switching on turns effects on at once, the playing music only with the next start
    m->setm_bPlayMusic(true);
    EXPECT_TRUE(m->getm_bPlayEffect());
    // The fallback is false, so true can only come from the stored value.
    EXPECT_TRUE(Settings::getBool("m_bPlayMusic", false));
    EXPECT_FLOAT_EQ(audio()->getMusicVolume(), 0.0f);
    EXPECT_NE(m->playEffect("sound/click.mp3", false), -1);
    m->resumeMusic();
    EXPECT_FLOAT_EQ(audio()->getMusicVolume(), 1.0f);
    m->setm_bPlayMusic(false);
    m->playMusic("sound/bgbird3.mp3", false);
    EXPECT_FLOAT_EQ(audio()->getMusicVolume(), 0.0f);
}

TEST_F(Music, EffectSwitchAloneMutesEffectsAndIsNotStored) {
    MusicHelper* m = MusicHelper::shared();
    ASSERT_TRUE(m->getm_bPlayMusic()) << "on by default";
    m->playMusic("sound/bgbird3.mp3", true);
    EXPECT_FLOAT_EQ(audio()->getMusicVolume(), 1.0f);
    m->setm_bPlayEffect(false);
    EXPECT_EQ(m->playEffect("sound/click.mp3", false), -1);
    EXPECT_TRUE(m->getm_bPlayMusic());
    EXPECT_FLOAT_EQ(audio()->getMusicVolume(), 1.0f);
    // The fallback is true here, so this fails only if muting the effects had stored false.
    EXPECT_TRUE(Settings::getBool("m_bPlayMusic", true));
    // the next launch forgets it
    MusicHelper::purgeShared();
    // Fetched anew, because m belongs to the purged instance.
    EXPECT_TRUE(MusicHelper::shared()->getm_bPlayEffect());
}

TEST_F(Music, PauseOnlySilencesTheMusic) {
    MusicHelper* m = MusicHelper::shared();
    m->playMusic("sound/bgbird3.mp3", true);
    m->pauseMusic();
    EXPECT_TRUE(audio()->isMusicPlaying());
    EXPECT_FLOAT_EQ(audio()->getMusicVolume(), 0.0f);
    m->resumeMusic();
    EXPECT_FLOAT_EQ(audio()->getMusicVolume(), 1.0f);
    m->stopMusic(true);
    EXPECT_FALSE(audio()->isMusicPlaying());
}

TEST_F(Music, EffectListsLoadAsGroups) {
    MusicHelper* m = MusicHelper::shared();
    ASSERT_EQ(m->commonEffects().size(), 30u);
    EXPECT_EQ(m->commonEffects().front(), "sound/click.mp3");
    EXPECT_EQ(m->commonEffects().back(), "sound/getprop.mp3");
    m->loadUIEffect();
    m->loadGAMEEffect();
    EXPECT_TRUE(m->uiEffects().empty());
    EXPECT_TRUE(m->gameEffects().empty());
    // The engine knows effects by full path, so the relative names of the lists are resolved
    // first. Loading the two empty groups must not have pulled in the common one.
    EXPECT_FALSE(audio()->isEffectLoaded(engine::FileUtils::getInstance()->fullPathForFilename("sound/click.mp3")));

    m->loadCOMMONEffect();
    for (const auto& f : m->commonEffects()) {
        EXPECT_TRUE(audio()->isEffectLoaded(engine::FileUtils::getInstance()->fullPathForFilename(f))) << f;
    }
    m->unLoadCOMMONEffect();
    EXPECT_FALSE(audio()->isEffectLoaded(engine::FileUtils::getInstance()->fullPathForFilename("sound/click.mp3")));
}

TEST_F(Music, PlayingEffectsGiveIdsThatStop) {
    MusicHelper* m = MusicHelper::shared();
    const int id = m->playEffect("sound/rotate.mp3", true);
    ASSERT_NE(id, -1);
    EXPECT_TRUE(audio()->isEffectPlaying(id));
    m->stopEffect(id);
    EXPECT_FALSE(audio()->isEffectPlaying(id));
    EXPECT_EQ(MusicHelper::m_pSingleInstance, m);
    MusicHelper::purgeShared();
    EXPECT_EQ(MusicHelper::m_pSingleInstance, nullptr);
}
