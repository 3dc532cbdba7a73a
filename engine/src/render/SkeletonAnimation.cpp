/*
 * Plays skeletal animations and draws the posed skeleton as textured triangles. Loading takes the
 * parsed skeleton and atlas from caches shared by all instances and builds a separate pose for
 * each. An entry in tracks_ holds the current animation, its time and a queue; update moves the
 * times on, applyPose rebuilds the pose from the tracks, and draw turns the pose into meshes.
 * Setting or clearing a track rebuilds the pose at once, without waiting for update. Event and
 * complete listeners are called at the end of update, the start listener as an animation starts.
 */
#include "engine/render/SkeletonAnimation.h"

#include <cmath>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/TextureCache.h"
#include "render/GLInclude.h"
#include "render/QuadMath.h"

namespace engine {

using namespace render_detail;

namespace {

std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Parsed skeletons and atlases are shared by every instance made from the same files.
std::map<std::pair<std::string, float>, std::shared_ptr<const spine::SkeletonData>>& skeletonCache() {
    // Scale is part of the key because it goes into parsing, so one file used at scales 1 and 0.5
    // gives two entries.
    static std::map<std::pair<std::string, float>, std::shared_ptr<const spine::SkeletonData>> cache;
    return cache;
}
std::map<std::string, std::shared_ptr<const spine::TextureAtlas>>& atlasCache() {
    static std::map<std::string, std::shared_ptr<const spine::TextureAtlas>> cache;
    return cache;
}

// With the usual additive blend equation, multiply gives src * dst + dst * (1 - srcAlpha) and
// screen gives src + dst * (1 - src). Normal leaves the switch and takes the plain alpha blend.
BlendFunc blendFor(spine::SlotBlend blend) {
    switch (blend) {
        case spine::SlotBlend::kAdditive:
            return BlendFunc::ADDITIVE;
        case spine::SlotBlend::kMultiply:
            return {GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA};
        case spine::SlotBlend::kScreen:
            return {GL_ONE, GL_ONE_MINUS_SRC_COLOR};
        case spine::SlotBlend::kNormal:
            break;
    }
    return BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

// Adding half before the cast rounds to the nearest value: 0.5 becomes 127.5 + 0.5 = 128. The
// clamp comes first because casting a float that does not fit the integer type is undefined.
uint8_t byte(float f) { return static_cast<uint8_t>(std::clamp(f, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& skeletonJson,
                                                         const std::string& atlasFile, float scale) {
    auto* s = new SkeletonAnimation();
    if (!s->initWithFiles(skeletonJson, atlasFile, scale)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool SkeletonAnimation::initWithFiles(const std::string& json, const std::string& atlas, float scale) {
    if (!Node::init()) return false;
    FileUtils* files = FileUtils::getInstance();
    const std::string jsonPath = files->fullPathForFilename(json);
    const std::string atlasPath = files->fullPathForFilename(atlas);
    if (jsonPath.empty() || atlasPath.empty()) {
        log("skeleton: missing %s", jsonPath.empty() ? json.c_str() : atlas.c_str());
        return false;
    }
    auto& skeletons = skeletonCache();
    auto sk = skeletons.find({jsonPath, scale});
    // Only a skeleton that parsed enters the cache, so after a failure the file is read again on
    // the next try.
    if (sk == skeletons.end()) {
        auto data = std::make_shared<spine::SkeletonData>();
        if (!data->parse(files->getStringFromFile(jsonPath), scale, json)) {
            log("skeleton: unreadable %s", json.c_str());
            return false;
        }
        sk = skeletons.emplace(std::make_pair(jsonPath, scale), std::move(data)).first;
    }
    auto& atlases = atlasCache();
    auto at = atlases.find(atlasPath);
    if (at == atlases.end()) {
        auto parsed = std::make_shared<spine::TextureAtlas>();
        if (!parsed->parse(files->getStringFromFile(atlasPath))) {
            log("skeleton: unreadable atlas %s", atlas.c_str());
            return false;
        }
        at = atlases.emplace(atlasPath, std::move(parsed)).first;
    }
    data_ = sk->second;
    atlas_ = at->second;
    // A page that fails to load still gets an empty slot. Regions refer to pages by index, and
    // leaving one out would shift those after it; draw skips the empty slots.
    for (const spine::AtlasPage& page : atlas_->pages) {
        Texture2D* t = TextureCache::getInstance()->addImage(directoryOf(atlasPath) + page.file);
        if (!t) log("skeleton: atlas page missing: %s", page.file.c_str());
        pages_.emplace_back(t);
    }
    pose_ = std::make_unique<spine::SkeletonPose>(*data_);
    return true;
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

bool SkeletonAnimation::hasAnimation(const std::string& name) const { return data_->findAnimation(name) != nullptr; }

float SkeletonAnimation::getAnimationDuration(const std::string& name) const {
    const spine::Animation* a = data_->findAnimation(name);
    return a ? a->duration : 0.f;
}

// Puts a track at the start of an animation, both for setAnimation and for the queue in update.
// The start listener runs before the pose is rebuilt, so at that moment the pose is still the old
// one.
void SkeletonAnimation::startOn(Track& track, const spine::Animation* animation, bool loop) {
    track.animation = animation;
    track.entry.animationName = animation->name;
    track.entry.loop = loop;
    track.entry.time = 0;
    track.entry.duration = animation->duration;
    track.completed = false;
    track.eventTime = -1;
    if (startListener_) startListener_(track.entry);
}

// An unknown name changes nothing: the current animation and its queue go on. A known one drops
// the queue, and a track that does not exist yet is created.
bool SkeletonAnimation::setAnimation(int trackIndex, const std::string& name, bool loop) {
    const spine::Animation* a = data_->findAnimation(name);
    if (!a) {
        log("skeleton: no animation %s", name.c_str());
        return false;
    }
    Track& track = tracks_[trackIndex];
    track.entry.trackIndex = trackIndex;
    track.queue.clear();
    startOn(track, a, loop);
    applyPose();
    return true;
}

// Names are checked here, so update can look up a queued one without testing the result. If
// nothing plays on the track, the animation starts at once.
bool SkeletonAnimation::addAnimation(int trackIndex, const std::string& name, bool loop, float delay) {
    if (!data_->findAnimation(name)) {
        log("skeleton: no animation %s", name.c_str());
        return false;
    }
    auto it = tracks_.find(trackIndex);
    if (it == tracks_.end() || !it->second.animation) return setAnimation(trackIndex, name, loop);
    it->second.queue.push_back({name, loop, delay});
    return true;
}

void SkeletonAnimation::clearTracks() {
    tracks_.clear();
    applyPose();
}

void SkeletonAnimation::clearTrack(int trackIndex) {
    tracks_.erase(trackIndex);
    applyPose();
}

// The pointer leads into tracks_, so it must not be used after the track is cleared, and its
// fields change as update runs.
const TrackEntry* SkeletonAnimation::getCurrent(int trackIndex) const {
    auto it = tracks_.find(trackIndex);
    return it == tracks_.end() || !it->second.animation ? nullptr : &it->second.entry;
}

bool SkeletonAnimation::setSkin(const std::string& name) {
    if (!pose_->setSkin(name)) {
        log("skeleton: no skin %s", name.c_str());
        return false;
    }
    applyPose();
    return true;
}

// Leaves the tracks alone, so the setup pose lasts only until the next applyPose, which every
// update ends up calling.
void SkeletonAnimation::setToSetupPose() {
    pose_->setToSetupPose();
    pose_->updateWorldTransforms();
}

void SkeletonAnimation::applyPose() {
    // Starting again from the setup pose keeps values of the previous pose from lingering. World
    // transforms come last because they have to reflect what all the tracks have set.
    pose_->setToSetupPose();
    for (auto& [index, track] : tracks_) {
        if (track.animation) pose_->apply(*track.animation, track.entry.time, track.entry.loop);
    }
    pose_->updateWorldTransforms();
}

void SkeletonAnimation::update(float dt) {
    // A listener may remove us from the tree; stay alive until the frame's pool drains.
    retain();
    autorelease();
    std::vector<TrackEntry> completions;
    std::vector<std::pair<TrackEntry, const spine::Event*>> events;
    for (auto& [index, track] : tracks_) {
        if (!track.animation) continue;
        TrackEntry& e = track.entry;
        const float step = dt * timeScale_;
        // With a time scale of zero or less the track stands still; time does not run backwards.
        if (step <= 0) continue;
        const float duration = e.duration;
        if (e.loop) {
            e.time += step;
            // A loop without length completes once per update. The while loop below would never
            // end for it, since taking 0 off the time changes nothing.
            if (duration <= 0) {
                completions.push_back(e);
            } else {
                // One step may pass the end several times, and each pass counts as a completion.
                // With duration 1, time 0.75 and step 0.5, the events in (0.75, 1] are taken, the
                // time wraps to 0.25, and the events from 0 to 0.25 follow. A step of 2.5 from
                // time 0 gives two completions and ends at 0.5.
                while (e.time >= duration) {
                    collectEvents(track, track.eventTime, duration, events);
                    track.eventTime = -1;
                    e.time -= duration;
                    completions.push_back(e);
                    // The entry was copied after the wrap, so the end time is put back for the
                    // listener.
                    completions.back().time = duration;
                }
                collectEvents(track, track.eventTime, e.time, events);
                track.eventTime = e.time;
            }
        } else if (!track.completed) {
            // A single play stops exactly on its duration and stays there, so applyPose goes on
            // showing its last moment.
            e.time = std::min(e.time + step, duration);
            collectEvents(track, track.eventTime, e.time, events);
            track.eventTime = e.time;
            if (e.time >= duration) {
                track.completed = true;
                completions.push_back(e);
            }
        }
        // A queued animation starts once the current one has completed a play.
        if (!track.queue.empty() && (track.completed || (e.loop && !completions.empty()))) {
            // Taken as a copy, since the erase below destroys the element in the queue.
            Track::Queued next = track.queue.front();
            track.queue.erase(track.queue.begin());
            startOn(track, data_->findAnimation(next.name), next.loop);
        }
    }
    applyPose();
    // These listeners run after the walk over tracks_, so they can set or clear tracks without
    // upsetting it. They receive copied entries that no longer depend on the tracks.
    if (eventListener_) {
        EventListener listener = eventListener_;
        for (const auto& [entry, event] : events) listener(entry, *event);
    }
    if (completeListener_) {
        CompleteListener listener = completeListener_;  // it may replace itself
        for (const TrackEntry& e : completions) listener(e);
    }
}

// Events in (from, to]; from -1 takes in the keys at time 0.
void SkeletonAnimation::collectEvents(Track& track, float from, float to,
                                      std::vector<std::pair<TrackEntry, const spine::Event*>>& out) {
    for (const spine::Event& ev : track.animation->events) {
        if ((ev.time > from || (from < 0 && ev.time >= 0)) && ev.time <= to) out.emplace_back(track.entry, &ev);
    }
}

void SkeletonAnimation::draw(Renderer& renderer, const AffineTransform& t) {
    GLRenderer* gl = GLRenderer::from(renderer);
    if (!gl || !pose_) return;
    const Color4B node = displayedColor(*this);
    for (const spine::SlotMesh& m : spine::buildDrawList(*pose_, *atlas_)) {
        const spine::AtlasRegion* region = m.region;
        if (region->page < 0 || static_cast<size_t>(region->page) >= pages_.size()) continue;
        Texture2D* texture = pages_[static_cast<size_t>(region->page)].get();
        if (!texture || !texture->getName()) continue;
        const Rect rect(static_cast<float>(region->x), static_cast<float>(region->y), static_cast<float>(region->width),
                        static_cast<float>(region->height));
        const UvQuad uv = frameUvs(static_cast<float>(texture->getPixelsWide()),
                                   static_cast<float>(texture->getPixelsHigh()), rect, region->rotate);
        const Color4B c = tint(Color4B(byte(m.color[0]), byte(m.color[1]), byte(m.color[2]), byte(m.color[3])), node);
        // One buffer serves all meshes and is overwritten by the next. xy holds x and y in turn,
        // so 8 floats make 4 vertices, and uv must be at least as long because it is read with the
        // same indices.
        vertices_.resize(m.xy.size() / 2);
        for (size_t k = 0; k < vertices_.size(); ++k) {
            float u, v;
            uvAt(uv, m.uv[k * 2], m.uv[k * 2 + 1], u, v);
            vertices_[k] = vertex(t, m.xy[k * 2], m.xy[k * 2 + 1], u, v, c);
        }
        gl->drawTriangles(texture->getName(), blendFor(m.blend), vertices_.data(), vertices_.size(),
                          m.triangles.data(), m.triangles.size());
    }
}

}  // namespace engine
