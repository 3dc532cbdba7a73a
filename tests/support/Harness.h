#pragma once
// The headless test harness: a fresh engine with no renderer, a temporary writable directory,
// a set clock, a fixed 1/60 s frame step, and touch and key input in design coordinates.
// One Harness per test; it restores the engine's global state when it goes away.

#include <functional>
#include <string>

#include "engine/engine.h"

namespace testsupport {

struct HarnessOptions {
    engine::Size frameSize{720, 1280};
    engine::Size designSize{720, 1280};
    engine::ResolutionPolicy policy = engine::ResolutionPolicy::FIXED_WIDTH;
    // 2026-01-01 00:00:00 UTC, local time at UTC, unless a test says otherwise.
    double clock = 1767225600.0;
    int utcOffsetSeconds = 0;
    // Asset root at the source tree's assets/ (search paths start empty).
    std::string assetRoot = POLYBLOCK_ASSETS_DIR;
};

class Harness {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit Harness(const HarnessOptions& options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    // ---- time ----
    void step(int frames = 1);
    // As many whole frames as cover `seconds`.
    void stepSeconds(float seconds);
    // Steps until `done()` holds (checked before each frame); false if it still does not after
    // `maxFrames` frames.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 600);

    // ---- scenes ----
    // Runs `scene` (a new empty scene when null) and returns it.
    engine::Scene* runScene(engine::Scene* scene = nullptr);
    engine::Scene* scene() const;

    // ---- input, in design coordinates ----
    void touchDown(const engine::Vec2& p, int id = 0);
    void touchMove(const engine::Vec2& p, int id = 0);
    void touchUp(const engine::Vec2& p, int id = 0);
    void touchCancel(const engine::Vec2& p, int id = 0);
    // Down and up at one point, with no frame between.
    void tap(const engine::Vec2& p, int id = 0);
    // Down at `from`, `moves` evenly spaced moves ending at `to` with a frame after each, up at `to`.
    void drag(const engine::Vec2& from, const engine::Vec2& to, int moves = 5, int id = 0);
    // A tap on the middle of a node's content; false (and no touch) when the node is missing.
    bool tapNode(const engine::Node* node, int id = 0);
    bool tapNode(const std::string& path, int id = 0) { return tapNode(find(path), id); }
    // The middle of a node's content in world (design) coordinates.
    static engine::Vec2 worldCenter(const engine::Node* node);
    void pressKey(engine::KeyCode key);
    void releaseKey(engine::KeyCode key);
    // Press and release.
    void key(engine::KeyCode key);
    void backKey() { key(engine::KeyCode::KEY_BACK); }

    // ---- finding nodes ----
    // "bg/Panel_score/Text_score": the first name anywhere under the running scene (nearest
    // first), each further name a direct child of the one before. nullptr when missing.
    engine::Node* find(const std::string& path) const;
    static engine::Node* find(engine::Node* root, const std::string& path);
    // The nearest node of that name under root (breadth first), root excluded.
    static engine::Node* findDescendant(engine::Node* root, const std::string& name);
    // The tree as indented lines of "Type name [tag]" (for failure messages).
    static std::string describeTree(const engine::Node* root);

    // ---- the environment ----
    const std::string& writableDir() const { return _writableDir; }
    engine::LogCapture& logs() { return _logs; }

private:
    std::string _writableDir;
    engine::LogCapture _logs;
};

}  // namespace testsupport
