/*
 * Sets up an engine with nothing left over from an earlier test, drives it by hand and clears it
 * away again. The constructor and the destructor both go through resetEngine, because the
 * director, user defaults and file paths are global to the process. Frames pass only through step,
 * which draws them at the fixed length kFrame; touches and keys go straight to the event
 * dispatcher and draw nothing themselves. The lookup functions walk the node tree by name, and
 * tapNode turns a found node into a touch at its centre.
 */
#include "support/Harness.h"

#include <stdlib.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <sstream>
#include <vector>

namespace testsupport {

using namespace engine;

namespace {

void resetEngine() {
    Director::getInstance()->reset();
    UserDefault::destroyInstance();
    FileUtils* files = FileUtils::getInstance();
    files->setSearchPaths({});
    files->setWritablePath("");
}

}  // namespace

Harness::Harness(const HarnessOptions& options) {
    resetEngine();
    char pattern[] = "/tmp/polyblock-test-XXXXXX";
    // mkdtemp fills in the X's in place, so the pattern has to be a writable array. On failure
    // _writableDir stays empty, which the destructor takes as nothing to delete.
    if (char* dir = mkdtemp(pattern)) _writableDir = std::string(dir) + "/";

    FileUtils* files = FileUtils::getInstance();
    files->setDefaultResourceRootPath(options.assetRoot);
    files->setWritablePath(_writableDir);

    Clock::set(options.clock);
    Clock::setUtcOffset(options.utcOffsetSeconds);

    auto* view = new GLView("harness", options.frameSize);
    view->setDesignResolutionSize(options.designSize.width, options.designSize.height, options.policy);
    Director::getInstance()->setOpenGLView(view);
    // Gives up the reference held since new, and so must come after the director has been handed
    // the view.
    view->release();
    Director::getInstance()->setAnimationInterval(kFrame);
}

Harness::~Harness() {
    // The engine drops its writable path here, before the folder behind it is deleted below.
    resetEngine();
    Clock::useSystemTime();
    Clock::setUtcOffset(std::nullopt);
    if (!_writableDir.empty()) {
        // With an error code remove_all reports most failures instead of throwing, which matters
        // inside a destructor. The result is ignored.
        std::error_code ec;
        std::filesystem::remove_all(_writableDir, ec);
    }
}

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->drawFrame(kFrame);
}

void Harness::stepSeconds(float seconds) {
    // a hair under a whole number of frames still means that number
    step(static_cast<int>(std::ceil(seconds / kFrame - 1e-3)));
}

bool Harness::stepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        step();
    }
    // One more check, so that the effect of the last frame counts. With maxFrames at 0 it is the
    // only check.
    return done();
}

// Replacing a running scene costs one frame, drawn here; the first scene starts without one. Tests
// that count frames need to allow for that difference.
Scene* Harness::runScene(Scene* scene) {
    if (!scene) scene = Scene::create();
    Director* d = Director::getInstance();
    if (d->getRunningScene()) {
        d->replaceScene(scene);
        step();
    } else {
        d->runWithScene(scene);
    }
    return scene;
}

Scene* Harness::scene() const {
    return Director::getInstance()->getRunningScene();
}

void Harness::touchDown(const Vec2& p, int id) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(EventTouch::EventCode::BEGAN, id, p);
}
void Harness::touchMove(const Vec2& p, int id) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(EventTouch::EventCode::MOVED, id, p);
}
void Harness::touchUp(const Vec2& p, int id) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(EventTouch::EventCode::ENDED, id, p);
}
void Harness::touchCancel(const Vec2& p, int id) {
    Director::getInstance()->getEventDispatcher()->dispatchTouch(EventTouch::EventCode::CANCELLED, id, p);
}

void Harness::tap(const Vec2& p, int id) {
    touchDown(p, id);
    touchUp(p, id);
}

Vec2 Harness::worldCenter(const Node* node) {
    const Size& size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

bool Harness::tapNode(const Node* node, int id) {
    if (!node) return false;
    tap(worldCenter(node), id);
    return true;
}

// With 5 moves from x = 0 to x = 100 the touch visits 20, 40, 60, 80 and 100. No frame follows the
// release, so a caller that waits for its effects must step again.
void Harness::drag(const Vec2& from, const Vec2& to, int moves, int id) {
    touchDown(from, id);
    step();
    for (int i = 1; i <= moves; ++i) {
        touchMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(moves)), id);
        step();
    }
    touchUp(to, id);
}

void Harness::pressKey(KeyCode key) {
    Director::getInstance()->getEventDispatcher()->dispatchKey(key, true);
}
void Harness::releaseKey(KeyCode key) {
    Director::getInstance()->getEventDispatcher()->dispatchKey(key, false);
}
void Harness::key(KeyCode key) {
    pressKey(key);
    releaseKey(key);
}

// The queue starts with root's children, so root itself cannot match. Nodes are taken level by
// level, and within a level in child order.
Node* Harness::findDescendant(Node* root, const std::string& name) {
    if (!root) return nullptr;
    std::deque<Node*> queue(root->getChildren().begin(), root->getChildren().end());
    while (!queue.empty()) {
        Node* n = queue.front();
        queue.pop_front();
        if (n->getName() == name) return n;
        for (Node* c : n->getChildren()) queue.push_back(c);
    }
    return nullptr;
}

// Empty parts are dropped, so "/bg//Panel" means the same as "bg/Panel". There is no backtracking:
// if the nearest "bg" lacks the next child, the result is nullptr even when another "bg" further
// down has it.
Node* Harness::find(Node* root, const std::string& path) {
    std::vector<std::string> parts;
    std::stringstream in(path);
    for (std::string part; std::getline(in, part, '/');)
        if (!part.empty()) parts.push_back(part);
    if (parts.empty() || !root) return nullptr;
    Node* node = findDescendant(root, parts[0]);
    for (std::size_t i = 1; node && i < parts.size(); ++i) node = node->getChildByName(parts[i]);
    return node;
}

namespace {
// Writes a parent before its children, two spaces deeper per level. Name and tag are left out when
// unset.
void describe(const Node* node, int depth, std::string& out) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += node->getTypeName();
    if (!node->getName().empty()) out += " " + node->getName();
    if (node->getTag() != Node::INVALID_TAG) out += " [" + std::to_string(node->getTag()) + "]";
    out += "\n";
    for (const Node* c : node->getChildren()) describe(c, depth + 1, out);
}
}  // namespace

std::string Harness::describeTree(const Node* root) {
    std::string out;
    if (root) describe(root, 0, out);
    return out;
}

Node* Harness::find(const std::string& path) const {
    return find(scene(), path);
}

}  // namespace testsupport
