// Every sound decodes and has the length and level it was made for: effects share one
// gated loudness, the music sits lower, nothing clips.
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 44100;

struct Expected {
  const char* file;
  double seconds;
  double loudness;
};

// Lengths as synthesised; loudness is the gated level (mean energy of the 20 ms blocks within
// 20 dB of the loudest block).
const Expected kSounds[] = {
    {"sound/click.mp3", 0.09, -16},          {"sound/hover.mp3", 0.12, -16},
    {"sound/hitcoll2.mp3", 0.60, -16},       {"sound/pop_star.mp3", 0.42, -16},
    {"sound/hwin.mp3", 2.00, -16},           {"sound/ready.mp3", 1.15, -16},
    {"sound/score.mp3", 0.48, -16},          {"sound/exp5/combo11.mp3", 1.20, -16},
    {"sound/exp5/combo6.mp3", 1.10, -16},    {"sound/exp5/combo1.mp3", 1.00, -16},
    {"sound/exp5/combo.mp3", 0.90, -16},     {"sound/achieveOneAch.mp3", 1.50, -16},
    {"sound/good/dead.mp3", 1.60, -16},      {"sound/good/drop.mp3", 0.20, -16},
    {"sound/good/die_break.mp3", 0.80, -16}, {"sound/good/hammer.mp3", 0.55, -16},
    {"sound/good/hammer_drop.mp3", 0.55, -16}, {"sound/good/1.mp3", 0.86, -16},
    {"sound/good/2.mp3", 0.92, -16},         {"sound/good/3.mp3", 0.98, -16},
    {"sound/good/4.mp3", 1.04, -16},         {"sound/good/5.mp3", 1.10, -16},
    {"sound/good/6.mp3", 1.16, -16},         {"sound/good/7.mp3", 1.22, -16},
    {"sound/good/block_break.mp3", 0.55, -16}, {"sound/good/achievement.mp3", 1.75, -16},
    {"sound/good/countdown.mp3", 5.00, -16}, {"sound/bomb.mp3", 1.00, -16},
    {"sound/rotate.mp3", 0.20, -16},         {"sound/getprop.mp3", 0.95, -16},
    {"sound/bgbird3.mp3", 116.36, -24},
};

double gatedLoudness(const std::vector<float>& s) {
  const size_t block = kRate / 50;
  std::vector<double> e;
  for (size_t i = 0; i + block <= s.size(); i += block) {
    double sum = 0;
    for (size_t k = 0; k < block; ++k) sum += double(s[i + k]) * s[i + k];
    e.push_back(sum / block);
  }
  if (e.empty()) return -120;
  double mx = *std::max_element(e.begin(), e.end()), sum = 0;
  int n = 0;
  for (double v : e)
    if (v >= mx * 0.01) sum += v, ++n;
  return 10 * std::log10(std::max(sum / n, 1e-12));
}

class Sounds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024), 0) << Mix_GetError();
  }
  static void TearDownTestSuite() {
    Mix_CloseAudio();
    Mix_Quit();
    SDL_Quit();
  }
  static std::vector<float> decode(const std::string& rel) {
    std::string path = std::string(POLYBLOCK_ASSETS_DIR) + "/" + rel;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    std::vector<float> out;
    if (!c) return out;
    const int16_t* p = reinterpret_cast<const int16_t*>(c->abuf);
    out.resize(c->alen / 2);
    for (size_t i = 0; i < out.size(); ++i) out[i] = p[i] / 32768.f;
    Mix_FreeChunk(c);
    return out;
  }
};

TEST_F(Sounds, EachDecodesWithItsLengthAndLevel) {
  for (const Expected& e : kSounds) {
    SCOPED_TRACE(e.file);
    std::vector<float> pcm = decode(e.file);
    ASSERT_FALSE(pcm.empty()) << Mix_GetError();
    double seconds = double(pcm.size()) / kRate;
    // Decoders may keep the encoder's lead-in and padding: allow a few frames of slack.
    EXPECT_NEAR(seconds, e.seconds, 0.08);
    EXPECT_NEAR(gatedLoudness(pcm), e.loudness, 1.5);
    float peak = 0;
    for (float v : pcm) peak = std::max(peak, std::fabs(v));
    EXPECT_LT(peak, 0.999f) << "clipped";
  }
}

TEST_F(Sounds, LineSoundsGrowWithTheCountAndDiffer) {
  std::vector<std::vector<float>> lines;
  for (int k = 1; k <= 7; ++k) lines.push_back(decode("sound/good/" + std::to_string(k) + ".mp3"));
  for (size_t k = 1; k < lines.size(); ++k) {
    EXPECT_GT(lines[k].size(), lines[k - 1].size()) << "line sound " << k + 1;
    EXPECT_NE(lines[k], lines[k - 1]);
  }
}

TEST_F(Sounds, MusicLoopStartsAndEndsWithoutAJump) {
  std::vector<float> m = decode("sound/bgbird3.mp3");
  ASSERT_GT(m.size(), size_t(kRate));
  // The music is a loop: the level of its first and last half-second must be close, so the
  // seam is not heard as a drop or a burst.
  auto level = [&](size_t from) {
    std::vector<float> part(m.begin() + from, m.begin() + from + kRate / 2);
    double s = 0;
    for (float v : part) s += double(v) * v;
    return 10 * std::log10(s / part.size() + 1e-12);
  };
  EXPECT_NEAR(level(kRate / 10), level(m.size() - kRate / 2 - kRate / 10), 6.0);
  // Sample to sample, the step from the last sample back to the first is no bigger than the
  // steps inside the music: no click at the seam.
  float inside = 0;
  for (size_t i = 1; i < m.size(); ++i) inside = std::max(inside, std::fabs(m[i] - m[i - 1]));
  EXPECT_LE(std::fabs(m.front() - m.back()), inside);
  EXPECT_GT(std::fabs(m.back()), 0.f) << "the loop must not fade out at its end";
}

}  // namespace
