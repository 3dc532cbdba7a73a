#pragma once
// The game's one front end to the audio player: the music and effect switches (the music
// switch is remembered), the effect lists preloaded during loading, and plays by file name.

#include <string>
#include <vector>

class MusicHelper {
public:
    static MusicHelper* shared();
    // Destroys the instance and shuts the audio player down.
    static void purgeShared();

    virtual ~MusicHelper();

    virtual bool getm_bPlayMusic() const { return m_bPlayMusic; }
    // Sets both switches and stores the choice under "m_bPlayMusic".
    virtual void setm_bPlayMusic(bool on);
    virtual bool getm_bPlayEffect() const { return m_bPlayEffect; }
    // Effects only, not stored.
    virtual void setm_bPlayEffect(bool on) { m_bPlayEffect = on; }

    void loadUIEffect();
    void loadGAMEEffect();
    void loadCOMMONEffect();
    void unLoadUIEffect();
    void unLoadGAMEEffect();
    void unLoadCOMMONEffect();

    void loadMusic(const char* path);
    void unLoadMusic();
    void playMusic(const char* file, bool loop);
    void stopMusic(bool release);
    // "Pause" only silences: the music keeps running at volume 0.
    void pauseMusic();
    void resumeMusic();

    // -1 when effects are off.
    int playEffect(const char* file, bool loop);
    void stopEffect(int id);

    // The effects played since start-up (as the game named them, newest last; the oldest drop
    // out past 64), for the state dump and tests.
    const std::vector<std::string>& playedEffects() const { return playedEffects_; }

    const std::vector<std::string>& uiEffects() const { return uiEffects_; }
    const std::vector<std::string>& gameEffects() const { return gameEffects_; }
    const std::vector<std::string>& commonEffects() const { return commonEffects_; }

    static MusicHelper* m_pSingleInstance;

protected:
    MusicHelper();

private:
    static std::string resolved(const char* file);
    void load(const std::vector<std::string>& files);
    void unload(const std::vector<std::string>& files);

    bool m_bPlayMusic = true;
    bool m_bPlayEffect = true;
    std::vector<std::string> uiEffects_;
    std::vector<std::string> gameEffects_;
    std::vector<std::string> commonEffects_;
    std::vector<std::string> playedEffects_;
};
