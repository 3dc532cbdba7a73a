#pragma once
// Emitter settings in the XML property-list format that particle editors export.

#include <string>

#include "engine/render/BlendFunc.h"
#include "engine/render/PropertyList.h"

namespace engine {

struct ParticleColor {
    float r = 1, g = 1, b = 1, a = 1;
};

struct ParticleConfig {
    enum class EmitterType { kGravity = 0, kRadius = 1 };
    enum class PositionType { kFree = 0, kRelative = 1, kGrouped = 2 };

    int maxParticles = 0;
    float duration = -1;  // seconds; -1 runs for ever
    EmitterType emitterType = EmitterType::kGravity;
    PositionType positionType = PositionType::kFree;
    float angle = 0, angleVariance = 0;
    float life = 1, lifeVariance = 0;
    float startSize = 0, startSizeVariance = 0;
    float endSize = -1, endSizeVariance = 0;  // -1: keeps its start size
    ParticleColor startColor, startColorVariance{0, 0, 0, 0}, endColor, endColorVariance{0, 0, 0, 0};
    float startSpin = 0, startSpinVariance = 0, endSpin = 0, endSpinVariance = 0;
    float sourceX = 0, sourceY = 0, sourceVarianceX = 0, sourceVarianceY = 0;
    float emissionRate = 0;  // particles per second; maxParticles / life when the file has none
    // Gravity mode.
    float gravityX = 0, gravityY = 0;
    float speed = 0, speedVariance = 0;
    float radialAccel = 0, radialAccelVariance = 0;
    float tangentialAccel = 0, tangentialAccelVariance = 0;
    bool rotationIsDir = false;
    // Radius mode.
    float startRadius = 0, startRadiusVariance = 0, endRadius = 0, endRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;

    BlendFunc blend = BlendFunc::ADDITIVE;
    std::string textureFileName;
    std::string textureImageData;  // gzip'd or plain image bytes after base64, when embedded

    // False (with a log line) when the value is no emitter description.
    bool parse(const PlistValue& root);
};

}  // namespace engine
