#include "screens/LayerLogo.h"

#include <memory>

#include "app/HostBridge.h"
#include "app/ResourceSelector.h"
#include "app/ZelkSDK.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/LoadingBar.h"
#include "puzzle/LayerMain.h"
#include "puzzle/features/QuestMaster.h"
#include "puzzle/features/VideoMode.h"
#include "screens/AssetPreloader.h"
#include "screens/LayerHome.h"
#include "state/MusicHelper.h"
#include "state/uiData.h"
#include "state/uiTools.h"

using namespace engine;

namespace {
// The loading sequence runs once per process.
int preparationSteps = 0;
RefPtr<Scene> preparedScene;
// What the later scenes show and play, decoded over the loading frames.
std::unique_ptr<AssetPreloader> preloader;
// Per frame. An item started just before the budget runs out may take as long again (the
// largest, a sheet or a full-screen picture, take about 12 ms here), so with the loading
// screen's own drawing a frame stays well inside 50 ms even on a busy core.
constexpr double kPreloadBudgetMs = 6.0;
double preloadBudgetMs = kPreloadBudgetMs;
// The next scene is made by this frame on any device and shown at the next, so that a scripted
// replay meets the same screens at the same frames: what decoding has not done by then is done
// in this frame.
constexpr int kSceneDueFrame = 118;

AssetPreloader& assetWork() {
    // Built on first use, which is the first update: that frame asks whether the work is done and
    // so lists the items without decoding one.
    if (!preloader) preloader = std::make_unique<AssetPreloader>(AssetPreloader::forGameAssets());
    return *preloader;
}

Sprite* spriteIfLoadable(const std::string& file) {
    // A missing picture gives null, and the callers then leave that picture out while loading goes
    // on.
    if (!FileUtils::getInstance()->isFileExist(file)) return nullptr;
    return Sprite::create(file);
}
}  // namespace

LayerLogo* LayerLogo::create() {
    auto* layer = new LayerLogo();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

Scene* LayerLogo::createScene() {
    Scene* scene = Scene::create();
    if (LayerLogo* layer = LayerLogo::create()) scene->addChild(layer);
    return scene;
}

LayerLogo::~LayerLogo() = default;

int LayerLogo::languageTypeFor(const std::string& code) {
    // rfind from position 0 tests the start of the code: "zh-TW" gives 1, "ja" gives 3, "fr" and
    // an empty code give 2.
    if (code.rfind("zh", 0) == 0) return 1;
    if (code.rfind("ja", 0) == 0) return 3;
    return 2;
}

bool LayerLogo::init() {
    if (!LayerBase::init()) return false;

    const MyDate today = uiTools::getcurrTime();
    uiData::year_ = today.year;
    uiData::month_ = today.month;
    uiData::day_ = today.day;

    // The host's language item is the device's language.
    if (uiData::_LanguageType == 0) uiData::_LanguageType = languageTypeFor(HostBridge::getConfig(6));

    const Size visible = Director::getInstance()->getVisibleSize();
    const Vec2 c(visible.width / 2, visible.height / 2);
    // One of three looks is drawn: the JEWEL pictures, a full-screen cover, or a gradient when
    // there is no cover. The loading bar is made in the JEWEL branch alone, so loadingBar_ stays
    // null in the other two and has to be checked before use.
    if (ResourceSelector::shared()->currentClass() == "JEWEL") {
        if (Sprite* logo = spriteIfLoadable("enginegame/LOGO.png")) {
            logo->setCenterRectNormalized(Rect(0, 0.507f, 1, 0.5f));
            logo->setContentSize(visible);
            logo->setPosition(c);
            addChild(logo, 100);
        }
        if (Sprite* title = spriteIfLoadable("enginegame/LOGO_2.png")) {
            title->setPosition(c);
            addChild(title, 100);
        }
        // The bar's track shows how much is left to load.
        if (Sprite* barBg = spriteIfLoadable("enginegame/jewel/loading_bg.png")) {
            barBg->setName("loading_track");
            barBg->setPosition(Vec2(c.x, 100));
            addChild(barBg, 100);
        }
        loadingBar_ = ui::LoadingBar::create("enginegame/jewel/loading_bar.png", 10);
        if (loadingBar_) {
            loadingBar_->setPosition(Vec2(c.x, 100));
            addChild(loadingBar_, 100);
        }
    } else if (Sprite* cover = spriteIfLoadable("enginegame/LOGO.jpg")) {
        // The whole picture is marked as stretchable, so it scales as one piece to the visible
        // size.
        cover->setCenterRectNormalized(Rect(0, 0, 1, 1));
        cover->setContentSize(visible);
        cover->setPosition(c);
        addChild(cover, 100);
    } else {
        addChild(LayerGradient::create(Color4B(55, 6, 78, 255), Color4B(35, 0, 100, 255), Vec2(1, 1)));
        if (Sprite* logo = spriteIfLoadable("enginegame/LOGO.png")) {
            logo->setPosition(Vec2(c.x, c.y + 200));
            addChild(logo, 100);
        }
    }
    if (Sprite* warning = spriteIfLoadable("enginegame/warning.png")) {
        warning->setPosition(Vec2(c.x, c.y - 500));
        addChild(warning, 100);
    }

    scheduleUpdate();
    requestSignIn();
    return true;
}

void LayerLogo::requestSignIn() {
    // Without Google support, or when the player is already signed in, there is nothing to ask
    // for.
    if (!HostBridge::isGoogleSupport() || HostBridge::isGoogleLogin()) return;
    // The silent sign-in goes first, and the visible one is asked for when it fails. Loading waits
    // for neither answer.
    ZelkSDK::silentLoginGoogle([](bool ok) {
        if (!ok) ZelkSDK::loginGoogle([](bool) {});
    });
}

void LayerLogo::update(float) {
    const int k = frames_;
    uiData::loadObj(k);
    ++frames_;
    // the first frames show the picture (sending it to GL is most of the first one); the list of
    // work is made beside the short first preparation step, and decoding starts after it; a
    // frame with a preparation step of its own decodes nothing
    if (k == 4) assetWork();
    const bool stepFrame = k <= 4 || k == 9;
    const bool decoded = stepFrame              ? preloader && preloader->done()
                         : k >= kSceneDueFrame ? assetWork().finish()
                                                : assetWork().step(preloadBudgetMs);
    if (k == 4 || k == 9) {
        loadMainScene();
    } else if (k > 99 && preparationSteps < 3) {
        // the next scene is made once everything it shows is decoded
        if (decoded) loadMainScene();
    } else if (k > 118 && preparationSteps >= 3) {
        unscheduleUpdate();
        RefPtr<Scene> next = preparedScene;
        preparedScene = nullptr;
        if (next) {
            Director::getInstance()->replaceScene(next.get());
            if (uiData::teachIndex != 4) onGameStart(next.get());
        }
    }
    if (loadingBar_) loadingBar_->setPercent(progressPercent(k));
}

Scene* LayerLogo::loadMainScene() {
    // The counter moves on before the step runs, so each step runs once per sequence, and calls
    // after the third just return the scene still held. The result is null after the first two
    // steps and again once update has handed the scene over.
    switch (preparationSteps++) {
        case 0:
            MusicHelper::shared()->loadCOMMONEffect();
            QuestMaster::shared();
            break;
        case 1:
            for (const char* sheet : {"class_enginegame.plist", "class_extend_1.plist", "Class_Rate.plist"}) {
                SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
            }
            break;
        case 2:
            preparedScene = uiData::teachIndex == 4 ? LayerHome::createScene() : LayerMain::createScene();
            break;
        default: break;
    }
    return preparedScene.get();
}

void LayerLogo::resetSequence() {
    preparationSteps = 0;
    preparedScene = nullptr;
    preloader = nullptr;
    preloadBudgetMs = kPreloadBudgetMs;
}

void LayerLogo::setPreloadBudgetMs(double ms) { preloadBudgetMs = ms; }
