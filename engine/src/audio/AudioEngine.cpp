/*
 * Plays one music track and many overlapping sound effects through SDL_mixer, and keeps answering
 * calls silently when no audio device opens. Files are cached by resolved full path: music in a
 * single slot, effects in a map that lasts until they are unloaded. Each effect play gets an id,
 * and two tables tie ids to mixer channels: plays_ maps id to channel and gain, channelOwner_ maps
 * channel back to id. A control call acts on a channel only while both tables agree, so an old id
 * cannot touch a newer sound.
 */
#include "engine/audio/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "audio/AudioPaths.h"

namespace engine {
namespace {
AudioEngine* g_instance = nullptr;
constexpr int kInitialChannels = 16;

// Rounds a 0..1 volume to the mixer's 0..128 scale: 0.7 gives 89.6 + 0.5, cut to 90.
int mixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

AudioEngine* AudioEngine::getInstance() {
    if (!g_instance) g_instance = new AudioEngine();
    return g_instance;
}

// Clearing the pointer lets a later getInstance() build a fresh engine.
void AudioEngine::end() {
    delete g_instance;
    g_instance = nullptr;
}

AudioEngine::AudioEngine() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        audioLog("audio: no audio subsystem (%s), running silent", SDL_GetError());
        return;
    }
    // Set apart from deviceOpen_, because the subsystem can start and the device still fail to
    // open; the destructor undoes just the steps that succeeded.
    sdlAudioStarted_ = true;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        audioLog("audio: no audio device (%s), running silent", Mix_GetError());
        return;
    }
    deviceOpen_ = true;
    // Sized by the count the mixer really allocated, so a channel number is always a valid index.
    // Owner 0 means no effect holds the channel.
    channelOwner_.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
}

// Music and chunks are freed while the mixer is still open, then the device, the decoders and the
// SDL subsystem go down in reverse order of start-up.
AudioEngine::~AudioEngine() {
    stopMusic(true);
    unloadAllEffects();
    if (deviceOpen_) Mix_CloseAudio();
    if (sdlAudioStarted_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

// ---- music ----

bool AudioEngine::preloadMusic(const std::string& file) {
    std::string full = resolveAudioPath(file);
    if (full.empty()) {
        audioLog("audio: music file not found [%s]", file.c_str());
        return false;
    }
    // In silent mode music_ stays null, so the matching path alone counts as loaded. Loading the
    // current track again leaves it playing; a different file halts and frees it.
    if (full == musicFullPath_ && (music_ || !deviceOpen_)) return true;
    if (music_) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicStarted_ = false;
    }
    musicFullPath_.clear();
    if (deviceOpen_) {
        music_ = Mix_LoadMUS(full.c_str());
        if (!music_) {
            audioLog("audio: cannot decode music [%s]: %s", file.c_str(), Mix_GetError());
            return false;
        }
    }
    musicFullPath_ = full;
    return true;
}

bool AudioEngine::playMusic(const std::string& file, bool loop) {
    if (!preloadMusic(file)) return false;
    musicFile_ = file;
    musicPaused_ = false;
    musicStarted_ = true;
    if (deviceOpen_) {
        Mix_VolumeMusic(mixVolume(musicVolume_));
        // For music a count of 1 plays once, unlike Mix_PlayChannel below, where 0 does.
        if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
            audioLog("audio: cannot play music [%s]: %s", file.c_str(), Mix_GetError());
            musicStarted_ = false;
            return false;
        }
    }
    return true;
}

// Without releaseData the decoded track stays in its slot, so playing the same file again skips
// the load.
void AudioEngine::stopMusic(bool releaseData) {
    if (deviceOpen_) Mix_HaltMusic();
    musicStarted_ = false;
    musicPaused_ = false;
    if (releaseData) {
        if (music_) Mix_FreeMusic(music_);
        music_ = nullptr;
        musicFullPath_.clear();
        musicFile_.clear();
    }
}

void AudioEngine::pauseMusic() {
    if (!musicStarted_) return;
    if (deviceOpen_) Mix_PauseMusic();
    musicPaused_ = true;
}

void AudioEngine::resumeMusic() {
    if (!musicStarted_) return;
    if (deviceOpen_) Mix_ResumeMusic();
    musicPaused_ = false;
}

bool AudioEngine::isMusicPlaying() const {
    if (!musicStarted_) return false;
    // music that was not looped ends by itself
    return deviceOpen_ ? Mix_PlayingMusic() != 0 : true;
}

void AudioEngine::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (deviceOpen_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

// ---- effects ----

Mix_Chunk* AudioEngine::loadChunk(const std::string& fullPath) {
    auto it = chunks_.find(fullPath);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    if (deviceOpen_) {
        chunk = Mix_LoadWAV(fullPath.c_str());
        if (!chunk) {
            audioLog("audio: cannot decode effect [%s]: %s", fullPath.c_str(), Mix_GetError());
            return nullptr;
        }
    }
    // A failed decode returns before this, so it is not cached and the next request tries again.
    chunks_[fullPath] = chunk;  // null stands for "loaded" when silent
    return chunk;
}

bool AudioEngine::preloadEffect(const std::string& file) {
    std::string full = resolveAudioPath(file);
    if (full.empty()) {
        audioLog("audio: effect file not found [%s]", file.c_str());
        return false;
    }
    // A null chunk means either a failed decode or a silent load; the map entry tells them apart.
    return loadChunk(full) != nullptr || (!deviceOpen_ && chunks_.count(full));
}

bool AudioEngine::isEffectLoaded(const std::string& file) const {
    std::string full = resolveAudioPath(file);
    return !full.empty() && chunks_.count(full) != 0;
}

void AudioEngine::unloadEffect(const std::string& file) {
    std::string full = resolveAudioPath(file);
    auto it = chunks_.find(full);
    if (it == chunks_.end()) return;
    if (it->second) {
        // a chunk must not be freed while a channel still mixes it
        for (int ch = 0; ch < static_cast<int>(channelOwner_.size()); ++ch) {
            if (Mix_GetChunk(ch) == it->second) {
                Mix_HaltChannel(ch);
                plays_.erase(channelOwner_[static_cast<size_t>(ch)]);
                channelOwner_[static_cast<size_t>(ch)] = 0;
            }
        }
        Mix_FreeChunk(it->second);
    }
    chunks_.erase(it);
}

void AudioEngine::unloadAllEffects() {
    // Every channel must be halted before the chunks it may be mixing are freed.
    stopAllEffects();
    for (auto& [path, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    chunks_.clear();
}

int AudioEngine::playEffect(const std::string& file, bool loop, float /*pitch*/, float pan, float gain) {
    std::string full = resolveAudioPath(file);
    if (full.empty()) {
        audioLog("audio: effect file not found [%s]", file.c_str());
        return kInvalidId;
    }
    Mix_Chunk* chunk = loadChunk(full);
    if (deviceOpen_ && !chunk) return kInvalidId;
    int id = nextId_++;
    // No play is recorded, so isEffectPlaying() is false for this id and stopping it does nothing.
    if (!deviceOpen_) return id;  // silent: the play is over at once

    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // every channel busy: grow the pool and try once more
        int count = Mix_AllocateChannels(static_cast<int>(channelOwner_.size()) * 2);
        // Doubling takes 16 channels to 32; the added ones start without an owner.
        channelOwner_.resize(static_cast<size_t>(count), 0);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) {
            audioLog("audio: no free channel for [%s]", file.c_str());
            return kInvalidId;
        }
    }
    // An effect that ends by itself leaves its entries behind; they are dropped here, when its
    // channel is reused.
    int previous = channelOwner_[static_cast<size_t>(channel)];
    if (previous) plays_.erase(previous);
    channelOwner_[static_cast<size_t>(channel)] = id;
    plays_[id] = Play{channel, std::clamp(gain, 0.0f, 1.0f)};
    applyEffectVolume(channel, gain);
    float p = std::clamp(pan, -1.0f, 1.0f);
    // Pan 0 sends 127 to both sides, -1 gives 254 left and 0 right, and 0.5 gives 63 and 190.
    Mix_SetPanning(channel, static_cast<Uint8>(127 - p * 127), static_cast<Uint8>(127 + p * 127));
    return id;
}

// Returns -1 for an unknown id or one whose channel has passed to another play. A finished sound
// keeps its channel until then.
int AudioEngine::channelOf(int id) const {
    auto it = plays_.find(id);
    if (it == plays_.end()) return -1;
    int ch = it->second.channel;
    if (ch < 0 || ch >= static_cast<int>(channelOwner_.size()) ||
        channelOwner_[static_cast<size_t>(ch)] != id)
        return -1;
    return ch;
}

void AudioEngine::applyEffectVolume(int channel, float gain) {
    Mix_Volume(channel, mixVolume(gain * effectsVolume_));
}

void AudioEngine::stopEffect(int id) {
    int ch = channelOf(id);
    // The check matters beyond stale ids: SDL_mixer takes channel -1 as all channels, so passing
    // it on would halt every effect. Pause and resume need it for the same reason.
    if (ch >= 0) {
        Mix_HaltChannel(ch);
        channelOwner_[static_cast<size_t>(ch)] = 0;
    }
    plays_.erase(id);
}

void AudioEngine::pauseEffect(int id) {
    int ch = channelOf(id);
    if (ch >= 0) Mix_Pause(ch);
}

void AudioEngine::resumeEffect(int id) {
    int ch = channelOf(id);
    if (ch >= 0) Mix_Resume(ch);
}

void AudioEngine::stopAllEffects() {
    if (deviceOpen_) Mix_HaltChannel(-1);
    std::fill(channelOwner_.begin(), channelOwner_.end(), 0);
    plays_.clear();
}

bool AudioEngine::isEffectPlaying(int id) const {
    int ch = channelOf(id);
    return ch >= 0 && Mix_Playing(ch) != 0;
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // The stored gain lets each play be rescaled from its own level: gain 0.5 at volume 0.5 gives
    // 0.25, mixer volume 32.
    for (auto& [id, play] : plays_)
        if (channelOf(id) >= 0) applyEffectVolume(play.channel, play.gain);
}

}  // namespace engine
