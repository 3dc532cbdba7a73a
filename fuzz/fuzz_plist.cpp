// Property lists: sprite sheets and particle emitters, as the frame cache and the particle
// system read them, and the rectangle and point strings the sheets hold.
#include "FuzzSupport.h"
#include "engine/render/ParticleConfig.h"
#include "engine/render/PropertyList.h"
#include "engine/render/SpriteSheetData.h"

namespace {

// Every value read every way, as the readers may ask of any of them.
void readAll(const engine::PlistValue& v, int depth) {
    if (depth > 64) return;
    v.asDouble();
    v.asInt();
    v.asBool();
    const std::string text = v.asString();
    engine::parsePlistRect(text);
    engine::parsePlistPoint(text);
    for (const auto& [key, child] : v.dict()) readAll(child, depth + 1);
    for (const auto& child : v.array()) readAll(child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::environment();
    const engine::PlistValue root =
        engine::PlistReader::parse(std::string(reinterpret_cast<const char*>(data), size));
    engine::SpriteSheetData sheet;
    sheet.parse(root);
    engine::ParticleConfig particles;
    particles.parse(root);
    readAll(root, 0);
    return 0;
}
