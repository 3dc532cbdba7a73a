/*
 * Drives each frame and owns what it needs: scheduler, action manager, event dispatcher, renderer
 * and the running scene. A new scene waits in _nextScene and is entered near the start of the next
 * drawFrame(), except that runWithScene() enters one at once when none is running or waiting. A
 * frame runs queued work, switches scenes, updates, draws, and finally drains the autorelease
 * pool.
 */
#include "engine/Director.h"

#include "engine/ActionManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/Clock.h"
#include "engine/EventDispatcher.h"
#include "engine/GLView.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes released during static destruction still reach it.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : _scheduler(std::make_unique<Scheduler>()),
      _actionManager(std::make_unique<ActionManager>()),
      _eventDispatcher(std::make_unique<EventDispatcher>()),
      _renderer(std::make_shared<NullRenderer>()) {}

void Director::setOpenGLView(GLView* view) { _view = view; }

Size Director::getWinSize() const { return _view ? _view->getDesignResolutionSize() : Size::ZERO; }
Size Director::getVisibleSize() const { return _view ? _view->getVisibleSize() : Size::ZERO; }
Vec2 Director::getVisibleOrigin() const { return _view ? _view->getVisibleOrigin() : Vec2::ZERO; }

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (_runningScene || _nextScene) {
        replaceScene(scene);
        return;
    }
    _nextScene = scene;
    switchToNextScene();
    _animating = true;
}

// If several scenes are asked for before the next frame, only the last one is entered.
void Director::replaceScene(Scene* scene) {
    if (scene) _nextScene = scene;
}

void Director::switchToNextScene() {
    // Emptied before the exit and enter calls, so a scene requested from inside them stays queued
    // for the next frame.
    RefPtr<Scene> next = std::move(_nextScene);
    _nextScene = nullptr;
    if (!next || next == _runningScene) return;
    // This extra reference keeps the old scene alive through its own exit calls and the assignment
    // below.
    if (RefPtr<Scene> old = _runningScene) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    // Set between the two sets of calls: the old scene is still the running one while it exits,
    // and the new one already is while it enters.
    _runningScene = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::drawFrame(float dt) {
    _deltaTime = dt;
    ++_totalFrames;
    _mainThreadQueue.drain();
    // Comes after the queue, so a scene requested by queued work is entered in this same frame.
    if (_nextScene) switchToNextScene();
    // Pausing holds back the manual clock, the scheduler and the actions; queued work, scene
    // changes and drawing go on.
    if (!_paused) {
        if (Clock::isSet()) Clock::advance(dt);
        // anything started from here on counts its time from the next frame
        _actionManager->setDeferNewActions(true);
        _scheduler->update(dt);
        _actionManager->update(dt);
        _actionManager->setDeferNewActions(false);
    }
    _renderer->beginFrame();
    if (_runningScene) _runningScene->visit(*_renderer, AffineTransform::IDENTITY);
    if (_notificationNode) _notificationNode->visit(*_renderer, AffineTransform::IDENTITY);
    _renderer->endFrame();
    // a window shows the frame; a headless view finishes it, so frames do not queue up
    if (_view) _view->swapBuffers();
    // Drained last, so an autoreleased object that nobody retained still lasts until the frame is
    // drawn.
    AutoreleasePool::getInstance().clear();
}

void Director::setNotificationNode(Node* node) { _notificationNode = node; }

void Director::pause() { _paused = true; }
void Director::resume() { _paused = false; }

void Director::setRenderer(std::shared_ptr<Renderer> renderer) {
    // A null renderer is swapped for a NullRenderer, so drawFrame() can use _renderer without a
    // check.
    _renderer = renderer ? std::move(renderer) : std::make_shared<NullRenderer>();
}

void Director::reset() {
    _nextScene = nullptr;
    if (RefPtr<Scene> old = _runningScene) {
        // Cleared before the exit calls, so code they reach no longer finds a running scene here.
        _runningScene = nullptr;
        if (old->isRunning()) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        old->cleanup();
    }
    // Emptied after the scene has exited, because its exit calls may still add work, listeners or
    // actions.
    _mainThreadQueue.clear();
    _eventDispatcher->removeAllEventListeners();
    _actionManager->removeAllActions();
    _scheduler->unscheduleAll();
    AutoreleasePool::getInstance().clear();
    _view = nullptr;
    _notificationNode = nullptr;
    _renderer = std::make_shared<NullRenderer>();
    _contentScaleFactor = 1.0f;
    _animationInterval = 1.0 / 60.0;
    _totalFrames = 0;
    _deltaTime = 0.0f;
    _paused = false;
    _animating = false;
    _ended = false;
}

}  // namespace engine
