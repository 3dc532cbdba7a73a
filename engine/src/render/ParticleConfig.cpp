/*
 * Reads a particle emitter's settings from a parsed property list into plain fields. parse() first
 * checks that the root is a dictionary with a particle limit, then copies values key by key
 * through two small helpers, limiting or deriving a few of them on the way. It only stores
 * settings: loading the texture and running the emitter are left to the caller.
 */
#include "engine/render/ParticleConfig.h"

#include "engine/Log.h"

namespace engine {

namespace {

float f(const PlistValue& root, const char* key, float fallback = 0) {
    return static_cast<float>(root[key].asDouble(fallback));
}

// Builds four keys from one prefix: "startColor" reads startColorRed, startColorGreen,
// startColorBlue and startColorAlpha. The joined strings live until the return expression is
// finished, so the c_str() pointers stay valid during the lookups.
ParticleColor color(const PlistValue& root, const std::string& prefix) {
    return {f(root, (prefix + "Red").c_str()), f(root, (prefix + "Green").c_str()),
            f(root, (prefix + "Blue").c_str()), f(root, (prefix + "Alpha").c_str())};
}

}  // namespace

// The opening check is the only way to fail, and it leaves the object unchanged. Past it, missing
// or odd values are not reported as errors.
bool ParticleConfig::parse(const PlistValue& root) {
    if (!root.isDict() || !root.has("maxParticles")) {
        log("particles: not an emitter description");
        return false;
    }
    maxParticles = root["maxParticles"].asInt(0);
    if (maxParticles < 0) maxParticles = 0;
    if (maxParticles > 10000) maxParticles = 10000;  // a hostile file must not exhaust memory
    duration = f(root, "duration", -1);
    // Only 1 selects the radius mode; any other number is treated as gravity.
    emitterType = root["emitterType"].asInt(0) == 1 ? EmitterType::kRadius : EmitterType::kGravity;
    const int pos = root["positionType"].asInt(0);
    // 1 means relative and 2 means grouped, while 0 and unknown numbers end up as free.
    positionType = pos == 1 ? PositionType::kRelative : pos == 2 ? PositionType::kGrouped : PositionType::kFree;
    angle = f(root, "angle");
    angleVariance = f(root, "angleVariance");
    life = f(root, "particleLifespan", 1);
    lifeVariance = f(root, "particleLifespanVariance");
    startSize = f(root, "startParticleSize");
    startSizeVariance = f(root, "startParticleSizeVariance");
    endSize = f(root, "finishParticleSize", -1);
    endSizeVariance = f(root, "finishParticleSizeVariance");
    startColor = color(root, "startColor");
    startColorVariance = color(root, "startColorVariance");
    endColor = color(root, "finishColor");
    endColorVariance = color(root, "finishColorVariance");
    startSpin = f(root, "rotationStart");
    startSpinVariance = f(root, "rotationStartVariance");
    endSpin = f(root, "rotationEnd");
    endSpinVariance = f(root, "rotationEndVariance");
    sourceX = f(root, "sourcePositionx");
    sourceY = f(root, "sourcePositiony");
    sourceVarianceX = f(root, "sourcePositionVariancex");
    sourceVarianceY = f(root, "sourcePositionVariancey");
    gravityX = f(root, "gravityx");
    gravityY = f(root, "gravityy");
    speed = f(root, "speed");
    speedVariance = f(root, "speedVariance");
    radialAccel = f(root, "radialAcceleration");
    // Key strings follow the file format and not the field names: the base value is under
    // "radialAcceleration" but its variance under "radialAccelVariance". Making them uniform would
    // stop existing files from being read.
    radialAccelVariance = f(root, "radialAccelVariance");
    tangentialAccel = f(root, "tangentialAcceleration");
    tangentialAccelVariance = f(root, "tangentialAccelVariance");
    rotationIsDir = root["rotationIsDir"].asBool(false);
    // The start radius comes from maxRadius and the end radius from minRadius. The two are neither
    // compared nor swapped.
    startRadius = f(root, "maxRadius");
    startRadiusVariance = f(root, "maxRadiusVariance");
    endRadius = f(root, "minRadius");
    endRadiusVariance = f(root, "minRadiusVariance");
    rotatePerSecond = f(root, "rotatePerSecond");
    rotatePerSecondVariance = f(root, "rotatePerSecondVariance");
    const int src = root["blendFuncSource"].asInt(-1);
    const int dst = root["blendFuncDestination"].asInt(-1);
    // Both factors must be present, otherwise blend keeps the value it had. The default of -1
    // marks a missing one, since 0 is a valid GL blend factor.
    if (src >= 0 && dst >= 0) blend = {static_cast<unsigned>(src), static_cast<unsigned>(dst)};
    textureFileName = root["textureFileName"].asString();
    textureImageData = root["textureImageData"].asString();
    emissionRate = f(root, "emissionRate", 0);
    // Without a positive rate in the file, one is derived that keeps the emitter about full: 100
    // particles living 2 seconds give 50 per second. A life of zero or less uses the particle
    // count itself, avoiding a division by zero. This must come after maxParticles has been
    // limited and life has been read.
    if (emissionRate <= 0) emissionRate = life > 0 ? maxParticles / life : static_cast<float>(maxParticles);
    return true;
}

}  // namespace engine
