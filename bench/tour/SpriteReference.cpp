/*
 * Builds a repeatable drawing load: a sheet generated on disk, then a scene of 300 sprites cut
 * from it. loadReferenceSheet() has to run first, because createReferenceScene() looks its frames
 * up by name in the shared SpriteFrameCache. Position, angle, scale and opacity all come from the
 * sprite's index, with no random numbers, so each call sets up the same scene.
 */
#include "tour/SpriteReference.h"

#include <cstdint>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

using namespace engine;

namespace tour {

namespace {
// A 512 x 512 sheet of 64 frames, 64 x 64 each, every one its own colour with a soft edge.
std::string writeSheet(const std::string& dir) {
    const int size = 512, cell = 64;
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // i counts cells row by row, and cx, cy run from -32 to 31 around the cell's centre:
            // pixel (70, 130) gives i = 17, cx = -26, cy = -30.
            const int i = (y / cell) * 8 + x / cell, cx = x % cell - 32, cy = y % cell - 32;
            uint8_t* p = &rgba[(static_cast<size_t>(y) * size + x) * 4];
            p[0] = static_cast<uint8_t>(i * 4), p[1] = static_cast<uint8_t>(255 - i * 3), p[2] = 128;
            p[3] = cx * cx + cy * cy < 30 * 30 ? 255 : 0;
        }
    }
    writePng(dir + "/bench_sheet.png", size, size, rgba);
    std::string frames;
    for (int i = 0; i < 64; ++i) {
        // Cells must be numbered here as in the pixel loop: f17.png starts at (64, 128).
        frames += "<key>f" + std::to_string(i) + ".png</key><dict><key>frame</key><string>{{" +
                  std::to_string((i % 8) * cell) + "," + std::to_string((i / 8) * cell) +
                  "},{64,64}}</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/>"
                  "<key>sourceSize</key><string>{64,64}</string></dict>";
    }
    const std::string plist = dir + "/bench_sheet.plist";
    FileUtils::getInstance()->writeStringToFile(
        "<plist><dict><key>frames</key><dict>" + frames +
            "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
            "<key>textureFileName</key><string>bench_sheet.png</string></dict></dict></plist>",
        plist);
    return plist;
}
}  // namespace

bool loadReferenceSheet(const std::string& dir) {
    return SpriteFrameCache::getInstance()->addSpriteFramesWithFile(writeSheet(dir));
}

Scene* createReferenceScene() {
    Scene* scene = Scene::create();
    for (int i = 0; i < 300; ++i) {
        Sprite* s = Sprite::createWithSpriteFrameName("f" + std::to_string(i % 64) + ".png");
        // 37 and 101 share no factor with 720 and 1280, so no two sprites have the same x or the
        // same y; sprite 20 lands at (20, 740).
        s->setPosition(static_cast<float>((i * 37) % 720), static_cast<float>((i * 101) % 1280));
        s->setRotation(static_cast<float>(i * 13 % 360));
        s->setScale(0.8f + static_cast<float>(i % 5) * 0.15f);
        s->setOpacity(static_cast<uint8_t>(150 + i % 100));
        scene->addChild(s);
    }
    return scene;
}

}  // namespace tour
