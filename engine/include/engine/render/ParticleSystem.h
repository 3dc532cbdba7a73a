#pragma once
// A particle emitter configured from the XML property list that particle editors export
// (gravity or radius mode, colours, sizes and spins with variances, blend functions, texture
// by file or embedded). Particles are textured quads in one batch. Random draws come from one
// seeded generator, so a run with the same seed makes the same particles.

#include <random>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/render/ParticleConfig.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Vertex.h"

namespace engine {

class ParticleSystem : public Node {
public:
    using PositionType = ParticleConfig::PositionType;

    // nullptr (with a log line) when the file is missing or no emitter description.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);
    const char* getTypeName() const override { return "ParticleSystem"; }

    // The generator every particle system draws from; seeded from the launch seed (the host's
    // --seed, else the clock) on first use unless set here.
    static void setRandomSeed(unsigned int seed);

    // When finished (duration over and no particle left), leave the parent.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setPositionType(PositionType type) { config_.positionType = type; }
    PositionType getPositionType() const { return config_.positionType; }
    void setDuration(float seconds) { config_.duration = seconds; }
    float getDuration() const { return config_.duration; }
    void setTexture(Texture2D* texture) { texture_ = texture; }
    Texture2D* getTexture() const { return texture_.get(); }
    void setBlendFunc(const BlendFunc& blend) { config_.blend = blend; }
    const BlendFunc& getBlendFunc() const { return config_.blend; }
    const ParticleConfig& getConfig() const { return config_; }

    // Still emitting.
    bool isActive() const { return active_; }
    void stopSystem();
    void resetSystem();
    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    int getTotalParticles() const { return config_.maxParticles; }

    // Updates start on every entry: a removal with cleanup stops them, and nodes kept aside
    // (the game's praise skeleton) are added again later.
    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ParticleSystem() = default;

private:
    struct Particle {
        Vec2 pos;    // from `start`
        Vec2 start;  // where the emitter was (world, parent or node space by position type)
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
        float r = 1, g = 1, b = 1, a = 1, dr = 0, dg = 0, db = 0, da = 0;
        float size = 0, deltaSize = 0, rotation = 0, deltaRotation = 0, life = 0;
    };

    bool initWithConfig(const ParticleConfig& config, const std::string& baseDir);
    void emit();
    float random11();
    Vec2 emitterOrigin() const;

    ParticleConfig config_;
    RefPtr<Texture2D> texture_;
    std::vector<Particle> particles_;
    std::vector<V2F_C4B_T2F> vertices_;
    std::vector<uint16_t> indices_;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    bool active_ = true;
    bool autoRemove_ = false;
};

using ParticleSystemQuad = ParticleSystem;

}  // namespace engine
