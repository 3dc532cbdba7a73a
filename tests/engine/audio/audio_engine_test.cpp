// The audio player over SDL2_mixer with the dummy driver (the real mixing code runs, nothing
// is heard), and its silent mode when no device opens.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/FileUtils.h"
#include "engine/audio/AudioEngine.h"
#include "support/Harness.h"

namespace engine {
namespace {

using testsupport::Harness;

// A mono 16-bit WAV of a sine tone.
void writeWav(const std::string& path, double seconds) {
    const int rate = 22050;
    // The fraction is dropped: 0.05 s gives 1102 samples, not 1102.5.
    const int samples = static_cast<int>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    // The numbers go out in the machine's own byte order, which must be little-endian for a RIFF
    // file.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size of all that follows this field: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data header and two per sample. 1102 samples give 2240.
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    // Format 1 is plain PCM; the 1 after it is the number of channels.
    u16(1);
    u16(1);
    u32(rate);
    // Bytes per second: one channel of two bytes per sample.
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    // A step of 0.05 radians per sample is a tone of about 175 Hz; the peak of 8000 stays well
    // inside 16 bits.
    for (int i = 0; i < samples; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>(8000 * std::sin(i * 0.05))));
}

class AudioTest : public ::testing::Test {
protected:
    // The loop lasts a full second and the click a twentieth, so tests that need a sound to be
    // still playing use the loop.
    void SetUp() override {
        writeWav(h.writableDir() + "/click.wav", 0.05);
        writeWav(h.writableDir() + "/loop.wav", 1.0);
        FileUtils::getInstance()->addSearchPath(h.writableDir(), true);
    }
    // Runs before the harness member is destroyed, so the engine goes first.
    void TearDown() override { AudioEngine::end(); }
    // SDL reads the variable when its audio starts. The engine is therefore ended first, and the
    // next getInstance() starts under the new driver; a test must not keep a pointer from before
    // this call.
    void useDriver(const char* driver) {
        AudioEngine::end();
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    Harness h;
};

TEST_F(AudioTest, EffectsGetIdsAndStopByIdThroughTheDummyDevice) {
    useDriver("dummy");
    AudioEngine* audio = AudioEngine::getInstance();
    ASSERT_TRUE(audio->hasDevice());
    EXPECT_TRUE(audio->preloadEffect("loop.wav"));
    EXPECT_TRUE(audio->isEffectLoaded("loop.wav"));
    int a = audio->playEffect("loop.wav", true);
    // The same file twice gives two separate ids, so stopping one must leave the other playing.
    int b = audio->playEffect("loop.wav", true);
    ASSERT_GT(a, 0);
    EXPECT_GT(b, a);
    EXPECT_TRUE(audio->isEffectPlaying(a));
    EXPECT_TRUE(audio->isEffectPlaying(b));
    audio->stopEffect(a);
    EXPECT_FALSE(audio->isEffectPlaying(a));
    EXPECT_TRUE(audio->isEffectPlaying(b));
    audio->stopEffect(a);  // twice is harmless
    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(b));

    EXPECT_EQ(audio->playEffect("missing.mp3"), AudioEngine::kInvalidId);
    EXPECT_TRUE(h.logs().contains("effect file not found [missing.mp3]"));
}

TEST_F(AudioTest, ManyEffectsAtOnceAndUnloadingWhilePlaying) {
    useDriver("dummy");
    AudioEngine* audio = AudioEngine::getInstance();
    std::vector<int> ids;
    // SDL_mixer begins with 8 channels, so 40 loops at once sound only if the engine provides
    // more.
    for (int i = 0; i < 40; ++i) ids.push_back(audio->playEffect("loop.wav", true));
    for (int id : ids) EXPECT_TRUE(audio->isEffectPlaying(id)) << id;
    // the chunk is freed only after its channels are halted (the sanitizer build checks)
    audio->unloadEffect("loop.wav");
    EXPECT_FALSE(audio->isEffectLoaded("loop.wav"));
    for (int id : ids) EXPECT_FALSE(audio->isEffectPlaying(id)) << id;
    // Ids go on rising after an unload, so an old id cannot come to mean a new sound.
    EXPECT_GT(audio->playEffect("click.wav"), ids.back());
}

TEST_F(AudioTest, MusicPlaysPausesResumesAndStops) {
    useDriver("dummy");
    AudioEngine* audio = AudioEngine::getInstance();
    ASSERT_TRUE(audio->playMusic("loop.wav", true));
    EXPECT_TRUE(audio->isMusicPlaying());
    EXPECT_EQ(audio->currentMusic(), "loop.wav");
    audio->setMusicVolume(0.0f);
    EXPECT_FLOAT_EQ(audio->getMusicVolume(), 0.0f);
    // Volumes above the range are cut to 1.
    audio->setMusicVolume(3.0f);
    EXPECT_FLOAT_EQ(audio->getMusicVolume(), 1.0f);
    audio->pauseMusic();
    EXPECT_TRUE(audio->isMusicPaused());
    audio->resumeMusic();
    EXPECT_FALSE(audio->isMusicPaused());
    // Stopping also clears the name of the current music, and the failed start below must not set
    // anything playing.
    audio->stopMusic(true);
    EXPECT_FALSE(audio->isMusicPlaying());
    EXPECT_TRUE(audio->currentMusic().empty());
    EXPECT_FALSE(audio->playMusic("missing.mp3"));
    EXPECT_FALSE(audio->isMusicPlaying());
}

TEST_F(AudioTest, WithoutADeviceEverythingStillAnswers) {
    useDriver("no_such_driver");
    AudioEngine* audio = AudioEngine::getInstance();
    EXPECT_FALSE(audio->hasDevice());
    // An existing file still gets a valid id, though nothing is reported as playing, while a
    // missing file fails as it does with a device. Music, in contrast, keeps its playing state.
    int id = audio->playEffect("click.wav");
    EXPECT_GT(id, 0);
    EXPECT_FALSE(audio->isEffectPlaying(id));
    EXPECT_EQ(audio->playEffect("missing.mp3"), AudioEngine::kInvalidId);
    EXPECT_TRUE(audio->playMusic("loop.wav"));
    EXPECT_TRUE(audio->isMusicPlaying());
    audio->stopMusic();
    EXPECT_FALSE(audio->isMusicPlaying());
    // The variable belongs to the whole process, so the driver is put back for tests that run
    // later.
    useDriver("dummy");
}

}  // namespace
}  // namespace engine
