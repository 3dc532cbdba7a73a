/*
 * Emits, ages and draws short-lived coloured squares described by a ParticleConfig, often read
 * from a plist. Creation resolves the texture, onEnter() schedules update(), and update() emits
 * new particles, drops expired ones and moves the rest. draw() turns the survivors into one batch
 * of triangles. Positions stay in the emitter's own space, and each particle's place of birth is
 * kept beside them so that draw() can undo later movement of the emitter. The systems share one
 * random generator, so the order of random draws decides what a given seed shows.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/Base64.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/debug/LaunchSeed.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/PropertyList.h"
#include "engine/render/TextureCache.h"
#include "render/GLInclude.h"
#include "render/QuadMath.h"

namespace engine {

using namespace render_detail;

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.f;

// Apart from the engine's own twister, so that effects on screen never shift the game's draws;
// seeded from the launch seed, so a run with --seed repeats its particles too.
std::optional<std::mt19937>& generatorSlot() {
    static std::optional<std::mt19937> g;
    return g;
}

// Seeds on first use unless setRandomSeed() has already filled the slot; a later setRandomSeed()
// restarts the sequence for every system.
std::mt19937& generator() {
    if (!generatorSlot()) generatorSlot().emplace(launchSeedOrTime());
    return *generatorSlot();
}

// Keeps the trailing slash so a file name can be appended directly: "fx/fire.plist" gives "fx/",
// and a bare name gives an empty string.
std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Embedded images are base64 of (usually) gzip'd bytes; at most 16 MiB unpacked.
std::string gunzipIfNeeded(const std::string& bytes) {
    // 1f 8b are the gzip magic bytes; input without them is returned unchanged, so an image
    // embedded uncompressed still works.
    if (bytes.size() < 2 || static_cast<uint8_t>(bytes[0]) != 0x1f || static_cast<uint8_t>(bytes[1]) != 0x8b) {
        return bytes;
    }
    z_stream zs{};
    // 15 is the largest window, and adding 32 makes zlib detect the gzip or zlib header itself.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return {};
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    zs.avail_in = static_cast<uInt>(bytes.size());
    std::string out;
    char buffer[16384];
    int ret = Z_OK;
    // Truncated input ends the loop too: with no bytes left inflate() stops returning Z_OK, and
    // the result is then an empty string, not a partial image.
    while (ret == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer);
        zs.avail_out = sizeof buffer;
        ret = inflate(&zs, Z_NO_FLUSH);
        if (ret != Z_OK && ret != Z_STREAM_END) break;
        out.append(buffer, sizeof buffer - zs.avail_out);
        // Checked after each 16 KiB chunk, so memory use stays bounded however far the data would
        // expand. The error code makes the return below yield an empty string.
        if (out.size() > (16u << 20)) {
            ret = Z_DATA_ERROR;
            break;
        }
    }
    inflateEnd(&zs);
    return ret == Z_STREAM_END ? out : std::string();
}

// Clamps first, so colours that drift outside 0..1 in update() cannot wrap; adding 0.5 rounds to
// nearest, so 0.5 becomes 128.
uint8_t byte(float f) { return static_cast<uint8_t>(std::clamp(f, 0.f, 1.f) * 255.f + 0.5f); }

}  // namespace

void ParticleSystem::setRandomSeed(unsigned int seed) { generatorSlot().emplace(seed); }

float ParticleSystem::random11() {
    return std::uniform_real_distribution<float>(-1.f, 1.f)(generator());
}

// Returns null if the file is missing, is not an emitter description or fails to initialise. The
// result is autoreleased, so a caller that keeps it must retain it or add it to a parent.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string full = files->fullPathForFilename(plistFile);
    if (full.empty()) {
        log("particles: file not found: %s", plistFile.c_str());
        return nullptr;
    }
    ParticleConfig config;
    if (!config.parse(PlistReader::parse(files->getStringFromFile(full)))) {
        log("particles: not an emitter description: %s", plistFile.c_str());
        return nullptr;
    }
    auto* p = new ParticleSystem();
    if (!p->initWithConfig(config, directoryOf(full))) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto* p = new ParticleSystem();
    if (!p->initWithConfig(config, "")) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, const std::string& baseDir) {
    if (!Node::init()) return false;
    config_ = config;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    // Looks for the texture beside the plist first, then under its bare name, and only then in the
    // embedded data. A failure here is not fatal: texture_ stays null and draw() uses the white
    // texture.
    if (!config.textureFileName.empty()) {
        TextureCache* cache = TextureCache::getInstance();
        Texture2D* t = nullptr;
        if (FileUtils::getInstance()->isFileExist(baseDir + config.textureFileName)) {
            t = cache->addImage(baseDir + config.textureFileName);
        } else if (FileUtils::getInstance()->isFileExist(config.textureFileName)) {
            t = cache->addImage(config.textureFileName);
        }
        if (!t && !config.textureImageData.empty()) {
            // The prefix keeps embedded images apart from textures cached under file paths, and
            // the cached entry spares later emitters the decoding.
            const std::string key = "particle-data:" + baseDir + config.textureFileName;
            t = cache->getTextureForKey(key);
            if (!t) {
                std::string encoded;
                if (!base64Decode(config.textureImageData, encoded))
                    log("particles: the embedded texture is not base64");
                const std::string bytes = gunzipIfNeeded(encoded);
                Image image;
                if (!bytes.empty() && image.loadMemory(bytes.data(), bytes.size())) t = cache->addImage(std::move(image), key);
            }
        }
        texture_ = t;
        if (!t) log("particles: no texture %s, drawing plain squares", config.textureFileName.c_str());
    }
    // Our textures are not premultiplied; ONE as source would brighten every fringe.
    if (config_.blend.src == GL_ONE && config_.blend.dst != GL_ZERO) config_.blend.src = GL_SRC_ALPHA;
    // update() stops emitting at maxParticles, so this one allocation is enough for its emission.
    particles_.reserve(static_cast<size_t>(config_.maxParticles));
    return true;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Ends emission only; particles already alive play out in update(), and autoRemove_ waits for the
// last of them.
void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

// Unlike stopSystem(), this drops living particles at once and lets emission start over from time
// zero.
void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

// The emitter's position in the space draw() compares against: world space for free particles, the
// parent's space for relative ones. Grouped particles follow the node, so they need no origin.
Vec2 ParticleSystem::emitterOrigin() const {
    switch (config_.positionType) {
        case PositionType::kFree:
            return convertToWorldSpace(Vec2::ZERO);
        case PositionType::kRelative:
            return getPosition();
        case PositionType::kGrouped:
            break;
    }
    return Vec2::ZERO;
}

void ParticleSystem::emit() {
    Particle p;
    const ParticleConfig& c = config_;
    // A life clamped to zero is harmless: update() emits before it ages, so such a particle is
    // removed in the same call and never drawn.
    p.life = std::max(0.f, c.life + c.lifeVariance * random11());
    p.pos = Vec2(c.sourceX + c.sourceVarianceX * random11(), c.sourceY + c.sourceVarianceY * random11());
    p.start = emitterOrigin();
    auto channel = [this](float base, float var) { return std::clamp(base + var * random11(), 0.f, 1.f); };
    p.r = channel(c.startColor.r, c.startColorVariance.r);
    p.g = channel(c.startColor.g, c.startColorVariance.g);
    p.b = channel(c.startColor.b, c.startColorVariance.b);
    p.a = channel(c.startColor.a, c.startColorVariance.a);
    const float er = channel(c.endColor.r, c.endColorVariance.r), eg = channel(c.endColor.g, c.endColorVariance.g);
    const float eb = channel(c.endColor.b, c.endColorVariance.b), ea = channel(c.endColor.a, c.endColorVariance.a);
    // The floor only keeps the divisions below from dividing by zero; p.life itself is unchanged.
    const float life = p.life > 0 ? p.life : 1e-6f;
    // Rates are per second: red going from 1 to 0.25 over 3 seconds gives -0.25.
    p.dr = (er - p.r) / life, p.dg = (eg - p.g) / life, p.db = (eb - p.b) / life, p.da = (ea - p.a) / life;
    p.size = std::max(0.f, c.startSize + c.startSizeVariance * random11());
    // A negative endSize means the size does not change over the particle's life, so deltaSize is
    // left at its default.
    if (c.endSize >= 0) {
        const float end = std::max(0.f, c.endSize + c.endSizeVariance * random11());
        p.deltaSize = (end - p.size) / life;
    }
    p.rotation = c.startSpin + c.startSpinVariance * random11();
    const float endSpin = c.endSpin + c.endSpinVariance * random11();
    p.deltaRotation = (endSpin - p.rotation) / life;
    const float a = (c.angle + c.angleVariance * random11()) * kDegToRad;
    if (c.emitterType == ParticleConfig::EmitterType::kGravity) {
        const float speed = c.speed + c.speedVariance * random11();
        p.dir = Vec2(std::cos(a) * speed, std::sin(a) * speed);
        p.radialAccel = c.radialAccel + c.radialAccelVariance * random11();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVariance * random11();
        // atan2 is counterclockwise in radians while rotation is clockwise in degrees, hence the
        // minus: a particle moving straight up gets -90.
        if (c.rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) / kDegToRad;
    } else {
        p.radius = c.startRadius + c.startRadiusVariance * random11();
        const float endRadius = c.endRadius + c.endRadiusVariance * random11();
        p.deltaRadius = (endRadius - p.radius) / life;
        p.angle = a;
        // Holds radians per second despite its name, because update() adds it to an angle in
        // radians.
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVariance * random11()) * kDegToRad;
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (dt < 0) dt = 0;
    if (active_ && config_.emissionRate > 0) {
        const float rate = 1.f / config_.emissionRate;
        // Time is not banked while the system is full, so waiting at the limit does not build up a
        // burst.
        if (static_cast<int>(particles_.size()) < config_.maxParticles) emitCounter_ += dt;
        // rate is the seconds between particles. At 10 per second and dt 0.25, two are emitted and
        // 0.05 carries over, which keeps the average right at uneven frame times.
        while (static_cast<int>(particles_.size()) < config_.maxParticles && emitCounter_ > rate) {
            emit();
            emitCounter_ -= rate;
        }
        elapsed_ += dt;
        // A negative duration means the emitter runs until stopSystem() is called.
        if (config_.duration >= 0 && elapsed_ > config_.duration) stopSystem();
    } else if (active_ && config_.duration >= 0) {
        // The clock runs even when nothing is emitted, so a system with a finite duration still
        // ends and can be auto-removed.
        elapsed_ += dt;
        if (elapsed_ > config_.duration) stopSystem();
    }

    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life <= 0) {
            // Fills the gap with the last particle instead of shifting the rest, so removal is
            // cheap but order is not kept. i stays put because the moved particle has not been
            // aged yet.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (config_.emitterType == ParticleConfig::EmitterType::kGravity) {
            Vec2 radial = p.pos;
            const float len = radial.length();
            // A particle exactly at the emitter has no outward direction; zero avoids a division
            // by zero and leaves gravity alone to move it.
            radial = len > 0 ? radial / len : Vec2::ZERO;
            const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
            const Vec2 accel = radial * p.radialAccel + tangential + Vec2(config_.gravityX, config_.gravityY);
            // Velocity is updated before position: from rest with gravity -100 and dt 0.1, dir.y
            // becomes -10 and the particle moves -1.
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Replaces the position set by emit(), so source offsets have no effect in this mode.
            // Angle 0 lies to the left, at (-radius, 0).
            p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.r += p.dr * dt, p.g += p.dg * dt, p.b += p.db * dt, p.a += p.da * dt;
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (!active_ && particles_.empty() && autoRemove_ && getParent()) {
        // Alive until the frame's pool drains, since we are inside our own update.
        retain();
        autorelease();
        unscheduleUpdate();
        removeFromParent();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    GLRenderer* gl = GLRenderer::from(renderer);
    if (!gl || particles_.empty()) return;
    unsigned int name = texture_ ? texture_->getName() : gl->whiteTexture();
    if (!name) return;
    // Particles are drawn with the node's transform (so they scale and turn with it); free and
    // relative ones stay where they were emitted when the emitter moves: each is shifted by how
    // far the emitter has moved since.
    const AffineTransform& t = nodeToWorld;
    const Vec2 origin = t.apply(Vec2::ZERO);
    const AffineTransform parentToWorld = getParent() ? getParent()->getNodeToWorldTransform() : AffineTransform::IDENTITY;
    // The emitter's present position taken through the same parent transform as p.start, so their
    // difference is its movement in world units. If it moved from 100 to 130, the shift is -30.
    const Vec2 here = parentToWorld.apply(getPosition());
    const Color4B node = displayedColor(*this);
    vertices_.clear();
    indices_.clear();
    // Indices are 16 bits wide: 16000 quads use 64000 vertices, which stays below 65536.
    const size_t limit = std::min<size_t>(particles_.size(), 16000);
    for (size_t i = 0; i < limit; ++i) {
        const Particle& p = particles_[i];
        Vec2 shift = Vec2::ZERO;
        if (config_.positionType == PositionType::kFree) shift = p.start - origin;
        if (config_.positionType == PositionType::kRelative) shift = parentToWorld.apply(p.start) - here;
        const Vec2 centre = p.pos;
        const float half = p.size / 2;
        const float r = -p.rotation * kDegToRad;  // degrees clockwise
        const float cs = std::cos(r), sn = std::sin(r);
        const Color4B c = tint(Color4B(byte(p.r), byte(p.g), byte(p.b), byte(p.a)), node);
        // Each row is x, y, u, v. v is 1 at the bottom because texture rows count from the top.
        const float corners[4][4] = {{-half, -half, 0, 1}, {half, -half, 1, 1}, {-half, half, 0, 0}, {half, half, 1, 0}};
        const auto base = static_cast<uint16_t>(vertices_.size());
        for (const auto& k : corners) {
            const float x = centre.x + k[0] * cs - k[1] * sn, y = centre.y + k[0] * sn + k[1] * cs;
            V2F_C4B_T2F v = vertex(t, x, y, k[2], k[3], c);
            // Added after the transform because the shift is already in world units; applying it
            // earlier would scale and turn it again.
            v.x += shift.x;
            v.y += shift.y;
            vertices_.push_back(v);
        }
        // Two triangles, 0-1-2 and 2-1-3, sharing the diagonal between corners 1 and 2.
        const uint16_t quad[6] = {base, static_cast<uint16_t>(base + 1), static_cast<uint16_t>(base + 2),
                                  static_cast<uint16_t>(base + 2), static_cast<uint16_t>(base + 1),
                                  static_cast<uint16_t>(base + 3)};
        indices_.insert(indices_.end(), quad, quad + 6);
    }
    gl->drawTriangles(name, config_.blend, vertices_.data(), vertices_.size(), indices_.data(), indices_.size());
}

}  // namespace engine
