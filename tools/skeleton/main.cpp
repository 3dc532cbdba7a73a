// polyblock-skeleton: poses a Spine skeleton as the game's runtime does, for artists and tests.
//   polyblock-skeleton SKELETON.json ATLAS [--skin NAME] [--list] [--animation NAME --time T]...
//                      [--shot OUT.png]
// --list prints one line per animation with its duration; otherwise one line per pose (the
// setup pose when no animation is given). Log lines go to standard error.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PoseReport.h"
#include "engine/engine.h"
#include "engine/render/GLViewHeadless.h"
#include "engine/render/SkeletonAnimation.h"
#include "engine/render/spine/SkeletonGeometry.h"

namespace {

// Returns the exit code for bad arguments, so main can write return usage().
int usage() {
    std::fprintf(stderr,
                 "usage: polyblock-skeleton SKELETON.json ATLAS [--skin NAME] [--list] "
                 "[--animation NAME --time T]... [--shot OUT.png]\n");
    return 2;
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    out = s.str();
    return true;
}

// One pose to print. --animation adds one at time 0 and a later --time fills in its time.
struct Request {
    std::string animation;  // empty: the setup pose
    float time = 0;
};

// Draws the pose headless into a frame that fits it, and writes the PNG.
bool shoot(const std::string& json, const std::string& atlas, const std::string& skin, const Request& pose,
           const engine::spine::SkeletonPose& posed, const engine::spine::TextureAtlas& pages,
           const std::string& out) {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Until a vertex is seen the box is meaningless. The first one sets all four sides, so the box
    // does not stretch to the origin when the pose lies away from it.
    bool any = false;
    for (const engine::spine::SlotMesh& m : engine::spine::buildDrawList(posed, pages)) {
        // xy holds x and y in turn, so the loop steps by two and stops before an unpaired last
        // value.
        for (size_t i = 0; i + 1 < m.xy.size(); i += 2) {
            if (!any) minX = maxX = m.xy[i], minY = maxY = m.xy[i + 1];
            minX = std::min(minX, m.xy[i]), maxX = std::max(maxX, m.xy[i]);
            minY = std::min(minY, m.xy[i + 1]), maxY = std::max(maxY, m.xy[i + 1]);
            any = true;
        }
    }
    const float margin = 16;
    // For x from 100 to 150 the width is 50 + 32 = 82. With nothing to draw it would be 32 and is
    // raised to 64; at the other end it stops at 2048.
    const int width = std::clamp(static_cast<int>(std::ceil(maxX - minX + 2 * margin)), 64, 2048);
    const int height = std::clamp(static_cast<int>(std::ceil(maxY - minY + 2 * margin)), 64, 2048);
    engine::GLViewHeadless* view = engine::GLViewHeadless::install(width, height);
    if (!view) return false;
    // The design size equals the frame size, so one skeleton unit is one pixel and the box
    // measured above fits the picture.
    view->setDesignResolutionSize(static_cast<float>(width), static_cast<float>(height),
                                  engine::ResolutionPolicy::EXACT_FIT);
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    // The node loads the files again by path. The pose passed in serves only for measuring, so
    // skin and animation have to be set again here.
    engine::SkeletonAnimation* node = engine::SkeletonAnimation::createWithJsonFile(json, atlas, 1.f);
    if (!node) return false;
    if (!skin.empty()) node->setSkin(skin);
    if (!pose.animation.empty()) {
        // Starts the animation at zero and advances it once by the requested time, to arrive at
        // the moment main applied directly.
        node->setAnimation(0, pose.animation, false);
        node->update(pose.time);
    }
    // Moves the lower corner of the box to (16, 16): with minX at -40 the node goes to x = 56, and
    // its leftmost vertex lands on 16.
    node->setPosition(margin - minX, margin - minY);
    scene->addChild(node);
    director->drawFrame(0);
    director->drawFrame(0);
    return view->saveScreenshot(out);
}

}  // namespace

// Reads the arguments, parses both files, then prints either the list or one line per requested
// pose, and last draws the picture. Returns 2 for bad arguments, and 1 when a file, skin or
// animation is unusable or the picture fails.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<std::string> files;
    std::string skin, shot;
    bool list = false;
    std::vector<Request> requests;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        // An option that lacks its value fails these tests, falls through to the "--" branch and
        // ends in the usage text.
        if (a == "--skin" && hasValue)
            skin = args[++i];
        else if (a == "--list")
            list = true;
        else if (a == "--shot" && hasValue)
            shot = args[++i];
        else if (a == "--animation" && hasValue)
            requests.push_back({args[++i], 0});
        else if (a == "--time" && hasValue) {
            char* end = nullptr;
            const float t = std::strtof(args[++i].c_str(), &end);
            // --time belongs to the latest --animation, so one must have come before it. *end
            // turns down trailing text such as "1.5s".
            if (requests.empty() || !end || *end) return usage();
            requests.back().time = t;
        } else if (a.rfind("--", 0) == 0) {
            return usage();
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2) return usage();
    std::string jsonText, atlasText;
    if (!readFile(files[0], jsonText)) {
        std::fprintf(stderr, "polyblock-skeleton: cannot read %s\n", files[0].c_str());
        return 1;
    }
    if (!readFile(files[1], atlasText)) {
        std::fprintf(stderr, "polyblock-skeleton: cannot read %s\n", files[1].c_str());
        return 1;
    }
    engine::spine::SkeletonData data;
    engine::spine::TextureAtlas atlas;
    if (!data.parse(jsonText, 1.f, files[0])) return 1;
    if (!atlas.parse(atlasText)) {
        std::fprintf(stderr, "polyblock-skeleton: unreadable atlas %s\n", files[1].c_str());
        return 1;
    }
    // Returns before the skin is looked up, so --list does not check --skin. The names come from
    // the data itself, which is why findAnimation's result is used without a test.
    if (list) {
        for (const std::string& name : data.animationOrder)
            std::printf("%s\n", skeletontool::durationLine(*data.findAnimation(name)).c_str());
        return 0;
    }
    engine::spine::SkeletonPose pose(data);
    if (!skin.empty() && !pose.setSkin(skin)) {
        std::fprintf(stderr, "polyblock-skeleton: %s has no skin %s\n", files[0].c_str(), skin.c_str());
        return 1;
    }
    // An empty request stands for the setup pose, so the loop below and the picture have at least
    // one.
    if (requests.empty()) requests.push_back({});
    for (const Request& r : requests) {
        // The pose object is reused. An animation changes only what it has keys for, so without
        // this reset the rest would keep values from the previous request.
        pose.setToSetupPose();
        if (!r.animation.empty()) {
            const engine::spine::Animation* animation = data.findAnimation(r.animation);
            if (!animation) {
                std::fprintf(stderr, "polyblock-skeleton: %s has no animation %s\n", files[0].c_str(),
                             r.animation.c_str());
                // Lines for earlier requests have already been printed by now.
                return 1;
            }
            pose.apply(*animation, r.time, false);
        }
        // Must follow apply and precede poseLine, which prints the world values computed here.
        pose.updateWorldTransforms();
        std::printf("%s\n",
                    skeletontool::poseLine(r.animation.empty() ? "<setup>" : r.animation, r.time, pose, atlas)
                        .c_str());
    }
    if (!shot.empty()) {
        // After the loop the pose still holds the last request, so the box that shoot measures
        // matches the request it draws.
        if (!shoot(files[0], files[1], skin, requests.back(), pose, atlas, shot)) {
            std::fprintf(stderr, "polyblock-skeleton: cannot render %s\n", shot.c_str());
            return 1;
        }
        std::fprintf(stderr, "polyblock-skeleton: wrote %s\n", shot.c_str());
    }
    return 0;
}
