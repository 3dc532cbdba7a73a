/*
 * Steps the loading screen, its preloader and the home screen through a scripted host and checks
 * which scene is running after a given number of frames. A test sets the saved values in uiData
 * and the host's answers first, then makes the scene, since the layers take their language, next
 * scene and labels from them. The loading tests turn on one count: at 119 updates the loading
 * layer still runs, and two frames later its successor does. The preloader's stepping rules are
 * also tested alone, with counting items instead of assets.
 */
#include "ScreensFixture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/LoadingBar.h"
#include "puzzle/LayerMain.h"
#include "screens/LayerHome.h"
#include "screens/AssetPreloader.h"
#include "screens/LayerLogo.h"
#include "engine/audio/AudioEngine.h"
#include "engine/render/TextureCache.h"

using namespace screenstest;
using engine::Node;

namespace {

class Loading : public ScreenTest {
protected:
    // The sequence is reset through the class, not through a layer, so its state can outlast a
    // scene. Resetting on both sides keeps a test from starting midway or passing progress on to
    // the next one.
    void SetUp() override {
        ScreenTest::SetUp();
        LayerLogo::resetSequence();
    }
    void TearDown() override {
        LayerLogo::resetSequence();
        ScreenTest::TearDown();
    }
    LayerLogo* start() {
        engine::Scene* scene = harness->runScene(LayerLogo::createScene());
        return dynamic_cast<LayerLogo*>(scene->getChildren().front());
    }
    // Gives null when no scene runs, when the scene is empty or when its first child is another
    // type. A non-null result therefore proves which screen is up.
    template <class T>
    T* running() const {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        return scene && !scene->getChildren().empty() ? dynamic_cast<T*>(scene->getChildren().front()) : nullptr;
    }
};

TEST_F(Loading, BarFillsOverTheFramesAndReturningPlayersGoHome) {
    LayerLogo* logo = start();
    ASSERT_NE(logo, nullptr);
    engine::ui::LoadingBar* bar = logo->loadingBar();
    ASSERT_NE(bar, nullptr);  // the default class is "JEWEL"
    // The bar shows 10 before any update, then follows the update count out of 120: one update
    // gives 100/120, about 0.83, so it drops at first, and 60 updates give 50.
    EXPECT_FLOAT_EQ(bar->getPercent(), 10.0f);
    harness->step();
    EXPECT_NEAR(bar->getPercent(), 100.0f / 120, 1e-4);
    harness->step(59);
    EXPECT_NEAR(bar->getPercent(), 50.0f, 1e-4);
    EXPECT_NE(running<LayerLogo>(), nullptr);
    harness->step(59);  // 119 updates: still loading
    EXPECT_NE(running<LayerLogo>(), nullptr);
    harness->step(2);
    EXPECT_NE(running<LayerHome>(), nullptr);
    // The ready sound belongs to entering the puzzle; the way to the home screen must stay silent.
    EXPECT_EQ(countPlayed("sound/ready.mp3"), 0);
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("enginegame/circle_1.png"), nullptr);
}

TEST_F(Loading, TheBarRunsOverAVisibleTrack) {
    LayerLogo* logo = start();
    ASSERT_NE(logo, nullptr);
    engine::ui::LoadingBar* bar = logo->loadingBar();
    ASSERT_NE(bar, nullptr);
    // the track: a shown picture under the bar, around its whole length
    engine::Node* track = nullptr;
    // The track has no accessor, so it is recognised by its geometry: a visible sibling at the
    // bar's position and at least as large in both directions.
    for (Node* child : logo->getChildren()) {
        if (child == bar || !child->isVisible() || child->getPosition() != bar->getPosition()) continue;
        if (child->getContentSize().width >= bar->getContentSize().width &&
            child->getContentSize().height >= bar->getContentSize().height)
            track = child;
    }
    ASSERT_NE(track, nullptr);
    EXPECT_LE(track->getLocalZOrder(), bar->getLocalZOrder());
    // Siblings with equal z order are drawn in order of arrival, so the z check alone would let
    // the track cover the bar.
    EXPECT_LT(track->getOrderOfArrival(), bar->getOrderOfArrival());  // drawn first, under the bar
}

TEST_F(Loading, NewPlayersGoStraightToThePuzzle) {
    // A teachIndex of 0 marks the tutorial as not yet played, which sends loading to the puzzle
    // instead of home.
    uiData::teachIndex = 0;
    start();
    harness->step(121);
    EXPECT_NE(running<LayerMain>(), nullptr);
    EXPECT_EQ(countPlayed("sound/ready.mp3"), 1);
}

// The later scenes find their pictures, skeleton pages and effects decoded: the loading frames
// did it, a budget's worth at a time, before the next scene was made.
TEST_F(Loading, PicturesSkeletonsAndEffectsAreDecodedBeforeTheNextScene) {
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    const char* pictures[] = {"enginegame/bg/bg_stage_3.jpg", "spine/daojishi/daojishi.png", "res/particle_star.png"};
    start();
    // 101 frames is short of the 119 at which loading still runs, so whatever is found here was
    // decoded by the loading frames and not by the next scene.
    harness->step(101);
    for (const char* picture : pictures) EXPECT_NE(textures->getTextureForKey(picture), nullptr) << picture;
    EXPECT_TRUE(audio->isEffectLoaded("sound/good/countdown.mp3"));  // not among the common effects
    EXPECT_FALSE(audio->isEffectLoaded("sound/bgbird3.mp3"));        // the music streams
}

// A device too slow to decode everything in the loading frames still leaves them at the same
// frame, with everything decoded, so a scripted replay meets the same screens.
TEST_F(Loading, ASlowDeviceLeavesAtTheSameFrameWithEverythingDecoded) {
    LayerLogo::setPreloadBudgetMs(0);  // one item a frame
    start();
    // The same 119 and 2 frames as with the normal budget: the budget may change how the work is
    // spread, but not when the scene changes.
    harness->step(119);
    EXPECT_NE(running<LayerLogo>(), nullptr);
    harness->step(2);
    EXPECT_NE(running<LayerHome>(), nullptr);
    EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey("enginegame/bg/bg_stage_3.jpg"), nullptr);
    EXPECT_TRUE(engine::AudioEngine::getInstance()->isEffectLoaded("sound/good/countdown.mp3"));
}

TEST(AssetPreloaderSteps, EachStepRunsAtLeastOneItemAndStopsWhenAllAreDone) {
    int ran = 0;
    std::vector<AssetPreloader::Item> items(5, [&ran] { ++ran; });
    AssetPreloader work(items);
    // The result tells whether all items are done: after one of five it is false. Running an item
    // even without budget guarantees progress.
    EXPECT_FALSE(work.step(0));  // no budget: one item
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(work.itemsDone(), 1u);
    EXPECT_TRUE(work.step(1e9));  // a budget for everything
    EXPECT_EQ(ran, 5);
    // A step after the end runs nothing and still reports done, so calling it every frame is
    // harmless.
    EXPECT_TRUE(work.step(0));
    EXPECT_EQ(ran, 5);
    EXPECT_TRUE(AssetPreloader({}).step(0));
}

// A heavy item runs only as the first of a step. Here the steps run 0 and 1, then 2 and 3, then 4,
// each stopping in front of the next heavy item however much budget is left.
TEST(AssetPreloaderSteps, AHeavyItemWaitsForAStepOfItsOwn) {
    std::vector<int> ran;
    auto item = [&ran](int id, bool heavy) { return AssetPreloader::Item([&ran, id] { ran.push_back(id); }, heavy); };
    AssetPreloader work({item(0, false), item(1, false), item(2, true), item(3, false), item(4, true)});
    work.step(1e9);  // a budget for everything, still the heavy item waits
    EXPECT_EQ(ran, (std::vector<int>{0, 1}));
    work.step(1e9);  // it opens the next step, light ones may follow it
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(work.step(0));
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(Loading, LanguageDefaultAndSignIn) {
    host->answer("getConfig", "(I)Ljava/lang/String;", std::string("zh-CN"));
    host->answer("isGoogleSupport", "()Z", true);
    host->answer("isGoogleLogin", "()Z", false);
    host->answer("silentLoginGoogle", "(I)V", std::monostate{});
    start();
    EXPECT_EQ(uiData::_LanguageType, 1);
    // Sign-in is supported but nobody is signed in, so loading asks for one silent login.
    EXPECT_EQ(hostCalls("silentLoginGoogle"), 1u);

    // The second run needs the old scene gone, the sequence reset and the recorded calls cleared,
    // or the first login would be counted again.
    harness->runScene(nullptr);
    LayerLogo::resetSequence();
    host->clearCalls();
    uiData::_LanguageType = 3;
    host->answer("isGoogleLogin", "()Z", true);
    start();
    // The host still answers zh-CN, which would give 1, so keeping 3 shows that a language already
    // chosen wins over the device's.
    EXPECT_EQ(uiData::_LanguageType, 3);
    EXPECT_EQ(hostCalls("silentLoginGoogle"), 0u);
}

TEST_F(Loading, LanguageTypesForDeviceCodes) {
    EXPECT_EQ(LayerLogo::languageTypeFor("zh"), 1);
    EXPECT_EQ(LayerLogo::languageTypeFor("ja_JP"), 3);
    EXPECT_EQ(LayerLogo::languageTypeFor("en"), 2);
    // Text that is no known language code falls back to 2, the same type as English.
    EXPECT_EQ(LayerLogo::languageTypeFor("{}"), 2);
}

class Home : public ScreenTest {};

TEST_F(Home, ShowsTheBestAndTheLevelAndStartsTheMainPuzzle) {
    uiData::highScore = 4321;
    uiData::spliceLevel = 56;
    uiData::_LanguageType = 3;
    harness->runScene(LayerHome::createScene());
    harness->step();
    // The home screen replaces language type 3 with 2.
    EXPECT_EQ(uiData::_LanguageType, 2);
    // A wrong path or a node that is no widget yields a marker text, so the comparison fails
    // readably instead of using a null pointer.
    auto text = [&](const std::string& path) {
        auto* w = dynamic_cast<engine::ui::Widget*>(harness->find(path));
        return w ? w->getShownContent() : "<missing>";
    };
    EXPECT_EQ(text("Home_Button_Play/Game_Bast/Game_Bast_Score"), "4321");
    // The label shows the stored level plus one: 56 appears as 57.
    EXPECT_EQ(text("Home_Button_Block_Play/Level/Level_Number"), "57");

    harness->backKey();
    EXPECT_EQ(hostCalls("onQuit"), 1u);

    click(harness->find("Home_Button_Play"));
    harness->step();
    EXPECT_NE(LayerMain::current(), nullptr);
    EXPECT_EQ(countPlayed("sound/click.mp3"), 1);
    EXPECT_EQ(countPlayed("sound/ready.mp3"), 1);
}

TEST_F(Home, BestAndItsScoreNeverOverlapUpToTenDigits) {
    // Both corners are converted to world space, so the scale of the node and its parents counts
    // in the size. Content sizes alone would miss a shrunken number.
    auto worldRect = [](Node* n) {
        const engine::Vec2 lo = n->convertToWorldSpace(engine::Vec2(0, 0));
        const engine::Vec2 hi = n->convertToWorldSpace(engine::Vec2(n->getContentSize().width, n->getContentSize().height));
        return engine::Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
    };
    // The longest case, 1234567890, has ten digits and still fits a 32-bit int, whose largest
    // value is 2147483647.
    for (int score : {0, 1234, 12345, 1234567, 1234567890}) {
        SCOPED_TRACE(score);
        uiData::highScore = score;
        harness->runScene(LayerHome::createScene());
        harness->step();
        Node* word = harness->find("Home_Button_Play/Game_Bast/word_best");
        Node* number = harness->find("Home_Button_Play/Game_Bast/Game_Bast_Score");
        Node* button = harness->find("Home_Button_Play");
        ASSERT_TRUE(word && number && button);
        const engine::Rect w = worldRect(word), n = worldRect(number), b = worldRect(button);
        EXPECT_GE(n.getMinX(), w.getMaxX() + 4) << "the score runs into BEST";
        EXPECT_GE(w.getMinX(), b.getMinX() + 40);
        EXPECT_LE(n.getMaxX(), b.getMaxX() - 120);  // clear of the play circle
        // A long score may be scaled down to keep clear of the word and the circle, but not below
        // 0.4.
        EXPECT_GE(number->getScale(), 0.4f);        // still readable
    }
}

}  // namespace
