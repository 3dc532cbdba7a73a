// Layout files and their timelines, loaded by name through the search paths as the scenes load
// them, laid out at the phone's and the tablet's size, the timeline run on the tree.
#include "FuzzSupport.h"
#include "engine/engine.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/LayoutTimeline.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& dir = fuzzsupport::environment();
    static const bool searched = [&] {
        engine::FileUtils::getInstance()->addSearchPath(dir, true);
        engine::FileUtils::getInstance()->addSearchPath("res");
        return true;
    }();
    (void)searched;
    fuzzsupport::writeFile(dir + "fuzz.csb", std::string(reinterpret_cast<const char*>(data), size));
    engine::LayoutLoader::purgeCache();

    engine::Scene* scene = engine::Scene::create();
    if (engine::Node* root = engine::LayoutLoader::createNode("fuzz.csb")) {
        scene->addChild(root);
        engine::LayoutLoader::layoutToSize(root, engine::Size(720, 1280));
        engine::LayoutLoader::layoutToSize(root, engine::Size(1536, 2048));
        if (engine::LayoutTimeline* timeline = engine::LayoutLoader::createTimeline("fuzz.csb")) {
            root->runAction(timeline);
            timeline->gotoFrameAndPlay(0, true);
        }
    }
    engine::Director* director = engine::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    for (int i = 0; i < 3; ++i) director->drawFrame(1.0f / 60);
    return 0;
}
