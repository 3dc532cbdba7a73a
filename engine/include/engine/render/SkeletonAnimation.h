#pragma once
// A skeletal animation from a Spine JSON skeleton and its text atlas: plays animations on
// tracks (once or looped), tells a listener when a play completes (once per finished play, at
// the animation's true end; a looped play completes at the end of every loop) and when it
// passes an event key, and draws its region and mesh attachments (clipped where the skeleton
// clips) as textured triangles through the same batcher as sprites.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Vertex.h"
#include "engine/render/spine/SkeletonData.h"
#include "engine/render/spine/SkeletonGeometry.h"
#include "engine/render/spine/SkeletonPose.h"
#include "engine/render/spine/TextureAtlas.h"

namespace engine {

struct TrackEntry {
    int trackIndex = 0;
    std::string animationName;
    bool loop = false;
    float time = 0;      // seconds into the current play
    float duration = 0;  // of the animation
};

class SkeletonAnimation : public Node {
public:
    // Both files through the search paths; `scale` scales the skeleton's lengths. nullptr (with
    // a log line) when either file is missing or unreadable.
    static SkeletonAnimation* createWithJsonFile(const std::string& skeletonJson, const std::string& atlasFile,
                                                 float scale = 1.f);
    const char* getTypeName() const override { return "SkeletonAnimation"; }

    // Replaces what the track plays; false (with a log line) for an unknown animation.
    bool setAnimation(int trackIndex, const std::string& name, bool loop);
    // Plays after the track's current animation completes (at once on an empty track).
    bool addAnimation(int trackIndex, const std::string& name, bool loop, float delay = 0);
    void clearTracks();
    void clearTrack(int trackIndex);
    const TrackEntry* getCurrent(int trackIndex = 0) const;
    bool hasAnimation(const std::string& name) const;
    float getAnimationDuration(const std::string& name) const;
    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    using CompleteListener = std::function<void(const TrackEntry& entry)>;
    void setCompleteListener(CompleteListener listener) { completeListener_ = std::move(listener); }
    // The same, told only the track and the animation's name.
    void setCompleteListener(std::function<void(int trackIndex, const std::string& animationName)> listener) {
        if (!listener) {
            completeListener_ = nullptr;
            return;
        }
        completeListener_ = [listener](const TrackEntry& e) { listener(e.trackIndex, e.animationName); };
    }
    // Called when a track starts an animation (set or queued).
    void setStartListener(CompleteListener listener) { startListener_ = std::move(listener); }
    // Called for every event key a track's play passes, in time order.
    using EventListener = std::function<void(const TrackEntry& entry, const spine::Event& event)>;
    void setEventListener(EventListener listener) { eventListener_ = std::move(listener); }

    // Shows another skin: what the old skin showed is swapped for the new one's attachments of
    // the same names, and the skin's own bones and constraints come into play. False (with a
    // log line) for a skin the skeleton does not have.
    bool setSkin(const std::string& name);

    // Back to the setup pose of every bone and slot (tracks keep playing).
    void setToSetupPose();
    const spine::SkeletonPose& getPose() const { return *pose_; }
    const spine::SkeletonData& getSkeletonData() const { return *data_; }

    // Updates start on every entry: a removal with cleanup stops them, and nodes kept aside
    // (the game's praise skeleton) are added again later.
    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    SkeletonAnimation() = default;

private:
    struct Track {
        TrackEntry entry;
        const spine::Animation* animation = nullptr;
        bool completed = false;  // a once-play fired its completion
        float eventTime = -1;    // events up to this time were told; -1 before the first frame
        struct Queued {
            std::string name;
            bool loop;
            float delay;
        };
        std::vector<Queued> queue;
    };
    bool initWithFiles(const std::string& json, const std::string& atlas, float scale);
    void startOn(Track& track, const spine::Animation* animation, bool loop);
    void applyPose();
    void collectEvents(Track& track, float from, float to, std::vector<std::pair<TrackEntry, const spine::Event*>>& out);

    std::shared_ptr<const spine::SkeletonData> data_;
    std::shared_ptr<const spine::TextureAtlas> atlas_;
    std::unique_ptr<spine::SkeletonPose> pose_;
    std::vector<RefPtr<Texture2D>> pages_;
    std::map<int, Track> tracks_;
    float timeScale_ = 1.f;
    CompleteListener completeListener_;
    CompleteListener startListener_;
    EventListener eventListener_;
    std::vector<V2F_C4B_T2F> vertices_;
};

}  // namespace engine
