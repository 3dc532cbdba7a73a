#pragma once
// Runs the game: one scene at a time, one frame per drawFrame(dt). A frame is, in order:
// the main-thread queue, a pending scene change, the timers and per-frame updates, the
// actions, the drawing, presenting it (the view's swapBuffers), and the release pool. While
// paused, timers and actions stand still; the queue still drains and the scene is still drawn.

#include <functional>
#include <memory>

#include "engine/MainThreadQueue.h"
#include "engine/Math.h"
#include "engine/RefPtr.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Node;
class Renderer;
class Scene;
class Scheduler;

class Director {
public:
    static Director* getInstance();

    // ---- the view and the design resolution ----
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return _view.get(); }
    // The design size as adjusted by the view's policy; zero without a view.
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    void setContentScaleFactor(float factor) { _contentScaleFactor = factor; }
    float getContentScaleFactor() const { return _contentScaleFactor; }

    // ---- scenes ----
    // The first scene enters at once; later calls act like replaceScene.
    void runWithScene(Scene* scene);
    // The new scene takes over at the start of the next frame.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return _runningScene.get(); }

    // ---- the frame loop ----
    void drawFrame(float dt);
    void pause();
    void resume();
    bool isPaused() const { return _paused; }
    // Whether the host should keep calling drawFrame.
    void startAnimation() { _animating = true; }
    void stopAnimation() { _animating = false; }
    bool isAnimating() const { return _animating; }
    void setAnimationInterval(double seconds) { _animationInterval = seconds; }
    double getAnimationInterval() const { return _animationInterval; }
    unsigned getTotalFrames() const { return _totalFrames; }
    float getDeltaTime() const { return _deltaTime; }
    // Asks the host to quit.
    void end() { _ended = true; }
    bool hasEnded() const { return _ended; }

    // ---- services ----
    Scheduler* getScheduler() const { return _scheduler.get(); }
    ActionManager* getActionManager() const { return _actionManager.get(); }
    EventDispatcher* getEventDispatcher() const { return _eventDispatcher.get(); }
    MainThreadQueue& getMainThreadQueue() { return _mainThreadQueue; }
    // Any thread.
    void runOnMainThread(std::function<void()> fn) { _mainThreadQueue.post(std::move(fn)); }
    // Not owned by the director before setRenderer; a NullRenderer until one is set.
    void setRenderer(std::shared_ptr<Renderer> renderer);
    Renderer& getRenderer() const { return *_renderer; }
    // Drawn over the running scene every frame, outside it (the desktop host's toasts and
    // video overlay); retained while set.
    void setNotificationNode(Node* node);
    Node* getNotificationNode() const { return _notificationNode.get(); }

    // Back to the state of a fresh process (tests): scenes ended, timers, actions, listeners,
    // queue and pool cleared, no view, not paused.
    void reset();

private:
    Director();
    void switchToNextScene();

    RefPtr<GLView> _view;
    RefPtr<Scene> _runningScene;
    RefPtr<Scene> _nextScene;
    RefPtr<Node> _notificationNode;
    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<ActionManager> _actionManager;
    std::unique_ptr<EventDispatcher> _eventDispatcher;
    MainThreadQueue _mainThreadQueue;
    std::shared_ptr<Renderer> _renderer;
    float _contentScaleFactor = 1.0f;
    double _animationInterval = 1.0 / 60.0;
    unsigned _totalFrames = 0;
    float _deltaTime = 0.0f;
    bool _paused = false;
    bool _animating = false;
    bool _ended = false;
};

}  // namespace engine
