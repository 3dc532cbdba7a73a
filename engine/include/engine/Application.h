#pragma once
// The one application object. The host creates the game's subclass through the entry hook,
// calls applicationDidFinishLaunching() once, then drives frames and the background /
// foreground handlers.

namespace engine {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live instance, or nullptr.
    static Application* getInstance();

    // Asked before the drawing context exists; set GLView::setGLContextAttrs here.
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
