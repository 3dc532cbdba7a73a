/*
 * Creates the pause dialog and the result screen for callers that handle them as plain nodes, and
 * describes the running scene for the state dump. The dump finds screens by searching the scene
 * tree by type, so it keeps no pointers that could go stale. registerScreenState() and
 * connectSplicePause() only install callbacks; the work happens when those are called.
 */
#include "screens/ScreenMakers.h"

#include <rapidjson/document.h>

#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/debug/StateReport.h"
#include "puzzle/LayerMain.h"
#include "screens/LayerHome.h"
#include "screens/LayerLogo.h"
#include "screens/LayerPauseGame.h"
#include "screens/LayerRate.h"
#include "screens/LayerWinEngine.h"
#include "splice/LayerSplice.h"

using namespace engine;

namespace screens {
namespace {

// Depth-first search that tests a node before its children and returns the first match, or null
// for a null or unmatched tree.
template <class T>
T* findInTree(Node* node) {
    if (!node) return nullptr;
    if (auto* hit = dynamic_cast<T*>(node)) return hit;
    for (Node* child : node->getChildren()) {
        if (T* hit = findInTree<T>(child)) return hit;
    }
    return nullptr;
}

void writeScreens(rapidjson::Value& out, rapidjson::Document::AllocatorType& alloc) {
    Scene* scene = Director::getInstance()->getRunningScene();
    const char* screen = "none";
    // The first match wins, so the order decides the name when several of these layers are in one
    // scene.
    if (findInTree<LayerLogo>(scene)) screen = "loading";
    else if (findInTree<LayerHome>(scene)) screen = "home";
    else if (findInTree<LayerMain>(scene)) screen = "main";
    else if (findInTree<LayerSplice>(scene)) screen = "splice";
    else if (scene) screen = "other";
    // The name is referenced without a copy, which holds because each possible value is a string
    // literal.
    out.AddMember("screen", rapidjson::StringRef(screen), alloc);

    rapidjson::Value dialogs(rapidjson::kArrayType);
    if (auto* win = findInTree<LayerWinEngine>(scene)) {
        dialogs.PushBack("result", alloc);
        rapidjson::Value result(rapidjson::kObjectType);
        result.AddMember("shownScore", win->shownScore(), alloc);
        result.AddMember("shownBest", win->shownBest(), alloc);
        result.AddMember("closing", win->isClosing(), alloc);
        out.AddMember("result", result, alloc);
    }
    if (auto* pause = findInTree<LayerPauseGame>(scene)) {
        dialogs.PushBack("pause", alloc);
        // This string belongs to the dialog, so it is copied with the allocator.
        out.AddMember("pauseLayout", rapidjson::Value(pause->layoutName().c_str(), alloc), alloc);
    }
    if (auto* rate = findInTree<LayerRate>(scene)) {
        dialogs.PushBack("rate", alloc);
        rapidjson::Value r(rapidjson::kObjectType);
        r.AddMember("stars", LayerRate::rateStarNum, alloc);
        r.AddMember("saveResult", rate->saveResult, alloc);
        out.AddMember("rate", r, alloc);
    }
    // AddMember() moves the array out, so it comes after the last PushBack().
    out.AddMember("dialogs", dialogs, alloc);
    if (auto* logo = findInTree<LayerLogo>(scene)) out.AddMember("loadingFrame", logo->frameCounter(), alloc);
}

}  // namespace

engine::Node* createPauseDialog() { return LayerPauseGame::create(); }

engine::Node* createResultScreen(LayerMain* main, bool rate) {
    auto* screen = new LayerWinEngine();
    if (!screen->init()) {
        // The screen is not yet in the autorelease pool, so a failed init() has to delete it
        // directly.
        delete screen;
        return nullptr;
    }
    screen->autorelease();
    screen->next(rate);
    screen->setMainScene(main);
    return screen;
}

bool needRate() { return LayerWinEngine::needRate(); }

void connectSplicePause() {
    // The maker runs on each pause, so each one gets a new dialog.
    LayerSplice::setPauseDialogMaker([]() -> Node* { return LayerPauseGame::create(); });
}

void registerScreenState() { registerStateSection("screens", writeScreens); }

}  // namespace screens
