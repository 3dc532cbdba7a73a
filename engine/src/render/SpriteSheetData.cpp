/*
 * Turns a parsed property list into a flat list of frames and the name of their texture. Sheets
 * come in three layouts, with separate numbers or with two sets of keys for packed strings, and
 * each is brought to the same SpriteFrameData fields. A missing frames dictionary fails the parse,
 * while a single bad frame is only left out.
 */
#include "engine/render/SpriteSheetData.h"

#include <cmath>
#include "engine/Log.h"

namespace engine {

bool SpriteSheetData::parse(const PlistValue& root) {
    // Clearing first means a failed parse leaves nothing from an earlier sheet.
    frames.clear();
    textureFileName.clear();
    const PlistValue& framesDict = root["frames"];
    if (!framesDict.isDict()) {
        log("sprite sheet: no frames dictionary");
        return false;
    }
    const PlistValue& meta = root["metadata"];
    const int format = meta["format"].asInt(2);
    textureFileName = meta["realTextureFileName"].asString();
    // May stay empty; SpriteFrameCache then tries a .png named after the sheet.
    if (textureFileName.empty()) textureFileName = meta["textureFileName"].asString();

    for (const auto& [name, f] : framesDict.dict()) {
        if (!f.isDict()) continue;
        SpriteFrameData d;
        d.name = name;
        // The keys count as well as the format number, so a frame with originalWidth is read this
        // way even if the sheet gives another number or none.
        if (format == 0 || f.has("originalWidth")) {
            d.x = static_cast<float>(f["x"].asDouble());
            d.y = static_cast<float>(f["y"].asDouble());
            d.width = static_cast<float>(f["width"].asDouble());
            d.height = static_cast<float>(f["height"].asDouble());
            d.offsetX = static_cast<float>(f["offsetX"].asDouble());
            d.offsetY = static_cast<float>(f["offsetY"].asDouble());
            // The sign is dropped, so -64 is read as 64 instead of being taken for a missing size
            // below.
            d.originalWidth = std::abs(static_cast<float>(f["originalWidth"].asDouble()));
            d.originalHeight = std::abs(static_cast<float>(f["originalHeight"].asDouble()));
        } else if (format == 3 || f.has("textureRect")) {
            PlistRect r = parsePlistRect(f["textureRect"].asString());
            PlistPoint o = parsePlistPoint(f["spriteOffset"].asString());
            PlistPoint s = parsePlistPoint(f["spriteSourceSize"].asString());
            d.x = r.x, d.y = r.y, d.width = r.w, d.height = r.h;
            d.offsetX = o.x, d.offsetY = o.y;
            d.originalWidth = s.x, d.originalHeight = s.y;
            d.rotated = f["textureRotated"].asBool();
        } else {
            PlistRect r = parsePlistRect(f["frame"].asString());
            PlistPoint o = parsePlistPoint(f["offset"].asString());
            PlistPoint s = parsePlistPoint(f["sourceSize"].asString());
            d.x = r.x, d.y = r.y, d.width = r.w, d.height = r.h;
            d.offsetX = o.x, d.offsetY = o.y;
            d.originalWidth = s.x, d.originalHeight = s.y;
            d.rotated = f["rotated"].asBool();
        }
        // Without an original size the frame counts as untrimmed on that side. This comes before
        // the size check, which looks only at the frame's own width and height.
        if (d.originalWidth <= 0) d.originalWidth = d.width;
        if (d.originalHeight <= 0) d.originalHeight = d.height;
        if (d.width <= 0 || d.height <= 0) {
            log("sprite sheet: frame %s has no size, skipped", name.c_str());
            continue;
        }
        frames.push_back(std::move(d));
    }
    return true;
}

}  // namespace engine
