#pragma once
// The game's simple audio player over SDL2_mixer: one music channel and any number of short
// effects, each play identified by an id. File names go through the file search paths.
//
// When no audio device can be opened the player runs silent: every call still succeeds and
// returns ids, music state is kept, and effects count as finished at once.

#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class AudioEngine {
public:
    static constexpr int kInvalidId = -1;

    // Created (and the device opened) on first use.
    static AudioEngine* getInstance();
    // Stops everything, frees all data and closes the device; the next getInstance() starts anew.
    static void end();

    // false when running silent (no device could be opened).
    bool hasDevice() const { return deviceOpen_; }

    // ---- music: one channel ----
    bool preloadMusic(const std::string& file);
    // Starts the file (loading it if needed), replacing any music that plays. false when the
    // file cannot be found or decoded.
    bool playMusic(const std::string& file, bool loop = true);
    void stopMusic(bool releaseData = false);
    void pauseMusic();
    void resumeMusic();
    bool isMusicPlaying() const;  // started and not stopped (paused music counts as playing)
    bool isMusicPaused() const { return musicPaused_; }
    const std::string& currentMusic() const { return musicFile_; }
    void setMusicVolume(float volume);  // 0..1, clamped
    float getMusicVolume() const { return musicVolume_; }

    // ---- effects ----
    bool preloadEffect(const std::string& file);
    void unloadEffect(const std::string& file);  // stops its plays first
    void unloadAllEffects();
    bool isEffectLoaded(const std::string& file) const;
    // Returns the id of this play, kInvalidId when the file cannot be found or decoded. Pitch
    // other than 1 is not supported by the mixer and is ignored.
    int playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f);
    void stopEffect(int id);
    void pauseEffect(int id);
    void resumeEffect(int id);
    void stopAllEffects();
    bool isEffectPlaying(int id) const;
    void setEffectsVolume(float volume);  // 0..1, scales every effect's gain
    float getEffectsVolume() const { return effectsVolume_; }

    // Ids handed out so far, for tests and the state dump.
    int lastEffectId() const { return nextId_ - 1; }

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

private:
    AudioEngine();
    ~AudioEngine();

    struct Play {
        int channel = -1;
        float gain = 1.0f;
    };

    Mix_Chunk* loadChunk(const std::string& fullPath);
    int channelOf(int id) const;
    void applyEffectVolume(int channel, float gain);

    bool deviceOpen_ = false;
    bool sdlAudioStarted_ = false;

    Mix_Music* music_ = nullptr;
    std::string musicFile_;      // as the caller named it
    std::string musicFullPath_;  // the loaded data's path
    bool musicStarted_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.0f;

    std::map<std::string, Mix_Chunk*> chunks_;  // by full path
    std::vector<int> channelOwner_;             // effect id per mixer channel
    std::map<int, Play> plays_;                 // live plays by id
    int nextId_ = 1;
    float effectsVolume_ = 1.0f;
};

}  // namespace engine
