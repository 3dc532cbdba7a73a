/*
 * Keeps one lazily built helper that turns file names into full paths and hands them to the audio
 * engine. The two switches act at different points: the effect switch is checked before a play and
 * blocks it, while the music switch chooses the volume a new track starts at. Both start from one
 * stored setting, so the settings store must be usable before the first shared(). Purging drops
 * the helper and ends the engine; a later shared() reads the setting again.
 */
#include "state/MusicHelper.h"

#include "engine/audio/AudioEngine.h"
#include "state/EngineGlue.h"
#include "state/Settings.h"
#include "state/SettingsKeys.h"

MusicHelper* MusicHelper::m_pSingleInstance = nullptr;

namespace {
engine::AudioEngine* audio() { return engine::AudioEngine::getInstance(); }
}  // namespace

MusicHelper* MusicHelper::shared() {
    if (m_pSingleInstance == nullptr) {
        m_pSingleInstance = new MusicHelper();
    }
    return m_pSingleInstance;
}

void MusicHelper::purgeShared() {
    delete m_pSingleInstance;
    // Without this the next shared() would hand out the freed object.
    m_pSingleInstance = nullptr;
    // Runs even when no helper was ever built.
    engine::AudioEngine::end();
}

MusicHelper::MusicHelper()
    : commonEffects_{"sound/click.mp3",          "sound/hover.mp3",
                     "sound/hitcoll2.mp3",       "sound/pop_star.mp3",
                     "sound/hwin.mp3",           "sound/ready.mp3",
                     "sound/score.mp3",          "sound/exp5/combo11.mp3",
                     "sound/exp5/combo6.mp3",    "sound/exp5/combo1.mp3",
                     "sound/exp5/combo.mp3",     "sound/achieveOneAch.mp3",
                     "sound/good/dead.mp3",      "sound/good/drop.mp3",
                     "sound/good/die_break.mp3", "sound/good/hammer.mp3",
                     "sound/good/hammer_drop.mp3", "sound/good/1.mp3",
                     "sound/good/2.mp3",         "sound/good/3.mp3",
                     "sound/good/4.mp3",         "sound/good/5.mp3",
                     "sound/good/6.mp3",         "sound/good/7.mp3",
                     "sound/good/block_break.mp3", "sound/good/achievement.mp3",
                     "sound/good/countdown.mp3", "sound/bomb.mp3",
                     "sound/rotate.mp3",         "sound/getprop.mp3"} {
    // one stored switch governs both at start
    const bool on = Settings::getBool(SettingsKeys::kPlayMusic, true);
    // A change to effects alone is not stored, so after a restart effects follow the music switch
    // again.
    m_bPlayMusic = on;
    m_bPlayEffect = on;
}

MusicHelper::~MusicHelper() = default;

std::string MusicHelper::resolved(const char* file) {
    const std::string name = file != nullptr ? file : "";
    const std::string full = glue::fullPathFor(name);
    // An empty lookup result falls back to the name as given; a null file counts as an empty name.
    return full.empty() ? name : full;
}

void MusicHelper::setm_bPlayMusic(bool on) {
    m_bPlayMusic = on;
    m_bPlayEffect = on;
    Settings::setBool(SettingsKeys::kPlayMusic, on);
}

void MusicHelper::load(const std::vector<std::string>& files) {
    for (const auto& f : files) {
        // Resolved the same way as in playEffect, so preloading and playing name the same path.
        audio()->preloadEffect(resolved(f.c_str()));
    }
}

void MusicHelper::unload(const std::vector<std::string>& files) {
    for (const auto& f : files) {
        audio()->unloadEffect(resolved(f.c_str()));
    }
}

void MusicHelper::loadUIEffect() { load(uiEffects_); }
void MusicHelper::loadGAMEEffect() { load(gameEffects_); }
void MusicHelper::loadCOMMONEffect() { load(commonEffects_); }
void MusicHelper::unLoadUIEffect() { unload(uiEffects_); }
void MusicHelper::unLoadGAMEEffect() { unload(gameEffects_); }
void MusicHelper::unLoadCOMMONEffect() { unload(commonEffects_); }

void MusicHelper::loadMusic(const char* path) { audio()->preloadMusic(resolved(path)); }

void MusicHelper::unLoadMusic() { audio()->stopMusic(true); }

void MusicHelper::playMusic(const char* file, bool loop) {
    audio()->stopMusic(true);
    const std::string path = resolved(file);
    audio()->preloadMusic(path);
    audio()->playMusic(path, loop);
    // With the switch off the track still runs, at volume 0, so raising the volume is enough to
    // make it heard.
    audio()->setMusicVolume(m_bPlayMusic ? 1.0f : 0.0f);
}

void MusicHelper::stopMusic(bool release) { audio()->stopMusic(release); }

void MusicHelper::pauseMusic() { audio()->setMusicVolume(0.0f); }

void MusicHelper::resumeMusic() { audio()->setMusicVolume(1.0f); }

int MusicHelper::playEffect(const char* file, bool loop) {
    if (!m_bPlayEffect) {
        return -1;
    }
    // Trimmed before the append: with 64 names held, the first goes and the new one makes 64
    // again. Plays refused by the switch are not logged.
    if (playedEffects_.size() >= 64) playedEffects_.erase(playedEffects_.begin());
    playedEffects_.emplace_back(file);
    return audio()->playEffect(resolved(file), loop, 1.0f, 0.0f, 1.0f);
}

void MusicHelper::stopEffect(int id) { audio()->stopEffect(id); }
