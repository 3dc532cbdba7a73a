/*
 * Starts the game and carries it through background and foreground changes. Launch sets up the
 * view and its scaling, then the board size, the game state and the features, and finally runs the
 * logo scene. Going to the background first copies a running round into the game state, then
 * writes that state out and halts the director; coming back restarts it.
 */
#include "app/GameApp.h"

#include <cstdlib>

#include "app/HostBridge.h"
#include "app/ResourceSelector.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/Log.h"
#include "engine/debug/LaunchSeed.h"
#include "engine/Scene.h"
#include "puzzle/LayerMain.h"
#include "app/GameFeatures.h"
#include "screens/LayerLogo.h"
#include "state/HostConfig.h"
#include "state/MusicHelper.h"
#include "state/Settings.h"
#include "state/SettingsKeys.h"
#include "state/uiData.h"
#include "state/uiRms.h"

GameApp::~GameApp() { MusicHelper::purgeShared(); }

void GameApp::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    engine::GLView::setGLContextAttrs(attrs);
}

bool GameApp::applicationDidFinishLaunching() {
    // the host may fix the seed (the desktop program's --seed); otherwise the current time
    std::srand(engine::launchSeedOrTime());

    engine::Director* director = engine::Director::getInstance();
    if (director->getOpenGLView() == nullptr) {
        director->setOpenGLView(engine::GLView::create("My Game"));
    }
    engine::GLView* view = director->getOpenGLView();
    director->setAnimationInterval(1.0 / 60.0);
    engine::FileUtils::getInstance()->addSearchPath("res", false);

    const engine::Size frame = view->getFrameSize();
    // A 720 by 1280 frame gives 0.5625 and keeps the design width; a 1536 by 2048 frame gives 0.75
    // and keeps the design height. A frame without height counts as 0 and also keeps the width.
    const float aspect = frame.height > 0.0f ? frame.width / frame.height : 0.0f;
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight,
                                  aspect > kFixedHeightAspect ? engine::ResolutionPolicy::FIXED_HEIGHT
                                                              : engine::ResolutionPolicy::FIXED_WIDTH);
    director->setContentScaleFactor(1.0f);

    // The board size is settled before the game state reads the round file, so the round is
    // read with the cell count it was written with.
    if (HostBridge::getRemoteConfigBoolean("mode_8x8")) {
        // Eight cells of 84 units span 672, which fits the design width of 720.
        uiData::engineRow = 8;
        uiData::engineCol = 8;
        uiData::engineSpaceW = 84.0f;
        uiData::engineSpaceH = 84.0f;
    }
    uiData::getInstance();
    installGameFeatures();

    ResourceSelector* resources = ResourceSelector::shared();
    resources->selectClass(resources->currentClass(), HostBridge::getConfig(6));

    const std::string launches = HostConfig::prefixedKey(SettingsKeys::kLaunchTimes);
    // The count starts from 0, so the first launch stores 1.
    Settings::setInt(launches, Settings::getInt(launches, 0) + 1);

    director->runWithScene(LayerLogo::createScene());
    return true;
}

void GameApp::applicationDidEnterBackground() {
    engine::log("========>EnterBack");
    engine::Director* director = engine::Director::getInstance();
    if (engine::Scene* scene = director->getRunningScene()) {
        // Other scenes, such as the logo, need not have this child; the state is still written
        // below, just without a fresh copy of the round.
        if (engine::Node* main = scene->getChildByName("main-game")) {
            // the round in progress goes into the game state before it is written
            if (auto* layer = dynamic_cast<LayerMain*>(main)) {
                layer->saveGameData();
            }
        }
    }
    uiData::currentTimep = static_cast<int>(engine::Clock::now());
    uiRms::saveData();
    uiRms::writeRMS();
    // Halting comes last, after the round and the state have been written.
    director->stopAnimation();
    director->pause();
}

void GameApp::applicationWillEnterForeground() {
    engine::log("========>EnterFore");
    uiData::isEnterBack = false;
    engine::Director* director = engine::Director::getInstance();
    // The loop is stopped again before the director resumes, so startAnimation() begins from a
    // stopped loop.
    director->stopAnimation();
    director->resume();
    director->startAnimation();
}
