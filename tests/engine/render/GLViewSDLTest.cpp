// The window view, run on SDL's offscreen video driver (no display here): a GL ES 2 context
// with a stencil, frames drawn into it, the mouse as the finger, quit requests, screenshots.

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include "engine/engine.h"
#include "engine/render/GLViewSDL.h"
#include "engine/render/LayerColor.h"
#include "engine/render/render.h"
#include "support/Harness.h"

using namespace engine;

namespace {

void pushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x, e.button.y = y;
    }
    SDL_PushEvent(&e);
}

TEST(GLViewSDLTest, DrawsTouchesAndQuitsInAWindow) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    testsupport::Harness harness;
    GLViewSDL* view = GLViewSDL::create("polyblock test", 200, 100, false);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getFrameSize(), Size(200, 100));
    Director::getInstance()->setOpenGLView(view);
    Director::getInstance()->setRenderer(view->getRenderer());
    view->setDesignResolutionSize(400, 200, ResolutionPolicy::FIXED_HEIGHT);

    Scene* scene = harness.runScene();
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    DrawNode* hole = DrawNode::create();
    hole->drawSolidRect(Vec2(0, 0), Vec2(200, 200), Color4F(1, 1, 1, 1));
    ClippingNode* mask = ClippingNode::create(hole);
    mask->setInverted(true);
    mask->addChild(LayerColor::create(Color4B(255, 0, 0, 255)));
    scene->addChild(mask);

    std::vector<Vec2> began, ended;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch* t, Event*) {
        began.push_back(t->getLocation());
        return true;
    };
    listener->onTouchEnded = [&](Touch* t, Event*) { ended.push_back(t->getLocation()); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);

    harness.step();
    EXPECT_GT(Director::getInstance()->getRenderer().drawCallCount(), 0);
    std::vector<uint8_t> px = view->readPixels();
    ASSERT_EQ(px.size(), 200u * 100 * 4);
    // Left half (design x < 200) is the stencil's hole: blue; the right half red.
    EXPECT_EQ(px[(50 * 200 + 20) * 4 + 2], 255);
    EXPECT_EQ(px[(50 * 200 + 180) * 4 + 0], 255);
    view->swapBuffers();

    // Window (10, 25) -> design (20, 150): the window is half the design size, y down.
    pushMouse(SDL_MOUSEBUTTONDOWN, 10, 25);
    pushMouse(SDL_MOUSEMOTION, 30, 30);
    pushMouse(SDL_MOUSEBUTTONUP, 40, 50);
    view->pollEvents();
    harness.step();
    ASSERT_EQ(began.size(), 1u);
    EXPECT_NEAR(began[0].x, 20, 0.5);
    EXPECT_NEAR(began[0].y, 150, 0.5);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_NEAR(ended[0].x, 80, 0.5);
    EXPECT_NEAR(ended[0].y, 100, 0.5);

    // The hook sees events first and may keep them.
    int hooked = 0;
    view->setEventHook([&](const SDL_Event& e) { return e.type == SDL_KEYDOWN && ++hooked > 0; });
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_PushEvent(&key);
    EXPECT_FALSE(view->windowShouldClose());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    view->pollEvents();
    EXPECT_EQ(hooked, 1);
    EXPECT_TRUE(view->windowShouldClose());

    const std::string shot = harness.writableDir() + "window.png";
    EXPECT_TRUE(view->saveScreenshot(shot));
    Image back;
    EXPECT_TRUE(back.loadFile(shot));
    EXPECT_EQ(back.width, 200);
}

}  // namespace

namespace {

TEST(GLViewSDLTest, AWindowOfAnotherShapeLetterboxesTheFrame) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    testsupport::Harness harness;
    // a square frame in a window three times as wide: bars left and right
    GLViewSDL* view = GLViewSDL::create("polyblock test", 300, 100, true, 1.0f);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getFrameSize(), Size(100, 100));
    EXPECT_EQ(view->getFrameOrigin(), Vec2(100, 0));
    Director::getInstance()->setOpenGLView(view);
    Director::getInstance()->setRenderer(view->getRenderer());
    view->setDesignResolutionSize(200, 200, ResolutionPolicy::FIXED_WIDTH);
    EXPECT_EQ(view->getViewportRect().origin, Vec2(100, 0));

    // the middle of the window is the middle of the design
    Vec2 centre = view->convertScreenToDesign(view->windowToFrame(150, 50));
    EXPECT_NEAR(centre.x, 100, 0.5);
    EXPECT_NEAR(centre.y, 100, 0.5);

    Scene* scene = harness.runScene();
    scene->addChild(LayerColor::create(Color4B(0, 255, 0, 255)));
    harness.step();
    std::vector<uint8_t> px = view->readPixels();
    ASSERT_EQ(px.size(), 100u * 100 * 4);
    EXPECT_EQ(px[(50 * 100 + 50) * 4 + 1], 255);

    // taller than wide now: bars above and below, the design unchanged
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 100, 300);
    view->pollEvents();
    EXPECT_EQ(view->getFrameSize(), Size(100, 100));
    EXPECT_EQ(view->getFrameOrigin(), Vec2(0, 100));
    EXPECT_EQ(Director::getInstance()->getVisibleSize(), Size(200, 200));
    Vec2 top = view->convertScreenToDesign(view->windowToFrame(50, 100));
    EXPECT_NEAR(top.y, 200, 0.5);
}

}  // namespace
