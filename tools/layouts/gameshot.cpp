// Screenshots of the game's own main puzzle scene drawn with these assets: the real layer
// builds its board from the layout, deals pieces and (in the tutorial) draws its guide.
//   layouts --game OUT.png [W H] [main|tutorial|tutorial2|8x8]
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/ZelkSDK.h"
#include "engine/engine.h"
#include "engine/host/ScriptedHost.h"
#include "engine/render/GLViewHeadless.h"
#include "puzzle/LayerMain.h"
#include "puzzle/ObjJewel.h"
#include "puzzle/PuzzleGlobals.h"
#include "state/EngineGlueTesting.h"
#include "state/uiData.h"

namespace lay {

// Runs the real main puzzle scene in a headless view and saves one frame as a picture, returning 0
// on success, 1 if the view or the picture fails and 2 if the output name is missing. Order
// matters: view, resource paths and host answers are set up first, then the global game state is
// reset and given the mode's values, and after that the scene is created. Frames are drawn before
// and after the cells are overwritten, and the temporary data directory is removed at the end.
int gameShot(int argc, char** argv) {
    using namespace engine;
    if (argc < 3) return 2;
    std::string png = argv[2], mode = "main";
    int W = 720, H = 1280;
    int i = 3;
    // Width and height count only as a pair; with just a mode given, argc is 4, so i stays 3 and
    // argv[3] is read as the mode.
    if (argc > 4 && std::atoi(argv[3]) > 0) W = std::atoi(argv[3]), H = std::atoi(argv[4]), i = 5;
    if (i < argc) mode = argv[i];
    GLViewHeadless* view = GLViewHeadless::install(W, H);
    if (!view) return 1;
    // 720 / 1280 is 0.5625. A 768 x 1024 view (0.75) holds the design height, a 720 x 1600 view
    // (0.45) holds the design width.
    view->setDesignResolutionSize(
        720, 1280, double(W) / H > 0.6 ? ResolutionPolicy::FIXED_HEIGHT : ResolutionPolicy::FIXED_WIDTH);
    FileUtils::getInstance()->setDefaultResourceRootPath(std::string(POLYBLOCK_ASSETS_DIR) + "/");
    FileUtils::getInstance()->addSearchPath("res");
    std::string data =
        (std::filesystem::temp_directory_path() / ("polyblock_gameshot_" + std::to_string(::getpid())))
            .string();
    std::filesystem::create_directories(data);
    glue::testing::setAssetRoot(POLYBLOCK_ASSETS_DIR);
    glue::testing::setWritableDir(data);
    auto host = std::make_shared<ScriptedHost>();
    host->answer("getRemoteConfigBoolean", "(Ljava/lang/String;)Z", mode == "8x8");
    setHostBackend(host);
    setHostCallbackPoster(
        [](std::function<void()> fn) { Director::getInstance()->getMainThreadQueue().post(std::move(fn)); });
    ZelkSDK::reset();
    puzzle::resetProcessState();
    uiData::destroyInstance();
    uiData::restoreDefaults();
    if (mode == "8x8") {
        uiData::engineRow = uiData::engineCol = 8;
        uiData::engineSpaceW = uiData::engineSpaceH = 84.0f;
    }
    uiData::getInstance();
    uiData::teachIndex = mode == "tutorial" ? 0 : mode == "tutorial2" ? 1 : 4;
    // A fixed seed makes std::rand repeat its sequence, so screenshots from two runs can be
    // compared.
    std::srand(7);
    Director* d = Director::getInstance();
    d->runWithScene(LayerMain::createScene());
    for (int f = 0; f < 40; ++f) d->drawFrame(1.0f / 60);
    if (mode == "main" || mode == "8x8") {
        // A position in mid-game: the layer's own cells show it.
        const char* rows[10] = {"..........", "..........", "....22....", "...1233...", "..11.3..6.",
                                ".5554.66..", "44.5.9.6.1", "4..55.1111", "3333.22..1", "..4442225."};
        LayerMain* layer = LayerMain::current();
        for (int r = 0; layer && r < uiData::engineRow; ++r)
            for (int c = 0; c < uiData::engineCol; ++c) {
                // An 8 x 8 board takes the lowest eight rows and the first eight columns: with
                // engineRow 8, r = 0 reads rows[2].
                char ch = rows[r + (10 - uiData::engineRow)][c];
                int id = ch == '.' ? 0 : ch - '0';
                // One character cannot hold 10, so 9 stands for that id.
                if (ch == '9') id = 10;
                layer->cellAt(r, c)->setIdImmediate(id, false);
            }
    }
    // The board particles start 5 s into the scene.
    for (int f = 0; f < (mode == "main" ? 420 : 60); ++f) d->drawFrame(1.0f / 60);
    bool ok = view->saveScreenshot(png);
    std::printf("%s -> %s %s\n", mode.c_str(), png.c_str(), ok ? "ok" : "FAILED");
    setHostBackend(nullptr);
    std::filesystem::remove_all(data);
    return ok ? 0 : 1;
}

}  // namespace lay
