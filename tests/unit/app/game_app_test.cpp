/*
 * Launches a GameApp inside the state test fixture and checks what it leaves behind in the
 * Director, the view, uiData, Settings and the search paths. Most tests prepare the host, the
 * clock or the seed first, then launch with a chosen frame size, because the launch reads those
 * inputs while it runs. Later tests go on to the background and foreground calls and to the entry
 * hook that creates the application. State such as uiData is static, so tests that launch or
 * reload twice destroy its instance in between.
 */
#include "../state/StateFixture.h"
#include "app/EntryHook.h"
#include "app/GameApp.h"
#include "app/ResourceSelector.h"
#include "engine/Director.h"
#include "engine/GLView.h"
#include "engine/debug/LaunchSeed.h"
#include "engine/Scene.h"
#include "screens/LayerLogo.h"
#include "state/Settings.h"
#include "state/uiRms.h"

using statetest::StateTest;

// The app member is constructed before SetUp runs and destroyed after TearDown, so a test body
// must ask for the launch itself.
class Launch : public StateTest {
protected:
    // The frame size has to be set before the launch, which picks the resolution policy from it. A
    // failed ASSERT leaves this helper but not the calling test.
    void launchWithFrame(float w, float h) {
        engine::Director::getInstance()->getOpenGLView()->setFrameSize(w, h);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
    }
    engine::GLView* view() const { return engine::Director::getInstance()->getOpenGLView(); }
    // Turns the host's recorded calls into short texts that can be compared as one list. Just the
    // first argument is shown, and one that is neither int nor string comes out empty: getConfig
    // with 4 gives "getConfig(4)", a call without arguments "isGoogleSupport()".
    std::vector<std::string> callNames() const {
        std::vector<std::string> names;
        for (const auto& c : host->calls()) {
            std::string arg;
            if (!c.args.empty()) {
                if (const auto* i = std::get_if<int>(&c.args[0])) arg = std::to_string(*i);
                if (const auto* s = std::get_if<std::string>(&c.args[0])) arg = *s;
            }
            names.push_back(c.method + "(" + arg + ")");
        }
        return names;
    }
    GameApp app;
};

TEST_F(Launch, ContextAttributes) {
    // Starting from default-built attributes keeps values left by an earlier test from satisfying
    // the checks.
    engine::GLView::setGLContextAttrs({});
    app.initGLContextAttrs();
    const auto a = engine::GLView::getGLContextAttrs();
    EXPECT_EQ(a.redBits, 8);
    EXPECT_EQ(a.greenBits, 8);
    EXPECT_EQ(a.blueBits, 8);
    EXPECT_EQ(a.alphaBits, 8);
    EXPECT_EQ(a.depthBits, 24);
    EXPECT_EQ(a.stencilBits, 8);
}

TEST_F(Launch, ResolutionPolicyFollowsTheFrameAspect) {
    struct Case {
        float w, h;
        engine::ResolutionPolicy policy;
    };
    // Width divided by height decides: 0.75 gives a fixed height, while 0.6 itself still belongs
    // to the fixed width side.
    for (const Case& c : {Case{1080, 1920, engine::ResolutionPolicy::FIXED_WIDTH},   // 0.5625
                          Case{1536, 2048, engine::ResolutionPolicy::FIXED_HEIGHT},  // 0.75
                          Case{600, 1000, engine::ResolutionPolicy::FIXED_WIDTH}}) { // exactly 0.6
        uiData::destroyInstance();
        launchWithFrame(c.w, c.h);
        EXPECT_EQ(view()->getResolutionPolicy(), c.policy) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(engine::Director::getInstance()->getContentScaleFactor(), 1.0f);
    }
    // Checked after the loop, so this describes the last case, 600x1000.
    EXPECT_FLOAT_EQ(view()->getVisibleSize().width, 720.0f);
    EXPECT_NEAR(engine::Director::getInstance()->getAnimationInterval(), 1.0 / 60.0, 1e-12);
}

TEST_F(Launch, MakesAViewWhenTheEngineHasNone) {
    // Takes away the view the fixture's engine has, so that the launch must create and name one.
    engine::Director::getInstance()->setOpenGLView(nullptr);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    ASSERT_NE(view(), nullptr);
    EXPECT_EQ(view()->getViewName(), "My Game");
}

TEST_F(Launch, StepsInOrderWithTheBoardSizeSettledFirst) {
    host->remoteBool("mode_8x8", true);
    host->config(6, "zh");
    // The answer to config 9 becomes the key prefix, which is why the launch counter is read back
    // as "pb_launch_times"; the answer to config 6 is the language.
    host->config(9, "pb_");
    launchWithFrame(1080, 1920);
    EXPECT_EQ(uiData::engineRow, 8);
    EXPECT_EQ(uiData::engineCol, 8);
    // Eight times 84 is 672, close to the 670 that ten times 67 gives for the large board.
    EXPECT_FLOAT_EQ(uiData::engineSpaceW, 84.0f);
    EXPECT_FLOAT_EQ(uiData::engineSpaceH, 84.0f);
    EXPECT_EQ(uiData::gridData_.size(), 8u) << "the saved round is sized for the small board";
    // the board origin asks the screen size once per device test (pad, then full screen); then
    // the loading screen asks the device language and whether sign-in is offered
    EXPECT_EQ(callNames(), (std::vector<std::string>{"getRemoteConfigBoolean(mode_8x8)", "getConfig(4)",
                                                     "getConfig(5)", "getConfig(4)", "getConfig(5)",
                                                     "getConfig(6)", "getConfig(9)", "getConfig(6)",
                                                     "isGoogleSupport()"}));
    // the language's folders come first, "res" after everything the selector added
    const auto paths = engine::FileUtils::getInstance()->getSearchPaths();
    // front() and back() are undefined on an empty vector, so the test must stop here if there are
    // no paths.
    ASSERT_FALSE(paths.empty());
    EXPECT_EQ(paths.front(), engine::FileUtils::getInstance()->normalizeSearchPath("RS/JEWEL/lang/zh"));
    EXPECT_EQ(paths.back(), engine::FileUtils::getInstance()->normalizeSearchPath("res"));
    EXPECT_EQ(ResourceSelector::shared()->currentLanguage(), "zh");
    EXPECT_EQ(Settings::getInt("pb_launch_times", 0), 1);
    ASSERT_NE(engine::Director::getInstance()->getRunningScene(), nullptr);
    const auto& first = engine::Director::getInstance()->getRunningScene()->getChildren();
    ASSERT_FALSE(first.empty());
    EXPECT_NE(dynamic_cast<LayerLogo*>(first.front()), nullptr);
}

TEST_F(Launch, WithoutTheHostTheBoardIsLargeAndTheKeysUseTheDefaultPrefix) {
    launchWithFrame(1080, 1920);
    EXPECT_EQ(uiData::engineRow, 10);
    EXPECT_FLOAT_EQ(uiData::engineSpaceW, 67.0f);
    EXPECT_EQ(uiData::gridData_.size(), 10u);
    // Without a configured prefix the text "{}" is used literally in the key, though the same text
    // is refused as a language.
    EXPECT_EQ(Settings::getInt("{}launch_times", 0), 1);
    EXPECT_EQ(ResourceSelector::shared()->currentLanguage(), "") << "\"{}\" is no language";
    // a second launch of the process counts on
    uiData::destroyInstance();
    // The counter is kept in Settings rather than in uiData, so it survives destroyInstance and
    // goes from 1 to 2.
    GameApp second;
    ASSERT_TRUE(second.applicationDidFinishLaunching());
    EXPECT_EQ(Settings::getInt("{}launch_times", 0), 2);
}

TEST_F(Launch, SeedsTheRandomGeneratorFromTheClock) {
    setNow(1767225600 + 12345);
    launchWithFrame(1080, 1920);
    // Seeds the generator again with the same value to repeat the draw. The remainder runs from 0
    // to 90000, so the number in the name lies between 10000 and 100000.
    std::srand(static_cast<unsigned>(1767225600 + 12345));
    EXPECT_EQ(uiData::userName, "ID" + std::to_string(std::rand() % 90001 + 10000))
        << "the first draw after the seed names the new player";
}

TEST_F(Launch, BackgroundSavesEverythingAndPausesForegroundResumes) {
    launchWithFrame(1080, 1920);
    engine::Director* d = engine::Director::getInstance();
    // Animation must be running beforehand, or the later check that it stopped would prove
    // nothing.
    d->startAnimation();
    uiData::highScore = 777;
    uiData::isEnterBack = true;
    uiData::gridData_[0][0] = 5;  // no main puzzle runs: nothing replaces the saved round
    setNow(1767229200);
    clearLog();
    app.applicationDidEnterBackground();
    EXPECT_TRUE(logged("========>EnterBack"));
    EXPECT_EQ(uiData::currentTimep, 1767229200);
    // Exact sizes pin the saved format. The round file grows with the name: a seven-character name
    // makes 558 + 7 = 565 bytes.
    EXPECT_EQ(readBytes(recordFile("engine_ui_rms")).size(), 1263u);
    const std::string round = readBytes(recordFile("game_data3"));
    EXPECT_EQ(round.size(), 558u + uiData::userName.size());
    EXPECT_EQ(statetest::intAt(round, 0), 5);
    EXPECT_TRUE(d->isPaused());
    EXPECT_FALSE(d->isAnimating());
    // Dropping the instance and restoring the defaults ensures that the values checked next come
    // from the saved files and not from memory.
    uiData::destroyInstance();
    uiData::restoreDefaults();
    uiData::getInstance();
    EXPECT_EQ(uiData::highScore, 777);
    EXPECT_EQ(uiData::currentTimep, 1767229200);
    EXPECT_TRUE(uiData::isEnterBack);

    app.applicationWillEnterForeground();
    EXPECT_TRUE(logged("========>EnterFore"));
    EXPECT_FALSE(uiData::isEnterBack);
    EXPECT_FALSE(d->isPaused());
    EXPECT_TRUE(d->isAnimating());
}

TEST_F(Launch, EntryHookLogsAndCreatesOneApplication) {
    // the fixture's app is the instance while it lives; the hook keeps it
    gameEntryHook();
    EXPECT_EQ(engine::Application::getInstance(), &app);
    const auto tagged = harness->logs().taggedLines();
    EXPECT_TRUE(std::any_of(tagged.begin(), tagged.end(),
                            [](const std::string& l) { return l.rfind("main: ", 0) == 0; }));
}

// Uses no fixture, since the Launch fixture would already hold an application. The second hook
// call must keep the first one's object, and the test deletes it itself so that later tests start
// without an instance.
TEST(EntryHook, CreatesTheGameAppWhenNoneExists) {
    ASSERT_EQ(engine::Application::getInstance(), nullptr);
    gameEntryHook();
    auto* app = dynamic_cast<GameApp*>(engine::Application::getInstance());
    ASSERT_NE(app, nullptr);
    gameEntryHook();
    EXPECT_EQ(engine::Application::getInstance(), app);
    delete app;
    EXPECT_EQ(engine::Application::getInstance(), nullptr);
}

TEST_F(Launch, AHostSeedFixesTheRandomGenerator) {
    engine::setLaunchSeed(4242u);
    launchWithFrame(1080, 1920);
    // The seed is not tied to the app object, so it is cleared again for later launches. This line
    // runs even if the launch check fails, because that ASSERT returns from the helper alone.
    engine::setLaunchSeed(std::nullopt);
    std::srand(4242u);
    EXPECT_EQ(uiData::userName, "ID" + std::to_string(std::rand() % 90001 + 10000));
}
